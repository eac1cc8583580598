// Checks the loaded tables against the rules play depends on, so a broken table fails a test, not a game.
//
// Pacing of the shipped tables (estimated by tools/gen_tables.py, which plays a careful new player:
// 0.6 s a buy, 1.2 s a merge, 1.6 s a feed, three free rolls a round stopping at 8, ~1.6 s a strike):
//  - A new pet (100 HP, 10 attack, 0 armor) wins stage 1 (122 HP, 13 attack, 1 armor; stops above 7)
//    about one fight in five. The 60 starting credits, bought and merged three times into level-4 food
//    (8 credits, 122 experience each), lift the stats to about level 5 in roughly 110 s of play; at
//    5/4/3 the pet wins about two fights in three, so stage 1 falls after about two minutes.
//  - Each first win pays pieces; factory level L costs 30 + 20(L-1) + 4(L-1)^2 and every factory level
//    multiplies the experience a credit buys by 2.3. Stage rewards (16 + 4n credits, attack and armor
//    experience growing 16 % a stage) feed the next training. The boss of stage 10 (x1.8 HP, x1.25
//    attack, stops above 8) falls after about 30 minutes (median 31.6 min over 20 seeded runs), with
//    stage 20 at about 75 minutes.
#pragma once

#include <string>
#include <vector>

#include "game/data/ConfigManager.h"

namespace Zorvale {

class BalanceCheck {
public:
    // Every broken rule, one line each naming the table and the row; empty when the tables are sound.
    //  - every table has rows; stat, food, factory and stage rows run from 1 without a gap;
    //  - experience, piece costs and rewards are positive, and stat values never fall;
    //  - food has a row for every level the board can make (top factory level + board slots - 1), and
    //    two items of a level are worth less than one of the next;
    //  - every starting pet and every stage enemy has evolution forms, reachable by HP level, with ids
    //    of the form "<pet>_<form number>";
    //  - stage enemies have stat rows, a charging rule within the dice range, and rewards that grow;
    //  - the quests name all six types, with targets that rise within a type and can be reached.
    static std::vector<std::string> Run(const ConfigManager& configs);
};

}  // namespace Zorvale
