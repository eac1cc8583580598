// The pet selected in the pet-choice popup ("None" until one is picked); also the model of each pet card.
#pragma once

#include <string>

#include "framework/mvc/Model.h"

namespace Zorvale {

class ZVGame;

class PetChooseModel : public KLOFramework::MVC::Model<ZVGame> {
public:
    inline static const KLOFramework::MVC::EventTypeBase dataChangedEvent{"PetChooseModel.dataChanged"};
    static inline const std::string NONE = "None";

    // The registered instance.
    PetChooseModel();
    // A pet card's model.
    explicit PetChooseModel(std::string petId);
    ~PetChooseModel() override;

    const std::string& PetId() const { return _petId; }
    void SetPetId(const std::string& value);

    void InitBaseData() override;

protected:
    // Nothing is saved: the record is always "{}", so every start begins with no selection.
    void DeclareSavedFields(KLOFramework::MVC::SavedFields&) override {}

private:
    std::string _petId = NONE;
};

}  // namespace Zorvale
