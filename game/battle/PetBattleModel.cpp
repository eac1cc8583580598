// Battle numbers of a pet and their change announcements.
#include "game/battle/PetBattleModel.h"

#include "game/data/ZVConfig.h"

namespace Zorvale {

// Holds one pet's battle numbers and tells listeners about changes by property name. All setters
// go through Assign, which compares, stores and then raises the event. The setters apply no
// limits, so callers such as Pet::TakeDamage keep values in range.
PetBattleModel::PetBattleModel(int maxHp, int attack, int armor)
    : Model(dataChangedEvent), _maxHp(maxHp), _hp(maxHp), _attack(attack), _armor(armor) {}

float PetBattleModel::PercentPower() const {
    // The casts avoid integer division: 9 of 12 gives 0.75, and 13 gives about 1.08.
    return static_cast<float>(_power) / static_cast<float>(ZVConfig::CONST::MAX_POWER);
}

namespace {
template <class T, class Raise>
void Assign(T& field, T value, const char* name, Raise&& raise) {
    // An equal value ends here without an event; otherwise the field is written first, so a
    // listener that reads the model back gets the new value.
    if (field == value) return;
    field = value;
    raise(name);
}
}  // namespace

void PetBattleModel::SetMaxHp(int value) {
    Assign(_maxHp, value, "MaxHp", [this](const char* n) { RaiseDataChanged(n); });
}
void PetBattleModel::SetHp(int value) {
    Assign(_hp, value, "Hp", [this](const char* n) { RaiseDataChanged(n); });
}
void PetBattleModel::SetAttack(int value) {
    Assign(_attack, value, "Attack", [this](const char* n) { RaiseDataChanged(n); });
}
void PetBattleModel::SetArmor(int value) {
    Assign(_armor, value, "Armor", [this](const char* n) { RaiseDataChanged(n); });
}
void PetBattleModel::SetPower(int value) {
    Assign(_power, value, "Power", [this](const char* n) { RaiseDataChanged(n); });
}
void PetBattleModel::SetIsCanRollDice(bool value) {
    Assign(_isCanRollDice, value, "IsCanRollDice", [this](const char* n) { RaiseDataChanged(n); });
}
void PetBattleModel::SetIsReady(bool value) {
    Assign(_isReady, value, "IsReady", [this](const char* n) { RaiseDataChanged(n); });
}

}  // namespace Zorvale
