// Resource path resolution against a temporary asset folder: extension order, missing files, refused paths.
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

// Runs each resource lookup against a fresh temporary folder that SetUp makes the resource root.
// Tests fill the folder through Write, then ask LoadText or ResolveFile for paths relative to it.
// The root and the stderr switch of the log are shared by the whole process, so SetUp saves both
// before changing them and TearDown puts them back.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zorvale-res-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer, and pattern holds
        // the real folder name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        previousRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(root_.string());
        stderrWas_ = engine::Log::StderrEnabled();
        engine::Log::SetStderrEnabled(false);
    }
    void TearDown() override {
        engine::Log::SetStderrEnabled(stderrWas_);
        engine::Resources::SetRoot(previousRoot_);
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // TearDown.
        fs::remove_all(root_, ec);
    }
    void Write(const std::string& relative, const std::string& content) {
        fs::path file = root_ / relative;
        fs::create_directories(file.parent_path());
        // Binary mode keeps "\r\n" and zero bytes as given, and the temporary stream closes at the
        // end of the statement, so the content can be read back at once.
        std::ofstream(file, std::ios::binary) << content;
    }

    fs::path root_;
    std::string previousRoot_;
    bool stderrWas_ = true;
};

TEST_F(ResourcesTest, LoadTextFindsEachExtensionAndKeepsBytesExact) {
    Write("Game/Configs/Export_Food.csv", "id;name\r\n1;Apple\r\n");
    Write("Data/Level.json", "{\"a\":1}");
    // The length 3 keeps the zero byte and the "b" after it; a plain literal would be cut to "a".
    Write("Notes/Readme.txt", std::string("a\0b", 3));

    EXPECT_EQ(engine::Resources::LoadText("Game/Configs/Export_Food"), "id;name\r\n1;Apple\r\n");
    EXPECT_EQ(engine::Resources::LoadText("Data/Level"), "{\"a\":1}");
    EXPECT_EQ(engine::Resources::LoadText("Notes/Readme"), std::string("a\0b", 3));
}

TEST_F(ResourcesTest, LoadTextPrefersCsvThenJsonThenTxt) {
    Write("Table.csv", "csv");
    Write("Table.json", "json");
    Write("Table.txt", "txt");
    Write("Other.json", "json");
    Write("Other.txt", "txt");
    EXPECT_EQ(engine::Resources::LoadText("Table"), "csv");
    EXPECT_EQ(engine::Resources::LoadText("Other"), "json");
}

TEST_F(ResourcesTest, EmptyFileIsTextNotMissing) {
    Write("Empty.csv", "");
    auto text = engine::Resources::LoadText("Empty");
    // Separates an empty file from a missing one, and guards the dereference below.
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "");
}

TEST_F(ResourcesTest, MissingResourceGivesNulloptWithoutLogging) {
    Write("Game/Configs/Export_Food.csv", "x");
    fs::create_directories(root_ / "Folder.csv");  // a folder is not a resource file
    engine::LogCapture capture;
    EXPECT_FALSE(engine::Resources::LoadText("Game/Configs/Export_Drink").has_value());
    EXPECT_FALSE(engine::Resources::LoadText("Game/Configs/Export_Food.csv").has_value());  // the path has no extension
    EXPECT_FALSE(engine::Resources::LoadText("Folder").has_value());
    EXPECT_FALSE(engine::Resources::ResolveFile("Sprites/None", {".svg", ".png"}).has_value());
    // Looks at records of every level, so even an informational line about a miss would fail the
    // test.
    EXPECT_TRUE(capture.Records().empty());
}

TEST_F(ResourcesTest, ResolveFileReturnsTheFirstExistingExtensionInOrder) {
    Write("Sprites/Pet1.png", "png");
    Write("Sprites/Pet2.svg", "<svg/>");
    Write("Sprites/Pet2.png", "png");
    Write("Audio/Click.json", "{}");

    EXPECT_EQ(engine::Resources::ResolveFile("Sprites/Pet1", {".svg", ".png"}), (root_ / "Sprites/Pet1.png").string());
    EXPECT_EQ(engine::Resources::ResolveFile("Sprites/Pet2", {".svg", ".png"}), (root_ / "Sprites/Pet2.svg").string());
    // Same two files as the line above with the list reversed: the caller's order decides, not a
    // fixed preference for SVG.
    EXPECT_EQ(engine::Resources::ResolveFile("Sprites/Pet2", {".png", ".svg"}), (root_ / "Sprites/Pet2.png").string());
    EXPECT_EQ(engine::Resources::ResolveFile("Audio/Click", {".json"}), (root_ / "Audio/Click.json").string());
    EXPECT_FALSE(engine::Resources::ResolveFile("Audio/Click", {}).has_value());
}

TEST_F(ResourcesTest, UnsafePathsAreRefusedWithAnError) {
    // A real file outside the root, so a refusal cannot be mistaken for "not found".
    Write("Inside.csv", "inside");
    // Sits beside the root, not in it, so TearDown does not remove it and the test must do so
    // itself. With a root named "r", the file is "r-outside.csv" and escape is "../r-outside".
    fs::path outside = root_.parent_path() / (root_.filename().string() + "-outside.csv");
    std::ofstream(outside) << "outside";
    const std::string escape = "../" + root_.filename().string() + "-outside";

    // The second path enters Game, returns to the root and then leaves it. The one with a zero
    // byte is 11 characters long, though a C string would end at "Inside", the name of a real file
    // here.
    const std::string cases[] = {
        escape,
        "Game/../../" + root_.filename().string() + "-outside",
        (root_ / "Inside").string(),  // absolute
        "Game\\Inside",
        std::string("Inside\0.csv", 11),
        "",
    };
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        engine::LogCapture capture;
        EXPECT_FALSE(engine::Resources::LoadText(path).has_value());
        EXPECT_TRUE(capture.ContainsError("Refused resource path"));
        // Drops the error LoadText logged, so the next check can be met only by ResolveFile's own
        // refusal.
        capture.Clear();
        EXPECT_FALSE(engine::Resources::ResolveFile(path, {".csv"}).has_value());
        EXPECT_TRUE(capture.ContainsError("Refused resource path"));
    }
    fs::remove(outside);
}

TEST_F(ResourcesTest, SetRootSwitchesFolders) {
    Write("A/Table.csv", "first");
    Write("B/Table.csv", "second");
    // No reset is needed at the end, as TearDown restores the root saved before the test.
    engine::Resources::SetRoot((root_ / "A").string());
    EXPECT_EQ(engine::Resources::LoadText("Table"), "first");
    engine::Resources::SetRoot((root_ / "B").string());
    EXPECT_EQ(engine::Resources::LoadText("Table"), "second");
}

}  // namespace
