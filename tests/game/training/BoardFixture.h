// Scene-test fixture for the merge board: a returning player (one pet) with a seeded food list, booted
// into the training scene headless. Touches can be sent straight to the board at exact world points, or
// made through the real pointer path by object name.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "framework/KLOHelper.h"
#include "framework/Singleton.h"
#include "game/data/ZVConfig.h"
#include "game/models/ModelManager.h"
#include "game/training/Food.h"
#include "game/training/FoodStates.h"
#include "game/training/FoodView.h"
#include "game/training/TrainingController.h"
#include "game/training/TrainingMap.h"
#include "tests/game/GameFixture.h"

namespace Zorvale::testing {

struct SeedFood {
    int level;
    int slot;
};

class BoardFixture : public GameFixture {
protected:
    static constexpr const char* kFoodKey = "KLO_MVC_FOODLISTMODEL";
    // The eat animation (1.5 s) after the 0.1 s move onto the spot, with a little margin.
    static constexpr double kFeedSeconds = 0.1 + 1.5 + 0.1;

    // Boots a returning player whose board holds these items (in list order).
    void BootWith(const std::vector<SeedFood>& foods, int factoryLevel = 1) {
        store().SetString("KLO_MVC_PETLISTMODEL",
                          R"({"_models":[{"_petId":"Pet1","_slotId":0,"_lvHp":1,"_lvAttack":1,"_lvArmor":1,)"
                          R"("_expHp":0.0,"_expAttack":0.0,"_expArmor":0.0}],"_currentSlotId":0})");
        nlohmann::ordered_json list = {{"_models", nlohmann::ordered_json::array()}};
        for (const SeedFood& f : foods) list["_models"].push_back({{"_level", f.level}, {"_slotId", f.slot}});
        store().SetString(kFoodKey, list.dump());
        store().SetString("KLO_MVC_FACTORYMODEL",
                          nlohmann::ordered_json{{"_level", factoryLevel}, {"_pieces", 0}}.dump());
        engine::LogCapture log;
        BootToTraining(6.0);
        std::string errors;
        for (const auto& e : log.Errors()) errors += e + "\n";
        ASSERT_NE(board(), nullptr) << "no training scene: " << engine().scenes().ActiveScene() << "\n" << errors;
        ASSERT_TRUE(StepUntil([this, n = foods.size()] { return board()->foods().size() == n; }, 1.0));
        StepSeconds(0.3);  // every item has popped in and is idle
    }

    TrainingController* board() const { return KLOFramework::Singleton<TrainingController>::instance(); }
    TrainingMap* map() const { return KLOFramework::Singleton<TrainingMap>::instance(); }

    // The item whose model holds that slot (board or eating spot), or nullptr.
    Food* FoodIn(int slot) const {
        for (Food* f : board()->foods())
            if (f->model() && f->model()->SlotId() == slot) return f;
        return nullptr;
    }
    engine::Vec3 SlotPos(int slot) const { return map()->GetSlot(slot)->Position(); }

    void Touch(TouchEventType type, engine::Vec3 at) {
        TouchEventArgs e;
        e.type = type;
        e.location = at;
        board()->TrainingController_onTouch(e);
    }
    // Lift at `from`, drag to `to` and drop there, all through the board's touch listener.
    void DropAt(engine::Vec3 from, engine::Vec3 to) {
        Touch(TouchEventType::Begin, from);
        Touch(TouchEventType::Drag, to);
        Touch(TouchEventType::End, to);
    }

    // (level, slot) of every item of the stored food list, in list order.
    std::vector<std::pair<int, int>> Stored() {
        std::vector<std::pair<int, int>> out;
        const auto json = nlohmann::json::parse(store().GetString(kFoodKey, "{}"), nullptr, false);
        if (json.is_discarded() || !json.contains("_models")) return out;
        for (const auto& m : json["_models"]) out.emplace_back(m.value("_level", -1), m.value("_slotId", -1));
        return out;
    }
    // (level, slot) of every item on the board, in spawn order.
    std::vector<std::pair<int, int>> OnBoard() const {
        std::vector<std::pair<int, int>> out;
        for (Food* f : board()->foods()) out.emplace_back(f->model()->Level(), f->model()->SlotId());
        return out;
    }

    bool IsIn(const Food& f, const KLOFramework::StateMachine::StateBase& state) const {
        return f.smFood() && f.smFood()->CurrentState() == &state;
    }
    int SortingOrder(const Food& f) const { return f.view->sortingGroup->SortingOrder(); }
    bool FocusShown(const Food& f) const { return f.view->sprFocus->gameObject().ActiveSelf(); }
};

}  // namespace Zorvale::testing
