// One pet's numbers in one battle: hit points, attack, armor, power and the two round flags.
// Made fresh by every Pet::Init; never registered with the model manager and never saved.
#pragma once

#include "framework/mvc/Model.h"
#include "game/shell/ZVGame.h"

namespace Zorvale {

class PetBattleModel : public KLOFramework::MVC::Model<ZVGame> {
public:
    inline static const KLOFramework::MVC::EventTypeBase dataChangedEvent{"PetBattleModel.dataChanged"};

    // Hp starts full; power 0 and both flags off.
    PetBattleModel(int maxHp, int attack, int armor);

    int MaxHp() const { return _maxHp; }
    int Hp() const { return _hp; }
    int Attack() const { return _attack; }
    int Armor() const { return _armor; }
    int Power() const { return _power; }
    bool IsCanRollDice() const { return _isCanRollDice; }
    bool IsReady() const { return _isReady; }
    // Power against the full power of 12, unclamped (an overshoot reads above 1 for a moment).
    float PercentPower() const;

    // Each setter announces its property's name only when the value changes.
    void SetMaxHp(int value);
    void SetHp(int value);
    void SetAttack(int value);
    void SetArmor(int value);
    void SetPower(int value);
    void SetIsCanRollDice(bool value);
    void SetIsReady(bool value);

protected:
    void DeclareSavedFields(KLOFramework::MVC::SavedFields&) override {}

private:
    int _maxHp;
    int _hp;
    int _attack;
    int _armor;
    int _power = 0;
    bool _isCanRollDice = false;
    bool _isReady = false;
};

}  // namespace Zorvale
