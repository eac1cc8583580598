// The rules of the balance check, one block per table.
#include "game/data/BalanceCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>

#include "framework/KLOHelper.h"
#include "game/data/ZVConfig.h"

namespace Zorvale {
namespace {

using Problems = std::vector<std::string>;

// Checks the game's balance tables and gathers every broken rule as one readable line in a shared
// list, without stopping at the first bad table. Each table's check begins by asking whether there
// are rows at all; a null or empty table adds one line and its other rules are skipped. Rules that
// span tables, such as stage enemies against pet forms or quest targets against HP levels, look up
// the other table themselves and allow for it being absent.
template <class Table>
bool HasRows(const Table* table, const std::string& file, Problems& out) {
    if (table == nullptr || table->Count() == 0) {
        out.push_back(file + ": the table has no rows");
        return false;
    }
    return true;
}

// Rows must be levels 1, 2, 3, ... in file order: a level-up reads the row after the current one.
template <class Table, class LevelOf>
void CheckLevelsRun(const Table& table, const std::string& file, LevelOf levelOf, Problems& out) {
    // Levels 1, 2, 4 give "row 3 is missing (found level 4 in its place)". A repeated or misplaced
    // level is reported in the same way.
    int expected = 1;
    for (const auto& row : table.ItemList()) {
        const int level = levelOf(row);
        if (level != expected) {
            out.push_back(file + ": row " + std::to_string(expected) + " is missing (found level " +
                          std::to_string(level) + " in its place)");
            // One break shifts the rows after it, so the check stops here rather than report each
            // of them.
            return;
        }
        ++expected;
    }
}

// Shared by the HP, attack and armor tables. The flag decides whether a value of 0 is allowed;
// negative values are refused either way.
void CheckStatTable(const ExpConfig* table, const std::string& file, bool valueMustBePositive, Problems& out) {
    if (!HasRows(table, file, out)) return;
    CheckLevelsRun(*table, file, [](const ExpConfigItem& r) { return r.level; }, out);
    int previous = 0;
    bool first = true;
    for (const ExpConfigItem& row : table->ItemList()) {
        const std::string at = file + " level " + std::to_string(row.level);
        // The negated comparison also refuses a value that is not a number, which would pass a
        // plain "exp <= 0" test.
        if (!(row.exp > 0)) out.push_back(at + ": exp must be positive");
        if (row.value < 0 || (valueMustBePositive && row.value <= 0)) out.push_back(at + ": value is too small");
        // Equal values on neighbouring levels pass; only a drop is reported, and the first row has
        // nothing to compare with.
        if (!first && row.value < previous) out.push_back(at + ": value falls below the level before");
        previous = row.value;
        first = false;
    }
}

void CheckFood(const ConfigManager& c, Problems& out) {
    if (!HasRows(c.foodConfig, "Export_Food", out)) return;
    const FoodConfig& food = *c.foodConfig;
    CheckLevelsRun(food, "Export_Food", [](const FoodConfigItem& r) { return r.lv; }, out);
    for (const FoodConfigItem& row : food.ItemList())
        if (!(row.exp > 0)) out.push_back("Export_Food level " + std::to_string(row.lv) + ": exp must be positive");
    // New food takes the factory's level; with N board slots, merging climbs at most N - 1 levels above it.
    // A broken factory table can name any level up to the largest integer, so the levels are counted in
    // 64 bits and the missing ones are found from the food rows, not by walking every level; past the
    // first few, the rest are one line.
    const int64_t topFactory = c.factoryConfig != nullptr ? c.factoryConfig->MaxLevel() : 1;
    // A top factory level of 5 with 8 board slots would need food rows up to 5 + 8 - 1 = 12. A
    // missing factory table, or a top level below 1, counts as level 1.
    const int64_t topFood = std::max<int64_t>(1, topFactory) + ZVConfig::CONST::BOARD_SLOT_COUNT - 1;
    // A set counts a duplicated level once, so the subtraction below gives the exact number of
    // missing levels.
    std::set<int64_t> present;
    for (const FoodConfigItem& row : food.ItemList())
        if (row.lv >= 1 && row.lv <= topFood) present.insert(row.lv);
    const int64_t missing = topFood - static_cast<int64_t>(present.size());
    constexpr int64_t kNamed = 10;
    int64_t named = 0;
    // Each pass either meets a level that is present or names a missing one, so the loop runs at
    // most the number of present levels plus ten, however large the top level is.
    for (int64_t lv = 1; lv <= topFood && named < std::min(missing, kNamed); ++lv) {
        if (present.count(lv) != 0) continue;
        out.push_back("Export_Food: no row for level " + std::to_string(lv) + ", which the board can make");
        ++named;
    }
    // With 25 levels missing, ten are named above and this line reports the other 15.
    if (missing > named)
        out.push_back("Export_Food: no row for " + std::to_string(missing - named) + " more levels up to " +
                      std::to_string(topFood) + ", which the board can make");
    for (const FoodConfigItem& row : food.ItemList()) {
        if (row.lv == std::numeric_limits<int>::max()) continue;  // no level above it to compare with
        const FoodConfigItem* next = food.GetConfig(row.lv + 1);
        // Two foods must be worth strictly less than the one they merge into: for a food of 10, a
        // next level of 20 is reported and 21 passes. A level with no row above it is skipped.
        if (next != nullptr && !(2 * row.exp < next->exp))
            out.push_back("Export_Food level " + std::to_string(row.lv + 1) + ": a merge does not pay (" +
                          "2 x " + KLOFramework::StringHelper::ToInvariantString(row.exp) + " >= " +
                          KLOFramework::StringHelper::ToInvariantString(next->exp) + ")");
    }
}

void CheckFactory(const ConfigManager& c, Problems& out) {
    if (!HasRows(c.factoryConfig, "Export_Factory", out)) return;
    CheckLevelsRun(*c.factoryConfig, "Export_Factory", [](const FactoryConfigItem& r) { return r.lv; }, out);
    for (const FactoryConfigItem& row : c.factoryConfig->ItemList())
        if (row.pieces <= 0)
            out.push_back("Export_Factory level " + std::to_string(row.lv) + ": the upgrade must cost pieces");
}

// Checks one pet's forms in table order; a form's position decides both the level rule and the
// model id it must carry.
void CheckPetForms(const ConfigManager& c, const EvolutionConfigItem& row, Problems& out) {
    const std::string at = "Export_Evolution " + row.petId;
    if (row.evolutionStats.empty()) {
        out.push_back(at + ": no evolution forms");
        return;
    }
    // Without an HP table the top level is 0, so a form that starts at level 1 is reported as
    // never reached.
    const int topHp = c.hpConfig != nullptr ? c.hpConfig->MaxLevel() : 0;
    int previous = 0;
    for (size_t i = 0; i < row.evolutionStats.size(); ++i) {
        const EvolutionConfigItem::EvolutionStat& form = row.evolutionStats[i];
        const std::string formAt = at + " form " + std::to_string(i + 1);
        if (i == 0 && form.lv != 1) out.push_back(formAt + ": the first form must apply from HP level 1");
        // Levels must rise strictly: 1, 5, 5 reports form 3. Each form is compared with the one
        // directly before it, even if that one was itself reported.
        if (i > 0 && form.lv <= previous) out.push_back(formAt + ": form levels must rise");
        if (form.lv > topHp) out.push_back(formAt + ": HP level " + std::to_string(form.lv) + " is never reached");
        previous = form.lv;
        // The second form of Pet1 must be Pet1_2, so forms listed in the wrong order are caught
        // here too.
        const std::string expectedId = row.petId + "_" + std::to_string(i + 1);
        if (form.modelId != expectedId) out.push_back(formAt + ": model id should be " + expectedId);
        if (form.name.empty() || form.bulletId.empty() || form.exploseId.empty())
            out.push_back(formAt + ": name, bullet id and explosion id are all needed");
    }
}

void CheckEvolution(const ConfigManager& c, Problems& out) {
    if (!HasRows(c.evolutionConfig, "Export_Evolution", out)) return;
    for (const EvolutionConfigItem& row : c.evolutionConfig->ItemList()) CheckPetForms(c, row, out);
    for (const std::string& pet : ZVConfig::CONST::FIRST_PETS)
        if (c.evolutionConfig->GetConfig(pet) == nullptr)
            out.push_back("Export_Evolution: no row for the starting pet " + pet);
}

// A rough measure of an enemy: its scaled HP times its scaled attack, each rounded up first, with
// armor left out. Base HP 101 at factor 1.5 gives 152, base attack 12 at 0.8 gives 10, so the
// strength is 1520. A missing stat row gives 0.
double EnemyStrength(const ConfigManager& c, const StageConfigItem& s) {
    const ExpConfigItem* hp = c.GetStatConfig(StatType::HP, s.lvHp);
    const ExpConfigItem* att = c.GetStatConfig(StatType::Attack, s.lvAttack);
    if (hp == nullptr || att == nullptr) return 0;
    return std::ceil(s.rHp * hp->value) * std::ceil(s.rAttack * att->value);
}

void CheckStages(const ConfigManager& c, Problems& out) {
    if (!HasRows(c.stageConfig, "Export_Stage", out)) return;
    CheckLevelsRun(*c.stageConfig, "Export_Stage", [](const StageConfigItem& r) { return r.mapId; }, out);
    // Two earlier stages are remembered: the last row of any kind, which a boss must match in
    // strength, and the last regular one, against which regular rewards are compared. A boss's own
    // rewards therefore do not raise the bar for the stage after it.
    const StageConfigItem* previous = nullptr;
    const StageConfigItem* previousRegular = nullptr;
    for (const StageConfigItem& s : c.stageConfig->ItemList()) {
        const std::string at = "Export_Stage " + std::to_string(s.mapId);
        // The enemy is looked up by model id, so a stage must name a particular form and not just
        // a pet.
        if (c.evolutionConfig == nullptr || c.evolutionConfig->GetStat(s.modelId) == nullptr)
            out.push_back(at + ": enemy " + s.modelId + " has no evolution form");
        const std::pair<StatType, int> levels[] = {
            {StatType::HP, s.lvHp}, {StatType::Attack, s.lvAttack}, {StatType::Armor, s.lvArmor}};
        // One line is added for each stat whose level has no row, so a single stage can report up
        // to three.
        for (const auto& [stat, level] : levels)
            if (c.GetStatConfig(stat, level) == nullptr)
                out.push_back(at + ": no " + KLOFramework::KLOHelper::EnumName(stat) + " row for enemy level " +
                              std::to_string(level));
        // Below 6 the enemy stops before it can threaten; 12 or more it never stops by choice.
        if (s.powerDesire < 6 || s.powerDesire > 11) out.push_back(at + ": powerDesire must be 6 to 11");
        if (s.risky < 0 || s.risky > 100) out.push_back(at + ": risky must be 0 to 100");
        if (s.factoryPieces <= 0 || !(s.expAttack > 0) || !(s.expArmor > 0) || s.foodCreate <= 0)
            out.push_back(at + ": every reward must be positive");
        if (!(s.rHp > 0) || !(s.rAttack > 0) || !(s.rArmor > 0)) out.push_back(at + ": factors must be positive");
        // Equal rewards pass, but a drop in any one of the four is enough for a report. The boss
        // comparison also accepts equal strength.
        if (!StageConfig::IsBossStage(s.mapId)) {
            if (previousRegular != nullptr &&
                (s.foodCreate < previousRegular->foodCreate || s.expAttack < previousRegular->expAttack ||
                 s.expArmor < previousRegular->expArmor || s.factoryPieces < previousRegular->factoryPieces))
                out.push_back(at + ": rewards fall below the stage before");
            previousRegular = &s;
        } else if (previous != nullptr && EnemyStrength(c, s) < EnemyStrength(c, *previous)) {
            out.push_back(at + ": the boss is weaker than the stage before it");
        }
        previous = &s;
    }
}

void CheckQuests(const ConfigManager& c, Problems& out) {
    if (!HasRows(c.questConfig, "Export_Quest", out)) return;
    // Targets are tracked per quest type, so quests of different types may be mixed freely in the
    // table.
    std::map<QuestType, int> lastTarget;
    const int stages = c.stageConfig != nullptr ? c.stageConfig->Count() : 0;
    const int topHp = c.hpConfig != nullptr ? c.hpConfig->MaxLevel() : 0;
    for (const QuestConfigItem& q : c.questConfig->ItemList()) {
        const std::string at = "Export_Quest " + std::to_string(q.id);
        if (q.questType == QuestType::Undefined) {
            out.push_back(at + ": the quest type is not one of the six");
            // An unknown type is left out of the remaining rules, since it has no sequence of
            // targets to belong to.
            continue;
        }
        if (q.value <= 0 || q.reward <= 0) out.push_back(at + ": target and reward must be positive");
        auto it = lastTarget.find(q.questType);
        if (it != lastTarget.end() && q.value <= it->second)
            out.push_back(at + ": targets of " + KLOFramework::KLOHelper::EnumName(q.questType) + " must rise");
        // The target is stored even when it was just reported, so the next quest of this type is
        // compared with this row: 3, 5, 4, 5 gives one line, for the 4.
        lastTarget[q.questType] = q.value;
        // Without a stage table the count is 0, so any positive target is reported.
        if (q.questType == QuestType::WinBattle && q.value > stages)
            out.push_back(at + ": there are only " + std::to_string(stages) + " stages to win");
        if (q.questType == QuestType::PetLevel && q.value > topHp)
            out.push_back(at + ": HP level " + std::to_string(q.value) + " is never reached");
    }
    // This runs after all rows are read, because only then is it known which types never appeared.
    for (const auto& [type, name] : KLOFramework::EnumNames<QuestType>::entries)
        if (type != QuestType::Undefined && lastTarget.find(type) == lastTarget.end())
            out.push_back("Export_Quest: no quest of type " + std::string(name));
}

}  // namespace

// The order of the calls is the order of the messages, and an empty result means no rule was
// broken. Armor is the one stat table whose value may be 0.
std::vector<std::string> BalanceCheck::Run(const ConfigManager& configs) {
    Problems out;
    CheckStatTable(configs.hpConfig, "Export_Hp", true, out);
    CheckStatTable(configs.attackConfig, "Export_Attack", true, out);
    CheckStatTable(configs.armorConfig, "Export_Armor", false, out);
    CheckFood(configs, out);
    CheckFactory(configs, out);
    CheckEvolution(configs, out);
    CheckStages(configs, out);
    CheckQuests(configs, out);
    return out;
}

}  // namespace Zorvale
