// Fuzz target: one stored record through a whole start of the game on an in-memory store. The record is
// loaded (and repaired as the game sees fit), the game runs a few frames, every model is written, and a
// second start on exactly those texts must write them back unchanged: a load that keeps something its
// save then changes is a player's progress drifting at every start.
//
// Input: the first byte picks the model and what the other nine hold, the rest is that model's record.
// '0'..'9': the model of that place in the load order, the others absent (a new store); 'a'..'j': the
// same models, the others as a played save left them (played-save.txt, written by make-seeds), so a
// record also meets the progress it belongs with. Any other byte b: model b mod 10, played when
// (b / 10) is odd.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/UiSystem.h"
#include "framework/Singleton.h"
#include "framework/mvc/ModelManagerBase.h"
#include "game/models/ModelManager.h"
#include "game/scenes/GameScenes.h"
#include "game/shell/ZVGame.h"
#include "tools/fuzz/FuzzLog.h"

namespace {

// Key and text of each model, in the manager's load order.
using Records = std::vector<std::pair<std::string, std::string>>;

constexpr uint64_t kSeed = 12345;
constexpr float kFrame = 1.f / 60.f;
// Enough for the training scene to start and the loading popup to go: the start-up decisions (daily
// reset, pet choice, guide, automatic merge) have all been taken by then.
constexpr int kFrames = 40;

// 2026-12-23 08:49:13 at UTC+02:00, as the scene tests use.
engine::DateTime Start() { return engine::DateTime(2026, 12, 23, 8, 49, 13, 0, 120); }

// One run of the game on its own engine and store. The clock stands still, so the only thing that can
// differ between two runs is what they read from the store.
class Run {
public:
    explicit Run(const Records& stored) : store_(engine::PreferenceStore::InMemory()), ui_(engine_) {
        for (const auto& [key, text] : stored) store_->SetString(key, text);
        engine_.SetAdvancesClock(false);
        Zorvale::GameScenes::Register(engine_, *store_);
    }
    ~Run() { Zorvale::GameScenes::DestroyAll(engine_); }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // Starts the game, lets it run and writes every model; gives each model's key and written text.
    Records StartAndWriteAll() {
        engine::Random::Global().Seed(kSeed);
        engine::LocalClock::Global().Set(Start());
        engine_.scenes().LoadScene(Zorvale::GameScenes::kStartScene);
        for (int i = 0; i < kFrames; ++i) engine_.Tick(kFrame);
        Zorvale::ZVGame* game = KLOFramework::Singleton<Zorvale::ZVGame>::instance();
        if (game == nullptr || game->models() == nullptr) Zorvale::fuzz::FuzzLog::Install().Fail("the game did not start");
        Zorvale::ModelManager& models = *game->models();
        models.WriteAll();
        Records written;
        for (const auto& model : models.models()) {
            const std::string key = KLOFramework::MVC::ModelManagerBase::GetKey(*model);
            written.emplace_back(key, store_->GetString(key, ""));
        }
        return written;
    }

private:
    std::unique_ptr<engine::PreferenceStore> store_;
    engine::Engine engine_;
    engine::UiSystem ui_;
};

// The model keys in load order, read from a game started on an empty store.
std::vector<std::string> ModelKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> out;
        Run run({});
        for (const auto& entry : run.StartAndWriteAll()) out.push_back(entry.first);
        return out;
    }();
    return keys;
}

// The ten records of a played save, one "KEY text" line each.
const Records& PlayedSave() {
    static const Records records = [] {
        Records out;
        std::ifstream in(ZORVALE_FUZZ_DIR "/played-save.txt", std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            const size_t space = line.find(' ');
            if (space != std::string::npos) out.emplace_back(line.substr(0, space), line.substr(space + 1));
        }
        if (out.size() != ModelKeys().size()) {
            std::fprintf(stderr, "%s/played-save.txt must hold one line per model (%zu), it holds %zu\n",
                         ZORVALE_FUZZ_DIR, ModelKeys().size(), out.size());
            std::abort();
        }
        return out;
    }();
    return records;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Zorvale::fuzz::FuzzLog::Install();
    engine::Resources::SetRoot(ZORVALE_ASSETS);
    static engine::AudioSystem audio;  // headless: plays into nothing
    (void)audio;
    (void)PlayedSave();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Zorvale::fuzz::FuzzLog& log = Zorvale::fuzz::FuzzLog::Install();
    log.Clear();
    static const std::vector<std::string> keys = ModelKeys();
    const uint8_t pick = data[0];
    size_t model = pick % keys.size();
    bool played = (pick / 10) % 2 == 1;
    if (pick >= '0' && pick <= '9') {
        model = pick - '0';
        played = false;
    } else if (pick >= 'a' && pick <= 'j') {
        model = pick - 'a';
        played = true;
    }
    const std::string& key = keys[model % keys.size()];
    const std::string record(reinterpret_cast<const char*>(data + 1), size - 1);

    Records stored;
    if (played) {
        for (const auto& entry : PlayedSave())
            if (entry.first != key) stored.push_back(entry);
    }
    stored.emplace_back(key, record);

    Records first;
    {
        Run run(stored);
        first = run.StartAndWriteAll();
    }
    Records second;
    {
        Run run(first);
        second = run.StartAndWriteAll();
    }
    if (second.size() != first.size()) log.Fail("the second start has another set of models");
    for (size_t i = 0; i < first.size(); ++i) {
        if (second[i] == first[i]) continue;
        std::string what = "after a start on " + key;
        what += played ? " in a played save, " : " in a new store, ";
        what += first[i].first + " was written as\n  ";
        what += first[i].second;
        what += "\nand after a start on that text as\n  ";
        what += second[i].second;
        log.Fail(what);
    }
    return 0;
}
