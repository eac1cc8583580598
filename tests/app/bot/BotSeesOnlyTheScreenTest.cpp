// The bot plays as a player does: its code includes the engine (scene, UI, pointer path, object look-up)
// and its own files, never the game, its models or its controllers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool AllowedForTheBot(const std::string& included) {
    for (const char* prefix : {"engine/", "app/bot/"})
        if (included.rfind(prefix, 0) == 0) return true;
    return included == "app/Options.h";  // the session reads its command line
}

TEST(BotSeesOnlyTheScreen, ItsFilesIncludeNothingOfTheGame) {
    static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
    const fs::path folder = fs::path(ZORVALE_SOURCE_DIR) / "app" / "bot";
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    int files = 0;
    std::vector<std::string> refused;
    for (const auto& entry : fs::directory_iterator(folder)) {
        ++files;
        std::ifstream in(entry.path());
        std::smatch m;
        for (std::string line; std::getline(in, line);)
            if (std::regex_search(line, m, kInclude) && !AllowedForTheBot(m[1].str()))
                refused.push_back(entry.path().filename().string() + " -> " + m[1].str());
    }
    EXPECT_GE(files, 4);
    std::string all;
    for (const std::string& r : refused) all += "\n  " + r;
    EXPECT_TRUE(refused.empty()) << all;
    // The rule itself refuses what matters.
    EXPECT_FALSE(AllowedForTheBot("game/models/PetModel.h"));
    EXPECT_FALSE(AllowedForTheBot("game/training/TrainingController.h"));
    EXPECT_FALSE(AllowedForTheBot("framework/Singleton.h"));
}

}  // namespace
