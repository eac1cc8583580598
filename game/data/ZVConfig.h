// The fixed numbers of the rules: starting pets, drag distances, eating-spot slot ids, battle power,
// ad and auto-merge limits and the scene names.
#pragma once

#include <string>
#include <vector>

#include "game/data/StatType.h"

namespace Zorvale {

class ZVConfig {
public:
    class CONST {
    public:
        // The pets offered when the player chooses a pet, in this order.
        static inline const std::vector<std::string> FIRST_PETS{"Pet1", "Pet2", "Pet3", "Pet4", "Pet5", "Pet6"};
        // Largest scene distance between a touch and a food item that picks the item up.
        static inline const float MIN_DISTANCE_PICKUP = 1.5f;
        // Largest scene distance between a dropped item and a slot or eating spot that lands it there.
        static inline const float MIN_DISTANCE_PLACEDOWN = 1.2f;

        // Board slots are 0 .. BOARD_SLOT_COUNT - 1; the eating spots share the id space above them.
        static constexpr int BOARD_SLOT_COUNT = 12;
        static constexpr int SLOT_HP_ID = 100;
        static constexpr int SLOT_ATTACK_ID = 101;
        static constexpr int SLOT_ARMOR_ID = 102;

        static constexpr int MAX_POWER = 12;
        static constexpr int MID_POWER = 6;
        static constexpr int BONUS_MAX_POWER = 4;

        static constexpr int ADS_FOOD_CREATE = 20;
        static constexpr int BEGIN_FOOD_CREATE = 60;
        static constexpr int ADS_DAILY_LIMIT = 40;
        static constexpr int ADS_ALPHA = 4;
        // Minutes.
        static constexpr int AUTO_MERGE = 5;
        static constexpr int MAX_FREE_ROLL_DICE = 3;

        static inline const std::string SCENE_BATTLE_NAME = "scn_Battle";
        static inline const std::string SCENE_TRAINING_NAME = "scn_Game";

        // The eating spot of a stat: HP 100, Attack 101, Armor 102; -1 for any other value.
        static constexpr int GetSlotId(StatType statType) {
            switch (statType) {
                case StatType::HP: return SLOT_HP_ID;
                case StatType::Attack: return SLOT_ATTACK_ID;
                case StatType::Armor: return SLOT_ARMOR_ID;
                default: return -1;
            }
        }

        // The stat an eating spot feeds; a board slot (or any other id) gives Undefined.
        static constexpr StatType GetStatType(int slotId) {
            switch (slotId) {
                case SLOT_HP_ID: return StatType::HP;
                case SLOT_ATTACK_ID: return StatType::Attack;
                case SLOT_ARMOR_ID: return StatType::Armor;
                default: return StatType::Undefined;
            }
        }
    };
};

}  // namespace Zorvale
