// Pet setters and the stat-type dispatch; loaded pets are checked for levels and experience that cannot be played.
#include "game/models/PetModel.h"

#include <cmath>
#include <sstream>
#include <utility>

#include "engine/core/Log.h"
#include "game/data/ConfigManager.h"

namespace Zorvale {

// Keeps a pet's id, slot and three stats, each stat being a level with its experience. The
// single-field setters announce real changes, and SetLevel and SetExp route a StatType to them, so
// both ways of changing a stat reach the same listeners. Loaded values are repaired by two
// methods: OnAfterDeserialized bounds each field without any table, and FitToTables, which the pet
// list calls while it loads, checks each level and experience pair against its stat table. Both
// write the fields directly and so announce nothing.
PetModel::PetModel() : Model(dataChangedEvent) {}

PetModel::PetModel(std::string petId, int slotId)
    : Model(dataChangedEvent), _petId(std::move(petId)), _slotId(slotId), _lvHp(1), _lvAttack(1), _lvArmor(1) {}

PetModel::PetModel(std::string petId, int lvHp, int lvAttack, int lvArmor)
    : Model(dataChangedEvent), _petId(std::move(petId)), _lvHp(lvHp), _lvAttack(lvAttack), _lvArmor(lvArmor) {}

PetModel::~PetModel() = default;

// _isEvolution is not declared here, so its value is not carried in the record.
void PetModel::DeclareSavedFields(KLOFramework::MVC::SavedFields& fields) {
    fields.Field("_petId", _petId);
    fields.Field("_slotId", _slotId);
    fields.Field("_lvHp", _lvHp);
    fields.Field("_lvAttack", _lvAttack);
    fields.Field("_lvArmor", _lvArmor);
    fields.Field("_expHp", _expHp);
    fields.Field("_expAttack", _expAttack);
    fields.Field("_expArmor", _expArmor);
}

void PetModel::SetPetId(const std::string& value) {
    if (value == _petId) return;
    _petId = value;
    RaiseDataChanged("PetId");
}
void PetModel::SetSlotId(int value) {
    if (value == _slotId) return;
    _slotId = value;
    RaiseDataChanged("SlotId");
}
void PetModel::SetLvHp(int value) {
    if (value == _lvHp) return;
    _lvHp = value;
    RaiseDataChanged("LvHp");
}
void PetModel::SetLvAttack(int value) {
    if (value == _lvAttack) return;
    _lvAttack = value;
    RaiseDataChanged("LvAttack");
}
void PetModel::SetLvArmor(int value) {
    if (value == _lvArmor) return;
    _lvArmor = value;
    RaiseDataChanged("LvArmor");
}
void PetModel::SetExpHp(double value) {
    // The comparison is exact, so the smallest difference announces; a NaN never equals itself and
    // would announce on every call.
    if (value == _expHp) return;
    _expHp = value;
    RaiseDataChanged("ExpHp");
}
void PetModel::SetExpAttack(double value) {
    if (value == _expAttack) return;
    _expAttack = value;
    RaiseDataChanged("ExpAttack");
}
void PetModel::SetExpArmor(double value) {
    if (value == _expArmor) return;
    _expArmor = value;
    RaiseDataChanged("ExpArmor");
}
void PetModel::SetIsEvolution(bool value) {
    if (value == _isEvolution) return;
    _isEvolution = value;
    RaiseDataChanged("IsEvolution");
}

void PetModel::SetLevel(StatType statType, int level) {
    switch (statType) {
        case StatType::HP: SetLvHp(level); break;
        case StatType::Attack: SetLvAttack(level); break;
        case StatType::Armor: SetLvArmor(level); break;
        // Any other StatType leaves the pet unchanged and raises no event.
        default: break;
    }
}

void PetModel::SetExp(StatType statType, double exp) {
    switch (statType) {
        case StatType::HP: SetExpHp(exp); break;
        case StatType::Attack: SetExpAttack(exp); break;
        case StatType::Armor: SetExpArmor(exp); break;
        default: break;
    }
}

int PetModel::GetLevel(StatType statType) const {
    switch (statType) {
        case StatType::HP: return _lvHp;
        case StatType::Attack: return _lvAttack;
        case StatType::Armor: return _lvArmor;
        // A StatType outside the three reads as level 0, which is below the minimum of 1 that
        // loading enforces.
        default: return 0;
    }
}

double PetModel::GetExp(StatType statType) const {
    switch (statType) {
        case StatType::HP: return _expHp;
        case StatType::Attack: return _expAttack;
        case StatType::Armor: return _expArmor;
        default: return 0;
    }
}

void PetModel::OnAfterDeserialized() {
    // Takes the field by reference and repairs it in place; the name only serves the log.
    auto level = [this](int& lv, const char* name) {
        if (lv >= 1) return;
        engine::Log::Error("PetModel " + _petId + ": " + name + " " + std::to_string(lv) +
                           " in the record is below 1; the pet starts that stat at level 1");
        lv = 1;
    };
    auto exp = [this](double& value, const char* name) {
        // Infinity would pass the sign test alone, so isfinite is needed to reject it. 12.5 and 0
        // stay; -1, NaN and infinity become 0.
        if (std::isfinite(value) && value >= 0) return;
        engine::Log::Error("PetModel " + _petId + ": " + name + " in the record is not a non-negative number; "
                           "it starts at 0");
        value = 0;
    };
    level(_lvHp, "_lvHp");
    level(_lvAttack, "_lvAttack");
    level(_lvArmor, "_lvArmor");
    exp(_expHp, "_expHp");
    exp(_expAttack, "_expAttack");
    exp(_expArmor, "_expArmor");
}

namespace {

const char* LevelField(StatType statType) {
    switch (statType) {
        case StatType::HP: return "_lvHp";
        case StatType::Attack: return "_lvAttack";
        // Stands for Armor, since FitToTables passes only the three stats of its loop.
        default: return "_lvArmor";
    }
}

const char* ExpField(StatType statType) {
    switch (statType) {
        case StatType::HP: return "_expHp";
        case StatType::Attack: return "_expAttack";
        default: return "_expArmor";
    }
}

// Stream formatting keeps the log short: 12.5 prints as 12.5, where std::to_string would give
// 12.500000.
std::string Number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace

// Bounds levels only from above; the lower bound of 1 is the work of OnAfterDeserialized. Each
// stat is fitted on its own, so one without a usable table does not stop the others.
void PetModel::FitToTables(const ConfigManager& configs) {
    for (StatType statType : {StatType::HP, StatType::Attack, StatType::Armor}) {
        const ExpConfig* table = configs.GetStatTable(statType);
        const int top = table ? table->MaxLevel() : 0;
        // Without a table top is 0, so this skip also protects the table calls below; the stat
        // keeps its stored values.
        if (top < 1) continue;
        // Level and experience are worked on as local copies and written back together at the end
        // of the pass.
        int level = GetLevel(statType);
        double exp = GetExp(statType);
        if (level > top) {
            std::string message = "PetModel " + _petId + ": ";
            message.append(LevelField(statType)).append(" ").append(std::to_string(level));
            message.append(" is past the last row of ").append(table->FileName()).append("; it becomes ");
            message.append(std::to_string(top));
            engine::Log::Error(message);
            // Lowered before the row lookup, so the experience is then judged by the top level's
            // row and not by a level the table lacks.
            level = top;
        }
        // Below the top a feed never leaves as much as the row asks; at the top it is capped at exactly that.
        const ExpConfigItem* row = table->GetConfig(level);
        // Suppose the top is 5, level 3 asks 100 and level 5 asks 200. At level 3, 99 stays and
        // 100 is too much; at level 5, 200 stays and 201 is too much. A level without a row is
        // left as it is.
        const bool tooMuch = row && (level < top ? exp >= row->exp : exp > row->exp);
        if (tooMuch) {
            // Both parts of the result are taken over, because the fitted level may differ from
            // the one passed in.
            const StatProgress fitted = table->ApplyExp(level, exp);
            std::string message = "PetModel " + _petId + ": ";
            message.append(ExpField(statType)).append(" ").append(Number(exp));
            message.append(" is more than level ").append(std::to_string(level)).append(" holds; the pet keeps ");
            message.append(LevelField(statType)).append(" ").append(std::to_string(fitted.level));
            message.append(" with ").append(Number(fitted.exp));
            engine::Log::Error(message);
            level = fitted.level;
            exp = fitted.exp;
        }
        // Set directly: a record being fitted is not a change of the game's state to announce.
        switch (statType) {
            // Also reached when nothing needed repair; the same values are then written back.
            case StatType::HP: _lvHp = level; _expHp = exp; break;
            case StatType::Attack: _lvAttack = level; _expAttack = exp; break;
            default: _lvArmor = level; _expArmor = exp; break;
        }
    }
}

}  // namespace Zorvale
