// Analytics: the stage events as JSON lines in the save folder, the start-up task's order and failures,
// the consent setting, and the default service in the game's save folder.
#include "game/shell/AnalyticController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/Singleton.h"
#include "framework/mvc/AppBase.h"
#include "game/shell/FileAnalyticsService.h"
#include "tests/TestFolder.h"

namespace Zorvale::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Runs an AnalyticController on a bare engine and checks what reaches its service. File tests
// write to a temporary folder and read the result back line by line; the scripted service instead
// journals the calls and leaves its operations pending until the test ends them. Start-up moves on
// with engine ticks, from initialisation to the consent check to IsStartUpOver, and a failed step
// ends it. Events do not wait for this: they go to the service when they are logged, so their
// place in the journal or file shows the real order.
std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A service whose operations finish when the test says so, journalling each call.
class ScriptedAnalytics : public IAnalyticsService {
public:
    // Keeps a reference, so the journal has to exist for as long as calls may come in.
    explicit ScriptedAnalytics(std::vector<std::string>& journal) : journal_(journal) {}
    std::shared_ptr<AnalyticsOperation> InitializeAsync() override {
        journal_.push_back("initialise");
        // The test and the controller share this operation: the controller waits on it while the
        // test finishes it through init.
        init = std::make_shared<AnalyticsOperation>();
        return init;
    }
    std::shared_ptr<AnalyticsOperation> CheckForRequiredConsentsAsync() override {
        journal_.push_back("consent");
        consent = std::make_shared<AnalyticsOperation>();
        return consent;
    }
    void CustomData(const std::string& name, const nlohmann::ordered_json& parameters) override {
        // Name, a space and compact JSON, as in win {"level":3}.
        journal_.push_back(name + " " + parameters.dump());
    }
    std::shared_ptr<AnalyticsOperation> init;
    std::shared_ptr<AnalyticsOperation> consent;

private:
    std::vector<std::string>& journal_;
};

class AnalyticsTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override {
        // Several tests provoke errors on purpose. TearDown turns the output on again because the
        // switch is global.
        engine::Log::SetStderrEnabled(false);
        folder_ = zorvaletest::TestFolder("zorvale-analytics");
        // Clears what an interrupted run may have left. The service appends, so old lines would
        // show up in the comparisons.
        fs::remove_all(folder_);
    }
    void TearDown() override {
        // The engine goes first, and with it the controller that owns the service, so nothing can
        // write while the folder is being deleted.
        engine_.reset();
        fs::remove_all(folder_);
        engine::Log::SetStderrEnabled(true);
    }

    AnalyticController* Make(std::unique_ptr<IAnalyticsService> service) {
        return engine_->CreateGameObject("AnalyticController")->AddComponent<AnalyticController>(std::move(service));
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_->Tick(kFrame);
    }
    fs::path File() const { return folder_ / FileAnalyticsService::kFileName; }

    std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>();
    fs::path folder_;
};

TEST_F(AnalyticsTest, WinningAndLosingStageSevenWriteOneLineEach) {
    AnalyticController* analytics = Make(std::make_unique<FileAnalyticsService>(folder_.string()));
    EXPECT_EQ(KLOFramework::Singleton<AnalyticController>::instance(), analytics);
    // The file service finishes its operations without outside help, so two frames are enough to
    // get through both steps.
    Step(2);
    EXPECT_TRUE(analytics->IsStartUpOver());
    analytics->LogClearStage(7);
    analytics->LogLoseStage(7);
    // The text is compared exactly, so the key order matters: ordered_json keeps "event" ahead of
    // "parameters" as inserted.
    EXPECT_THAT(Lines(File()), ElementsAre(R"({"event":"win","parameters":{"level":7}})",
                                           R"({"event":"lose","parameters":{"level":7}})"));
}

