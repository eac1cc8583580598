// The source tree's include rules: nothing includes upward between the layers (engine, framework, game,
// app), and inside game/ the folders stack as data < models < shell < the features < scenes, so the
// folders every feature uses never include a feature or the scene building.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Unit {
    std::string name;  // "engine", "framework", "app", or "game/<folder>"
    int layer = 0;     // engine 0, framework 1, game 2, app 3
    int rank = 0;      // inside game/: data 0, models 1, shell 2, features 3, scenes 4
};

// The unit of a repository-relative path, or nothing for files outside the four layers.
std::optional<Unit> UnitOf(const std::string& path) {
    static const std::map<std::string, int> kLayers{{"engine", 0}, {"framework", 1}, {"game", 2}, {"app", 3}};
    static const std::map<std::string, int> kGameRanks{{"data", 0},     {"models", 1},      {"shell", 2},
                                                       {"training", 3}, {"battle", 3},      {"progression", 3},
                                                       {"scenes", 4}};
    const fs::path p(path);
    auto it = p.begin();
    if (it == p.end()) return std::nullopt;
    const std::string top = it->string();
    auto layer = kLayers.find(top);
    if (layer == kLayers.end()) return std::nullopt;
    if (top != "game") return Unit{top, layer->second, 0};
    if (++it == p.end()) return std::nullopt;
    const std::string folder = it->string();
    auto rank = kGameRanks.find(folder);
    // A file directly in game/ or a folder missing from the table ranks above everything, so nothing
    // may include a new folder until it has its place here.
    if (rank == kGameRanks.end()) return Unit{"game/" + folder, 2, 5};
    return Unit{"game/" + folder, 2, rank->second};
}

// Downward only; below the features a folder includes only folders strictly below it, while the
// features and the scene building may include each other's level.
bool Allowed(const Unit& from, const Unit& to) {
    if (from.name == to.name) return true;
    if (to.layer != from.layer) return to.layer < from.layer;
    if (from.layer != 2) return true;
    return to.rank < from.rank || (to.rank == from.rank && from.rank >= 3);
}

struct Edge {
    std::string file;
    std::string included;
};

std::vector<Edge> ProjectIncludes() {
    static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Edge> edges;
    const fs::path root(ZORVALE_SOURCE_DIR);
    for (const char* layer : {"engine", "framework", "game", "app"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::ifstream in(entry.path());
            std::string line;
            std::smatch m;
            while (std::getline(in, line))
                if (std::regex_search(line, m, kInclude))
                    edges.push_back({fs::relative(entry.path(), root).generic_string(), m[1].str()});
        }
    }
    return edges;
}

TEST(IncludeLayersTest, NothingIncludesUpwardBetweenLayersOrGameFolders) {
    const std::vector<Edge> edges = ProjectIncludes();
    ASSERT_GT(edges.size(), 500u) << "the source tree was not found at " << ZORVALE_SOURCE_DIR;
    std::vector<std::string> upward;
    for (const Edge& e : edges) {
        auto from = UnitOf(e.file);
        auto to = UnitOf(e.included);
        if (from && to && !Allowed(*from, *to)) upward.push_back(e.file + " -> " + e.included);
    }
    std::string all;
    for (const std::string& u : upward) all += "\n  " + u;
    EXPECT_TRUE(upward.empty()) << upward.size() << " includes run upward:" << all;
}

TEST(IncludeLayersTest, TheRuleSeesAnUpwardInclude) {
    // The check above is only as good as its classification; these are the shapes it must refuse.
    struct Case {
        const char* file;
        const char* included;
        bool allowed;
    };
    const Case cases[] = {
        {"game/models/PetModel.h", "game/shell/ZVGame.h", false},
        {"game/shell/PopupManager.cpp", "game/progression/popups/PopupMapView.h", false},
        {"game/shell/GameRegistry.cpp", "game/scenes/GameScenes.h", false},
        {"game/data/ZVConfig.h", "game/models/PetModel.h", false},
        {"framework/mvc/Model.h", "game/shell/ZVGame.h", false},
        {"engine/ui/Button.h", "framework/Singleton.h", false},
        {"game/training/PetController.cpp", "game/battle/Pet.h", true},
        {"game/scenes/GameScenes.cpp", "game/training/TrainingScene.h", true},
        {"game/shell/AudioManager.cpp", "game/models/SettingModel.h", true},
        {"app/AppHost.cpp", "game/scenes/GameScenes.h", true},
        {"game/shell/AdsManager.cpp", "game/newfolder/Thing.h", false},
    };
    for (const Case& c : cases) {
        auto from = UnitOf(c.file);
        auto to = UnitOf(c.included);
        ASSERT_TRUE(from && to) << c.file;
        EXPECT_EQ(Allowed(*from, *to), c.allowed) << c.file << " -> " << c.included;
    }
}

}  // namespace
