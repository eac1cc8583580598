// One pet of the player (or a stage's enemy): its three stat levels and the experience towards each next level.
#pragma once

#include <string>

#include "framework/mvc/Model.h"
#include "game/data/StatType.h"

namespace Zorvale {

class ConfigManager;
class ZVGame;

class PetModel : public KLOFramework::MVC::Model<ZVGame> {
public:
    // One event type shared by every pet.
    inline static const KLOFramework::MVC::EventTypeBase dataChangedEvent{"PetModel.dataChanged"};

    // For records: every field stays zero until the record fills it.
    PetModel();
    // A new pet of the player: all levels 1, no experience.
    PetModel(std::string petId, int slotId);
    // A pet with given levels in slot 0 (a stage's enemy; never stored).
    PetModel(std::string petId, int lvHp, int lvAttack, int lvArmor);
    ~PetModel() override;

    const std::string& PetId() const { return _petId; }
    int SlotId() const { return _slotId; }
    int LvHp() const { return _lvHp; }
    int LvAttack() const { return _lvAttack; }
    int LvArmor() const { return _lvArmor; }
    double ExpHp() const { return _expHp; }
    double ExpAttack() const { return _expAttack; }
    double ExpArmor() const { return _expArmor; }
    bool IsEvolution() const { return _isEvolution; }

    // Each setter stores and announces a value only when it differs from the current one.
    void SetPetId(const std::string& value);
    void SetSlotId(int value);
    void SetLvHp(int value);
    void SetLvAttack(int value);
    void SetLvArmor(int value);
    void SetExpHp(double value);
    void SetExpAttack(double value);
    void SetExpArmor(double value);
    void SetIsEvolution(bool value);

    // HP, Attack and Armor map onto their own level or experience; any other stat type does nothing
    // (setters) or gives 0 (getters).
    void SetLevel(StatType statType, int level);
    void SetExp(StatType statType, double exp);
    int GetLevel(StatType statType) const;
    double GetExp(StatType statType) const;

    // A record may name levels below 1 or experience that is negative or not a number; those are
    // logged and put back to a playable value.
    void OnAfterDeserialized() override;
    // Puts a loaded pet within the stat tables, logging each change: a level past a table's last row
    // becomes that row's level, and experience the pet's level cannot hold pays the level-ups it covers,
    // as the next feed would, up to the last row, where it is capped at that row's exp. A stat whose table
    // has no rows is left alone.
    void FitToTables(const ConfigManager& configs);

protected:
    void DeclareSavedFields(KLOFramework::MVC::SavedFields& fields) override;

private:
    std::string _petId;
    int _slotId = 0;
    int _lvHp = 0;
    int _lvAttack = 0;
    int _lvArmor = 0;
    double _expHp = 0;
    double _expAttack = 0;
    double _expArmor = 0;
    // Only while the evolution show of this pet runs; never saved.
    bool _isEvolution = false;
};

}  // namespace Zorvale