TEST_F(AnalyticsTest, EventsSentBeforeStartUpAreWrittenAndAppendToEarlierRuns) {
    fs::create_directories(folder_);
    // Stands for an earlier run. Its newline is needed, or the next event would be joined to this
    // line.
    std::ofstream(File()) << R"({"event":"win","parameters":{"level":1}})" << '\n';
    AnalyticController* analytics = Make(std::make_unique<FileAnalyticsService>(folder_.string()));
    // Written straight away although initialisation has not run; the folder exists already, as the
    // test made it above.
    analytics->LogLoseStage(2);  // before the start hook has run
    Step(2);
    analytics->LogClearStage(2);
    EXPECT_THAT(Lines(File()), ElementsAre(R"({"event":"win","parameters":{"level":1}})",
                                           R"({"event":"lose","parameters":{"level":2}})",
                                           R"({"event":"win","parameters":{"level":2}})"));
}

TEST_F(AnalyticsTest, StartUpAsksForConsentOnlyAfterInitialisationHasFinished) {
    std::vector<std::string> journal;
    auto owned = std::make_unique<ScriptedAnalytics>(journal);
    // Taken before the move, since the controller owns the service afterwards and the test still
    // has to finish its operations.
    ScriptedAnalytics* service = owned.get();
    AnalyticController* analytics = Make(std::move(owned));
    Step();
    EXPECT_THAT(journal, ElementsAre("initialise"));
    // Ten more frames with the operation still pending: the task must neither go on nor initialise
    // again.
    Step(10);
    EXPECT_THAT(journal, ElementsAre("initialise"));
    // The game does not wait for it.
    analytics->LogClearStage(3);
    service->init->Succeed();
    Step();
    // The win stands between the two start-up calls, so it was neither held back until consent nor
    // lost.
    EXPECT_THAT(journal, ElementsAre("initialise", R"(win {"level":3})", "consent"));
    EXPECT_FALSE(analytics->IsStartUpOver());
    service->consent->Succeed();
    Step();
    EXPECT_TRUE(analytics->IsStartUpOver());
}

