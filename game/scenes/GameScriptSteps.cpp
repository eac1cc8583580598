// Model records as JSON for scripts, checks against them, the way into a stage and the result popups
// opened on demand.
#include "game/scenes/GameScriptSteps.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/automation/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "framework/Singleton.h"
#include "game/battle/BattleController.h"
#include "game/data/ConfigManager.h"
#include "game/data/StageConfig.h"
#include "game/models/ModelManager.h"
#include "game/progression/popups/ChestView.h"
#include "game/progression/popups/PopupWinView.h"
#include "game/shell/PopupManager.h"
#include "game/scenes/GameScenes.h"
#include "game/shell/ZVGame.h"

namespace Zorvale {

namespace {

// Gives automation scripts the steps to print the game's model records, check values in them,
// check logged errors, start a stage, open a result popup and restart the game. Install ties each
// step name to its handler. The "state" and "expect" steps both read through Records, so they see
// the same JSON; "expect" splits its raw text, then Check resolves the pointer and Compare applies
// the operator. The handlers look up the running game's managers on each call and keep no pointer
// to them, so the steps go on working after a restart has replaced them.
bool ParseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

using Json = nlohmann::json;
// kFailed means the line was sound but the game did not match it; kBadScript means the line was
// malformed or no game was there to act on.
constexpr int kFailed = 1;
constexpr int kBadScript = 2;
// Counted in the runner's frame steps, not wall-clock time: at a step of 0.02 seconds this allows
// about 500 frames. After that the restart goes ahead even if a load is still running.
constexpr double kRestartSettleSeconds = 10.0;
// Where the battle's enemy stands on the 720 x 1280 screen, in the UI's pixels from the bottom left.
constexpr engine::Vec3 kChestPoint{530.f, 560.f, 0.f};

// An empty result means the comparison could not be made, with the reason in error; false means it
// was made and does not hold. Equality takes any two JSON values, but ordering needs two numbers
// or two strings: 5 != "5" holds, while 5 < "5" is an error.
std::optional<bool> Compare(const Json& seen, const std::string& op, const Json& expected, std::string& error) {
    if (op == "==") return seen == expected;
    if (op == "!=") return seen != expected;
    bool ordered = (seen.is_number() && expected.is_number()) || (seen.is_string() && expected.is_string());
    if (!ordered) {
        error = "'" + op + "' needs two numbers or two texts";
        return std::nullopt;
    }
    if (op == "<") return seen < expected;
    if (op == "<=") return seen <= expected;
    if (op == ">") return seen > expected;
    if (op == ">=") return seen >= expected;
    error = "unknown comparison '" + op + "' (use == != < <= > >=)";
    return std::nullopt;
}

// "KEY /pointer OP VALUE": the value is the rest of the line, so a JSON text may hold blanks and quotes.
bool SplitExpect(const std::string& rest, std::string& key, std::string& pointer, std::string& op,
                 std::string& value) {
    size_t pos = 0;
    // Each call carries on from where the last one stopped, because pos is shared, and fails once
    // the line has run out.
    auto word = [&](std::string& out) {
        while (pos < rest.size() && (rest[pos] == ' ' || rest[pos] == '\t')) ++pos;
        size_t start = pos;
        while (pos < rest.size() && rest[pos] != ' ' && rest[pos] != '\t') ++pos;
        out = rest.substr(start, pos - start);
        return !out.empty();
    };
    if (!word(key) || !word(pointer) || !word(op)) return false;
    while (pos < rest.size() && (rest[pos] == ' ' || rest[pos] == '\t')) ++pos;
    // From K /a/b == "x y" this leaves "x y" with its quotes, which the JSON parser needs to read
    // it as a string.
    value = rest.substr(pos);
    return !value.empty();
}

}  // namespace

// Serialises the models afresh on each call, so the result is a snapshot. It is empty when no
// ModelManager exists.
std::vector<std::pair<std::string, std::string>> GameScriptSteps::Records() {
    std::vector<std::pair<std::string, std::string>> out;
    const ModelManager* models = KLOFramework::Singleton<ModelManager>::instance();
    if (!models) return out;
    for (const auto& model : models->models())
        out.emplace_back(ModelManager::GetKey(*model), model->GetDataJson());
    return out;
}

// Returns nothing when the check holds, otherwise the message to report. The "expect" step tells a
// failed check from a bad line by the openings "expect failed" and "no model record", so those
// words must stay in step with it.
std::optional<std::string> GameScriptSteps::Check(const std::string& key, const std::string& pointer,
                                                  const std::string& op, const std::string& value) {
    std::optional<std::string> record;
    for (auto& [k, json] : Records())
        if (k == key) record = json;
    if (!record) return "no model record under " + key;

    // With exceptions turned off, a parse error comes back as a discarded value, which has to be
    // tested before use.
    Json expected = Json::parse(value, nullptr, false);
    if (expected.is_discarded()) return "the expected value " + value + " is not JSON";
    Json doc = Json::parse(*record, nullptr, false);
    if (doc.is_discarded()) return key + " holds no readable record";

    Json::json_pointer ptr;
    // The pointer's constructor throws on bad syntax, such as a non-empty text without a leading
    // slash.
    try {
        ptr = Json::json_pointer(pointer);
    } catch (const Json::exception&) {
        return "'" + pointer + "' is not a JSON pointer";
    }
    std::string seenText = "(missing)";
    // Starts as false so that an ordering test on a missing member fails as a check and not as a
    // script error. For a missing member "!= 3" holds and "== 3" does not.
    std::optional<bool> holds = false;
    std::string error;
    if (doc.contains(ptr)) {
        const Json& seen = doc.at(ptr);
        seenText = seen.dump();
        holds = Compare(seen, op, expected, error);
    } else if (op != "==" && op != "!=" && op != "<" && op != "<=" && op != ">" && op != ">=") {
        error = "unknown comparison '" + op + "' (use == != < <= > >=)";
        holds = std::nullopt;
    } else if (op == "==" || op == "!=") {
        // A missing member reads as null, so "== null" checks that a list has no such entry.
        holds = (op == "==") == expected.is_null();
    }
    if (!holds) return "expect " + key + " " + pointer + " " + op + " " + value + ": " + error;
    if (*holds) return std::nullopt;
    return "expect failed: " + key + " " + pointer + " is " + seenText + ", expected " + op + " " + value;
}

// Each kind is matched together with its exact argument count, so "popup win" without a stage or
// "popup lose 3" ends in the usage error.
engine::ScriptResult GameScriptSteps::ShowResultPopup(const engine::ScriptLine& line) {
    const char* usage = "usage: popup chest | popup win STAGE | popup lose";
    if (line.args.empty() || line.args.size() > 2) return engine::ScriptRunner::Fail(kBadScript, line, usage);
    PopupManager* popups = KLOFramework::Singleton<PopupManager>::instance();
    if (!popups) return engine::ScriptRunner::Fail(kBadScript, line, "no game is running");
    const std::string& kind = line.args[0];
    engine::GameObject* shown = nullptr;
    if (kind == "chest" && line.args.size() == 1) {
        shown = popups->ShowPopup(PopupType::Chest, [](engine::GameObject& go) {
            if (auto* chest = go.GetComponent<ChestView>()) chest->Set(kChestPoint, nullptr);
        });
    } else if (kind == "lose" && line.args.size() == 1) {
        shown = popups->ShowPopup(PopupType::Lose);
    } else if (kind == "win" && line.args.size() == 2) {
        const ConfigManager* configs = KLOFramework::Singleton<ConfigManager>::instance();
        const StageConfigItem* row =
            configs && configs->stageConfig ? configs->stageConfig->GetConfig(line.args[1]) : nullptr;
        if (!row) return engine::ScriptRunner::Fail(kBadScript, line, "no stage " + line.args[1] + " in the table");
        // Copied so that the callback carries its own values and does not lean on a pointer into
        // the table.
        const StageConfigItem stage = *row;
        shown = popups->ShowPopup(PopupType::Win, [stage](engine::GameObject& go) {
            if (auto* win = go.GetComponent<PopupWinView>()) win->Set(stage);
        });
    } else {
        return engine::ScriptRunner::Fail(kBadScript, line, usage);
    }
    if (!shown) return engine::ScriptRunner::Fail(kFailed, line, "the popup did not open");
    return {};
}

// The capture is cleared whether or not the text was found, so each check sees only errors logged
// since the one before. Two errors logged together cannot be confirmed by two checks in a row.
engine::ScriptResult GameScriptSteps::ExpectLog(const engine::ScriptLine& line) {
    if (line.args.size() != 1) return engine::ScriptRunner::Fail(kBadScript, line, "expect-log takes one \"text\"");
    const std::string& text = line.args[0];
    bool found = capture_.ContainsError(text);
    capture_.Clear();
    if (found) return {};
    return engine::ScriptRunner::Fail(kFailed, line, "no error containing \"" + text + "\" was logged");
}

void GameScriptSteps::Install(engine::ScriptRunner& runner) {
    runner.AddStep("state", [](engine::ScriptRunner& r, const engine::ScriptLine& line) -> engine::ScriptResult {
        auto records = Records();
        if (records.empty()) return engine::ScriptRunner::Fail(kBadScript, line, "no game is running");
        for (const auto& [key, json] : records) r.out() << key << ' ' << json << '\n';
        r.out().flush();
        return {};
    });
    runner.AddStep("expect", [](engine::ScriptRunner& r, const engine::ScriptLine& line) -> engine::ScriptResult {
        std::string key, pointer, op, value;
        if (!SplitExpect(line.rest, key, pointer, op, value))
            return engine::ScriptRunner::Fail(kBadScript, line, "expect takes KEY /json/pointer OP VALUE");
        std::optional<std::string> failure = Check(key, pointer, op, value);
        if (!failure) return {};
        // rfind with position 0 tests only the start of the message. "expect failed: ..." gives
        // code 1, while "... is not a JSON pointer" gives code 2.
        bool scriptError = failure->rfind("expect failed", 0) != 0 && failure->rfind("no model record", 0) != 0;
        r.out().flush();
        return engine::ScriptRunner::Fail(scriptError ? kBadScript : kFailed, line, *failure);
    });
    // This step captures this for the log capture, so the object must outlive the runner's use of
    // it.
    runner.AddStep("expect-log", [this](engine::ScriptRunner&, const engine::ScriptLine& line) {
        return ExpectLog(line);
    });
    // "stage N": plays stage N as a tap on its node of the stage map would.
    runner.AddStep("stage", [](engine::ScriptRunner&, const engine::ScriptLine& line) -> engine::ScriptResult {
        // ParseInt must use up the whole argument, so "7a", "+7" and a number too large for int
        // are all refused.
        int mapId = 0;
        if (line.args.size() != 1 || !ParseInt(line.args[0], mapId))
            return engine::ScriptRunner::Fail(kBadScript, line, "stage takes one stage number");
        BattleController* battle = KLOFramework::Singleton<BattleController>::instance();
        if (!battle) return engine::ScriptRunner::Fail(kBadScript, line, "no game is running");
        battle->StartMap(mapId);
        return {};
    }, engine::StepKind::Direct);
    runner.AddStep("popup", [](engine::ScriptRunner&, const engine::ScriptLine& line) -> engine::ScriptResult {
        return ShowResultPopup(line);
    }, engine::StepKind::Direct);
    runner.AddStep("restart", [](engine::ScriptRunner& r, const engine::ScriptLine&) -> engine::ScriptResult {
        engine::Engine& e = r.host().engine();
        // A scene load that is still on its way would land in the new game; let it finish first.
        for (double waited = 0; e.scenes().IsLoading() && waited < kRestartSettleSeconds; waited += r.FrameStep())
            r.WaitFrames(1);
        GameScenes::Restart(e);
        return {};
    }, engine::StepKind::Direct);
}

}  // namespace Zorvale
