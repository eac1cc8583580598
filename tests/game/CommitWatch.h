// Watches every commit of a preference store, as a kill could catch it: counts the commits since a mark
// and checks each committed food list (JSON, no two items on one board slot) plus any rule a test adds.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/storage/PreferenceStore.h"
#include "game/data/ZVConfig.h"

namespace Zorvale::testing {

class CommitWatch {
public:
    static constexpr const char* kFoodKey = "KLO_MVC_FOODLISTMODEL";

    explicit CommitWatch(engine::PreferenceStore& store) : store_(store), mark_(store.CommitCount()) {
        store_.onCommitted = [this](const engine::PreferenceStore& s) { Check(s); };
    }
    ~CommitWatch() { store_.onCommitted = nullptr; }
    CommitWatch(const CommitWatch&) = delete;
    CommitWatch& operator=(const CommitWatch&) = delete;

    // Commits since the watch began or since the last Mark().
    int Commits() const { return store_.CommitCount() - mark_; }
    void Mark() { mark_ = store_.CommitCount(); }

    // An extra rule for every committed state: "" when it holds, else what is wrong.
    std::function<std::string(const engine::PreferenceStore&)> rule;

    // Every broken rule seen, one line per commit and rule, with the committed text.
    const std::vector<std::string>& faults() const { return faults_; }
    std::string Report() const {
        std::string out;
        for (const std::string& f : faults_) out += f + "\n";
        return out;
    }

    // Why this food-list text could not be the board after a restart: "" when it could.
    static std::string BoardFault(const std::string& text) {
        if (text.empty()) return "";
        const auto json = nlohmann::json::parse(text, nullptr, false);
        if (json.is_discarded() || !json.is_object()) return "not JSON: " + text;
        if (!json.contains("_models")) return "";
        std::map<int, int> held;
        for (const auto& m : json["_models"]) {
            const int slot = m.value("_slotId", -1);
            if (slot >= 0 && slot < ZVConfig::CONST::BOARD_SLOT_COUNT && ++held[slot] == 2)
                return "two items on slot " + std::to_string(slot) + ": " + text;
        }
        return "";
    }

    // The stored board as (level, slot) pairs, in list order.
    static std::vector<std::pair<int, int>> Board(const engine::PreferenceStore& s) {
        std::vector<std::pair<int, int>> out;
        const auto json = nlohmann::json::parse(s.GetString(kFoodKey, "{}"), nullptr, false);
        if (json.is_discarded() || !json.contains("_models")) return out;
        for (const auto& m : json["_models"]) out.emplace_back(m.value("_level", -1), m.value("_slotId", -1));
        return out;
    }
    // A numeric field of a stored record (0 when absent).
    static double Field(const engine::PreferenceStore& s, const std::string& key, const std::string& field) {
        const auto json = nlohmann::json::parse(s.GetString(key, "{}"), nullptr, false);
        if (json.is_discarded() || !json.contains(field) || !json[field].is_number()) return 0;
        return json[field].get<double>();
    }

private:
    void Check(const engine::PreferenceStore& s) {
        const std::string at = "commit " + std::to_string(s.CommitCount()) + ": ";
        if (std::string f = BoardFault(s.GetString(kFoodKey, "")); !f.empty()) faults_.push_back(at + f);
        if (rule)
            if (std::string f = rule(s); !f.empty()) faults_.push_back(at + f);
    }

    engine::PreferenceStore& store_;
    int mark_;
    std::vector<std::string> faults_;
};

}  // namespace Zorvale::testing
