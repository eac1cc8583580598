// The player's pets and the slot of the current one; stored as one record with the pets nested in it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/mvc/Model.h"
#include "game/models/PetModel.h"

namespace Zorvale {

class ZVGame;

class PetListModel : public KLOFramework::MVC::Model<ZVGame> {
public:
    inline static const KLOFramework::MVC::EventTypeBase dataChangedEvent{"PetListModel.dataChanged"};

    PetListModel();
    ~PetListModel() override;

    // The working list, in the order the pets were added.
    const std::vector<std::shared_ptr<PetModel>>& PetList() const { return petList_; }

    int CurrentSlotId() const { return _currentSlotId; }
    void SetCurrentSlotId(int value);
    // GetPet(CurrentSlotId()); nullptr for a player without a pet.
    PetModel* CurrentPet() const { return GetPet(_currentSlotId); }

    // The first pet in that slot, or with exactly that id; nullptr when none.
    PetModel* GetPet(int slotId) const;
    PetModel* GetPet(const std::string& petId) const;

    // Appends the pet, announces "AddPet" and writes this model's record at once.
    void AddPet(std::shared_ptr<PetModel> pet);

    void InitBaseData() override;
    void OnBeforeSerializing() override;
    // The stored pets in order, repaired so that the player keeps every pet that can be played, each
    // repair logged: a second pet in a slot is dropped, levels and experience are fitted to the stat
    // tables, a pet id the evolution table does not know becomes a known one (levels kept), and a current
    // slot without a pet becomes the first pet's slot.
    void OnAfterDeserialized() override;

protected:
    void DeclareSavedFields(KLOFramework::MVC::SavedFields& fields) override;

private:
    // The image of PetList for records only.
    std::vector<std::shared_ptr<PetModel>> _models;
    int _currentSlotId = 0;
    std::vector<std::shared_ptr<PetModel>> petList_;
};

}  // namespace Zorvale
