// Recorded sessions replay to the same records: a scripted headless session through the binary, and a
// session of the real window code fed SDL mouse events at irregular frame steps, each of more than five
// minutes of game time, replayed headless with --script on a copy of the save they started from.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/automation/ObjectLocator.h"
#include "engine/automation/SessionRecorder.h"
#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/sdl/SdlGraphics.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Graphics.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/GameScenes.h"
#include "tests/e2e/BinaryRun.h"

namespace {
namespace fs = std::filesystem;

constexpr double kSessionSeconds = 5 * 60 + 10;

std::map<std::string, std::string> Records(const fs::path& saveDir) {
    std::map<std::string, std::string> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((saveDir / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW)
                out[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] =
                    reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return out;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A save with a pet chosen and some food bought, so the sessions start from stored records.
void PrepareSave(const fs::path& dir, const fs::path& save) {
    e2e::WriteFile(dir / "prepare.txt",
                   "wait 2\ntap card@Pet2\nwait 0.4\ntap btnConfirm\nwait 1.2\ntap btnCreateFood\nwait 0.4\n"
                   "tap btnCreateFood\nwait 1\n");
    auto r = e2e::RunBinary("--headless --seed 3 --save-dir " + save.string() + " --script " + (dir / "prepare.txt").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
}

// The stored records and the analytics events of both folders are the same, and the session changed them.
void ExpectSameRecords(const std::map<std::string, std::string>& before, const fs::path& played,
                       const fs::path& replayed) {
    const auto a = Records(played), b = Records(replayed);
    ASSERT_GE(a.size(), 5u);
    EXPECT_NE(a, before);
    EXPECT_EQ(a, b);
    const std::string events = ReadAll(played / "analytics.jsonl");
    EXPECT_NE(events.find("\"event\""), std::string::npos);
    EXPECT_EQ(events, ReadAll(replayed / "analytics.jsonl"));
}

// Buys, merges, feeds, opens the map, fights and claims, then plays on at random with the board's and the
// battle's buttons, with clock jumps, ads modes and restarts, until the session is long enough.
std::string PlayingSession(uint32_t seed) {
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::ostringstream s;
    double seconds = 0;
    auto wait = [&](double t) {
        s << "wait " << t << "\n";
        seconds += t;
    };
    for (int i = 0; i < 6; ++i) {
        s << "tap-if btnCreateFood\n";
        wait(0.3);
    }
    s << "drag-if food@0 food@1 0.3\n";
    wait(1);
    s << "drag-if food@2 food@3 0.3\n";
    wait(1);
    s << "drag-if food@0 hpSlot 0.3\n";
    wait(1);
    // Stage 1 from the map, fought to its end whichever way it goes, then claimed or left; from here on at
    // coarser steps: fewer frames for the same game time, and a replay must follow each change.
    s << "step 0.05\n";
    s << "tap-if btnBattle\n";
    wait(1);
    s << "tap-if stage@1\n";
    wait(3);
    for (int round = 0; round < 10; ++round) {
        s << "tap-if btnRollDice\n";
        wait(0.6);
        s << "tap-if btnRollDice\n";
        wait(0.6);
        s << "tap-if btnReady\n";
        wait(6);
    }
    s << "tap-if btnConfirm\n";
    wait(6);
    s << "tap-if btnClaim\n";
    wait(4);
    s << "tap-if btnHome\n";
    wait(2);
    s << "stage 2\n";
    wait(3);
    s << "step 0.1\n";
    const char* buttons[] = {"btnCreateFood", "btnUpgrade", "btnQuest", "btnAutoMerge", "btnBuyFood", "btnBattle",
                             "btnRollDice",   "btnReady",   "btnHome",  "btnRetry",     "btnClose",   "btnClaim",
                             "btnConfirm",    "btnNextStage", "btnWatchAds", "btnWatchFree"};
    const char* modes[] = {"ready", "none", "fail"};
    for (int i = 0; seconds < kSessionSeconds; ++i) {
        const int r = pick(0, 99);
        auto point = [&] { return std::to_string(pick(10, 710)) + "," + std::to_string(pick(10, 1270)); };
        if (r < 30) {
            s << "tap-if btnCreateFood\n";
        } else if (r < 50) {
            s << "drag-if food@" << pick(0, 5) << " food@" << pick(0, 5) << " 0.25\n";
            seconds += 0.3;
        } else if (r < 55) {
            s << "drag-if food@" << pick(0, 5) << " hpSlot 0.25\n";
            seconds += 0.3;
        } else if (r < 65) {
            s << "tap " << point() << "\n";
        } else if (r < 85) {
            s << "tap-if " << buttons[pick(0, 15)] << "\n";
        } else if (r < 88) {
            s << "clock +" << pick(60, 7200) << "\n";
        } else if (r < 90) {
            s << "ads " << modes[pick(0, 2)] << "\n";
        } else {
            wait(pick(1, 30) / 10.0);
        }
        if (i % 120 == 119) {
            s << "restart\n";
            wait(2);
        }
        wait(0.2);
    }
    s << "wait 2\n";
    return s.str();
}

TEST(RecordReplay, AScriptedHeadlessSessionReplaysToTheSameRecordsAndTheSameRecording) {
    e2e::TempDir dir("zorvale-record");
    const fs::path played = dir.path / "played", replayed = dir.path / "replayed";
    PrepareSave(dir.path, played);
    ASSERT_FALSE(HasFatalFailure());
    fs::copy(played, replayed, fs::copy_options::recursive);
    const auto before = Records(played);

    e2e::WriteFile(dir.path / "play.txt", PlayingSession(11));
    const fs::path recording = dir.path / "session.script", again = dir.path / "again.script";
    auto r = e2e::RunBinary("--headless --seed 99 --ads none --save-dir " + played.string() + " --script " +
                            (dir.path / "play.txt").string() + " --record " + recording.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string text = ReadAll(recording);
    EXPECT_NE(text.find("\nseed 99\nclock "), std::string::npos) << text.substr(0, 300);
    EXPECT_NE(text.find("\nads none\n"), std::string::npos);
    EXPECT_NE(text.find("\nrestart\n"), std::string::npos);
    EXPECT_NE(text.find("\nstage 2\n"), std::string::npos);
    EXPECT_NE(text.find("\nstep 0.0500000007\n"), std::string::npos);
    EXPECT_NE(text.find("\nstep 0.100000001\n"), std::string::npos);
    EXPECT_NE(text.find("\nclock +"), std::string::npos);

    // The replay knows nothing of the first run's options: the recording brings its seed, clock and ads.
    r = e2e::RunBinary("--headless --save-dir " + replayed.string() + " --script " + recording.string() + " --record " +
                       again.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ExpectSameRecords(before, played, replayed);
    EXPECT_EQ(ReadAll(again), text) << "a replay's recording is the recording it replayed";
}

// The window program's parts as the host wires them for the window (SdlPlatform attached to the engine,
// the UI, the audio, the store in a folder, the game), on SDL's offscreen driver, with the frame loop
// driven here: the platform's Step measures real time, and a test gives its own irregular steps. Nothing
// is drawn: the pictures play no part in the records, and drawing would be most of the test's time.
class WindowSession {
public:
    explicit WindowSession(const fs::path& saveDir) {
        engine::Resources::SetRoot(ZORVALE_TEST_ASSETS);
        engine::Random::Global().Seed(5);
        engine::LocalClock::Global().Set(engine::DateTime(2027, 2, 3, 19, 45, 10, 0, 60).AddTicks(4321));
        auto opened = engine::PreferenceStore::Open(saveDir.string());
        store_ = std::move(opened.store);
        engine::SdlPlatform::Options o;
        o.offscreen = true;
        o.pace = false;
        o.windowWidth = kWidth;
        o.windowHeight = kHeight;
        platform_ = engine::SdlPlatform::Create(o);
        if (!store_ || !platform_) return;
        platform_->Attach(engine_);
        ui_ = std::make_unique<engine::UiSystem>(engine_);
        audio_ = std::make_unique<engine::AudioSystem>();
    }
    ~WindowSession() {
        if (ui_) Zorvale::GameScenes::DestroyAll(engine_);
        if (platform_) platform_->Detach();
        ui_.reset();
        audio_.reset();
        platform_.reset();
        if (store_) store_->Save();
    }
    bool Ok() const { return store_ && platform_; }

    void Start(engine::SessionRecorder& recorder) {
        recorder.Begin(engine_, {"ads ready"});
        Zorvale::GameScenes::Register(engine_, *store_);
        engine_.scenes().LoadScene(Zorvale::GameScenes::kStartScene);
    }
    void Frame(float dt) {
        engine_.Tick(dt);
        platform_->Present();
        seconds += engine_.time().unscaledDeltaTime;
    }
    // Where an object is shown, in window pixels (the 720 x 1280 screen letterboxed into the window).
    std::optional<SDL_Point> PixelOf(const std::string& name) {
        auto p = engine::ObjectLocator::ScreenPointOf(engine_, name);
        if (!p) return std::nullopt;
        return Pixel(*p);
    }
    static SDL_Point Pixel(engine::Vec2 logical) {
        const float scale = std::min(kWidth / engine::Screen::kSafeWidth, kHeight / engine::Screen::kSafeHeight);
        const float left = (kWidth - engine::Screen::kSafeWidth * scale) / 2.f;
        const float top = (kHeight - engine::Screen::kSafeHeight * scale) / 2.f;
        return {static_cast<int>(left + logical.x * scale), static_cast<int>(top + (engine::Screen::kSafeHeight - logical.y) * scale)};
    }
    void Push(Uint32 type, SDL_Point at, bool held) {
        SDL_Event e{};
        e.type = type;
        const Uint32 window = SDL_GetWindowID(platform_->window());
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = window;
            e.motion.state = held ? SDL_BUTTON_LMASK : 0;
            e.motion.x = at.x;
            e.motion.y = at.y;
        } else {
            e.button.windowID = window;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = at.x;
            e.button.y = at.y;
        }
        SDL_PushEvent(&e);
    }

    static constexpr int kWidth = 388, kHeight = 691;  // the window's size on a 768-pixel-high display
    double seconds = 0;

private:
    std::unique_ptr<engine::PreferenceStore> store_;
    engine::Engine engine_;
    std::unique_ptr<engine::SdlPlatform> platform_;
    std::unique_ptr<engine::UiSystem> ui_;
    std::unique_ptr<engine::AudioSystem> audio_;
};

TEST(RecordReplay, AWindowSessionOfSdlMouseEventsAtIrregularStepsReplaysHeadlessToTheSameRecords) {
    e2e::TempDir dir("zorvale-record-window");
    const fs::path played = dir.path / "played", replayed = dir.path / "replayed";
    PrepareSave(dir.path, played);
    ASSERT_FALSE(HasFatalFailure());
    fs::copy(played, replayed, fs::copy_options::recursive);
    const auto before = Records(played);
    const fs::path recording = dir.path / "window.script";
    const std::string previousRoot = engine::Resources::Root();
    const engine::DateTime previousNow = engine::LocalClock::Global().Now();
    engine::Log::SetStderrEnabled(false);
    {
        WindowSession w(played);
        engine::SessionRecorder recorder(recording.string());  // goes first: it hooks the session's engine
        ASSERT_TRUE(w.Ok());
        w.Start(recorder);

        // Frame steps as a slow, busy machine gives them: 15 to 60 ms, often longer, now and then a stall
        // beyond the engine's longest step.
        std::mt19937 rng(17);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                const int r = pick(0, 99);
                const int ms = r < 65 ? pick(15, 60) : r < 96 ? pick(61, 150) : pick(200, 600);
                w.Frame(static_cast<float>(ms) / 1000.f);
            }
        };
        auto randomPixel = [&] { return WindowSession::Pixel({static_cast<float>(pick(10, 710)), static_cast<float>(pick(10, 1270))}); };
        // A press, a few frames, a release where it was, as a click is.
        auto click = [&](SDL_Point at) {
            w.Push(SDL_MOUSEMOTION, at, false);
            w.Push(SDL_MOUSEBUTTONDOWN, at, true);
            frames(pick(1, 3));
            w.Push(SDL_MOUSEBUTTONUP, at, false);
            frames(pick(2, 6));
        };
        // Several motion events a frame, some frames with none, as a hand drags.
        auto drag = [&](SDL_Point from, SDL_Point to) {
            w.Push(SDL_MOUSEBUTTONDOWN, from, true);
            frames(1);
            const int steps = pick(4, 12);
            for (int i = 1; i <= steps; ++i) {
                w.Push(SDL_MOUSEMOTION, {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps}, true);
                if (pick(0, 2) != 0) frames(1);
            }
            w.Push(SDL_MOUSEBUTTONUP, to, false);
            frames(pick(3, 8));
        };
        auto clickIfShown = [&](const std::string& name) {
            if (auto p = w.PixelOf(name)) click(*p);
        };

        frames(40);
        for (int i = 0; i < 4; ++i) clickIfShown("btnCreateFood");
        // To the map and stage 1, fought round by round until its end shows, then claimed or left.
        clickIfShown("btnBattle");
        frames(20);
        clickIfShown("stage@1");
        frames(50);
        for (int round = 0; round < 12 && !w.PixelOf("btnConfirm") && !w.PixelOf("btnRetry"); ++round) {
            clickIfShown("btnRollDice");
            frames(15);
            clickIfShown("btnRollDice");
            frames(15);
            clickIfShown("btnReady");
            frames(80);
        }
        clickIfShown("btnConfirm");
        frames(90);
        clickIfShown("btnClaim");
        frames(60);
        clickIfShown("btnHome");
        frames(30);
        // The battle's pause menu is left as a player leaves it: a random click may open it.
        const char* buttons[] = {"btnCreateFood", "btnUpgrade", "btnQuest", "btnAutoMerge", "btnBuyFood", "btnBattle",
                                 "btnRollDice",   "btnReady",   "btnHome",  "btnRetry",     "btnClose",   "btnClaim",
                                 "btnConfirm",    "btnNextStage", "btnWatchAds", "btnWatchFree", "btnGoOn", "btnLeave"};
        while (w.seconds < kSessionSeconds) {
            const int r = pick(0, 99);
            if (r < 30) {
                clickIfShown("btnCreateFood");
            } else if (r < 55) {
                auto a = w.PixelOf("food@" + std::to_string(pick(0, 5)));
                auto b = w.PixelOf(pick(0, 4) == 0 ? std::string("hpSlot") : "food@" + std::to_string(pick(0, 5)));
                if (a && b) drag(*a, *b);
            } else if (r < 75) {
                clickIfShown(buttons[pick(0, static_cast<int>(std::size(buttons)) - 1)]);
            } else if (r < 85) {
                click(randomPixel());
            } else if (r < 92) {
                for (int i = pick(1, 5); i > 0; --i) {  // the mouse wandering over the window, no button held
                    w.Push(SDL_MOUSEMOTION, randomPixel(), false);
                    frames(1);
                }
            } else {
                frames(pick(10, 200));
            }
        }
        frames(60);
    }
    engine::Log::SetStderrEnabled(true);
    engine::Resources::SetRoot(previousRoot);
    engine::LocalClock::Global().Set(previousNow);

    const std::string text = ReadAll(recording);
    EXPECT_NE(text.find("\nstep 0.0"), std::string::npos) << "each frame keeps its measured step";
    EXPECT_NE(text.find("\nhover "), std::string::npos);
    EXPECT_NE(text.find("\nmove "), std::string::npos);
    auto r = e2e::RunBinary("--headless --save-dir " + replayed.string() + " --script " + recording.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ExpectSameRecords(before, played, replayed);
}

}  // namespace