TEST_F(AnalyticsTest, AFailedStepIsLoggedAndEndsTheStartUp) {
    // One row for each step that can fail; calls lists what the service may have been asked by
    // then.
    struct Case {
        bool failInit;
        const char* error;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {true, "Analytics start-up failed: no network", {"initialise"}},
        {false, "Analytics consent check failed: no network", {"initialise", "consent"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> journal;
        auto owned = std::make_unique<ScriptedAnalytics>(journal);
        ScriptedAnalytics* service = owned.get();
        AnalyticController* analytics = Make(std::move(owned));
        engine::LogCapture capture;
        Step();
        if (c.failInit) {
            service->init->Fail("no network");
        } else {
            service->init->Succeed();
            Step();
            service->consent->Fail("no network");
        }
        // More frames than the next step needs. After a failed initialisation, "consent" would
        // appear in the journal here if the task went on.
        Step(3);
        EXPECT_TRUE(capture.ContainsError(c.error)) << c.error;
        EXPECT_EQ(journal, c.calls);
        EXPECT_TRUE(analytics->IsStartUpOver());
        // Removes this round's controller so that the next one starts with a fresh object and a
        // free singleton.
        engine_->DestroyImmediate(&analytics->gameObject());
    }
}

TEST_F(AnalyticsTest, AnUnusableFolderIsReportedAndTheGameGoesOn) {
    fs::create_directories(folder_.parent_path());
    // Puts a plain file where the folder should be, so creating "sub" beneath it has to fail. The
    // parent is made first, or this file could not be opened.
    std::ofstream(folder_) << "not a folder";
    AnalyticController* analytics = Make(std::make_unique<FileAnalyticsService>((folder_ / "sub").string()));
    engine::LogCapture capture;
    Step(2);
    EXPECT_TRUE(capture.ContainsError("Analytics start-up failed: cannot create the folder"));
    // After a failed start the event is dropped with an error naming it; the call itself returns
    // normally.
    analytics->LogClearStage(1);
    EXPECT_TRUE(capture.ContainsError("Analytics event 'win' could not be written: the service did not start"));
}

TEST_F(AnalyticsTest, AWriteThatFailsAfterStartUpIsLoggedAndLaterWritesGoOn) {
    AnalyticController* analytics = Make(std::make_unique<FileAnalyticsService>(folder_.string()));
    Step(2);
    fs::remove(File());
    // A directory of the same name makes opening the file fail although start-up went well, which
    // gives a different error from the one for a service that never started.
    fs::create_directory(File());  // the file's place is taken
    engine::LogCapture capture;
    analytics->LogLoseStage(4);
    EXPECT_TRUE(capture.ContainsError("Analytics event 'lose' could not be written to"));
    fs::remove(File());
    // The service opens the file again for this write. The result holds the win alone: the failed
    // lose is not kept for a retry.
    analytics->LogClearStage(4);
    EXPECT_THAT(Lines(File()), ElementsAre(R"({"event":"win","parameters":{"level":4}})"));
}

TEST_F(AnalyticsTest, RefusedConsentStopsRecording) {
    AnalyticController* analytics =
        Make(std::make_unique<FileAnalyticsService>(folder_.string(), FileAnalyticsService::Consent::Refused));
    // Refusal takes effect when the consent check answers, not on construction, so this event is
    // still recorded and the one after the two frames is not.
    analytics->LogClearStage(1);  // before the check has answered
    Step(2);
    analytics->LogClearStage(2);
    EXPECT_THAT(Lines(File()), ElementsAre(R"({"event":"win","parameters":{"level":1}})"));
    EXPECT_FALSE(static_cast<FileAnalyticsService*>(analytics->service())->IsCollecting());
}

// Two kinds of bad input with different outcomes. An array has no parameter names, so the event is
// refused before a file is created. A bad byte in the name is repaired: 0xFF can never occur in
// UTF-8 and becomes EF BF BD, the encoding of U+FFFD.
TEST_F(AnalyticsTest, EventsThatCannotBeWrittenAsJsonAreRefused) {
    FileAnalyticsService service(folder_.string());
    engine::LogCapture capture;
    service.CustomData("win", nlohmann::ordered_json::array({7}));
    EXPECT_TRUE(capture.ContainsError("Analytics event 'win' needs named parameters"));
    EXPECT_FALSE(fs::exists(File()));
    // A name that is not UTF-8 is written with a replacement character rather than stopping the game.
    EXPECT_EQ(FileAnalyticsService::EventLine("w\xFFin", {{"level", 1}}),
              "{\"event\":\"w\xEF\xBF\xBDin\",\"parameters\":{\"level\":1}}");
}

TEST_F(AnalyticsTest, WithoutAServiceTheControllerWritesToTheGamesSaveFolder) {
    // The resource root is global, so it is put back at the end for the tests that follow.
    const std::string previousRoot = engine::Resources::Root();
    engine::Resources::SetRoot(ZORVALE_TEST_ASSETS);
    auto opened = engine::PreferenceStore::Open(folder_.string());
    ASSERT_NE(opened.store, nullptr);
    {
        auto game = KLOFramework::MVC::AppBase::Create<ZVGame>(*opened.store);
        // Given no service, the controller builds its own from the running game's store, so the
        // event lands in the folder that store was opened on.
        AnalyticController* analytics = Make(nullptr);
        Step(2);
        analytics->LogClearStage(7);
        // Destroyed before the game leaves its scope, so the controller does not outlive the game
        // it took its folder from.
        engine_->DestroyImmediate(&analytics->gameObject());
    }
    engine::Resources::SetRoot(previousRoot);
    EXPECT_THAT(Lines(File()), ElementsAre(R"({"event":"win","parameters":{"level":7}})"));
}

TEST_F(AnalyticsTest, WithoutASaveFolderNothingIsWritten) {
    FileAnalyticsService service("");
    EXPECT_EQ(service.FilePath(), "");
    auto op = service.InitializeAsync();
    EXPECT_TRUE(op->IsDone());
    // Having no folder is a valid setup, not a failure: the operation is done at once and
    // collecting is simply off.
    EXPECT_FALSE(op->Failed());
    EXPECT_FALSE(service.IsCollecting());
    engine::LogCapture capture;
    service.CustomData("win", {{"level", 1}});
    // Dropped silently, unlike an event after a failed start, which is logged as an error.
    EXPECT_TRUE(capture.Errors().empty());
}

}  // namespace
}  // namespace Zorvale::testing
