// Test helper: small models in the shape of the game's (a currency model, a pet list with nested pets).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "framework/mvc/Model.h"
#include "tests/framework/mvc/TestApp.h"

namespace mvctest {

using KLOFramework::MVC::EventTypeBase;
using KLOFramework::MVC::Model;
using KLOFramework::MVC::SavedFields;

// Counts its hooks so tests can see what the loader did.
struct HookCounts {
    int baseData = 0;
    int afterLoad = 0;
    int beforeSave = 0;
};

// Two kinds of state sit side by side here: _foodCreate is declared for saving, while hooks and
// notSaved are left out of DeclareSavedFields and so stay outside the saved data.
class CurrencyModel : public Model<TestApp> {
public:
    inline static const EventTypeBase dataChangedEvent{"CurrencyModel.dataChanged"};
    CurrencyModel() : Model(dataChangedEvent) {}

    int FoodCreate() const { return _foodCreate; }
    // Setting the present value raises nothing. The new value is stored before the event, so a
    // listener that reads FoodCreate() sees it: from 20, a call with 20 returns early, and a call
    // with 25 stores 25 and then raises.
    void SetFoodCreate(int value) {
        if (value == _foodCreate) return;
        _foodCreate = value;
        RaiseDataChanged("FoodCreate");
    }

    HookCounts hooks;
    int notSaved = 5;

    // Writes the field directly, not through SetFoodCreate, so no change event is raised here. 20
    // differs from the member's initial 0, which lets a test tell base data from an untouched
    // model.
    void InitBaseData() override {
        ++hooks.baseData;
        _foodCreate = 20;
    }
    void OnAfterDeserialized() override { ++hooks.afterLoad; }
    void OnBeforeSerializing() override { ++hooks.beforeSave; }

protected:
    void DeclareSavedFields(SavedFields& fields) override { fields.Field("_foodCreate", _foodCreate); }

private:
    int _foodCreate = 0;
};

enum class PetKind { Slime = 0, Dragon = 1 };

class PetModel : public Model<TestApp> {
public:
    inline static const EventTypeBase dataChangedEvent{"PetModel.dataChanged"};
    PetModel() : Model(dataChangedEvent) {}

    std::string _petId;
    int _lvHp = 1;
    float _exp = 0.f;
    PetKind _kind = PetKind::Slime;
    int afterLoads = 0;
    int beforeSaves = 0;

    void OnAfterDeserialized() override { ++afterLoads; }
    void OnBeforeSerializing() override { ++beforeSaves; }

protected:
    // The four fields cover a string, an int, a float and an enum; the two counters are not
    // declared.
    void DeclareSavedFields(SavedFields& fields) override {
        fields.Field("_petId", _petId);
        fields.Field("_lvHp", _lvHp);
        fields.Field("_exp", _exp);
        fields.Field("_kind", _kind);
    }
};

class PetListModel : public Model<TestApp> {
public:
    inline static const EventTypeBase dataChangedEvent{"PetListModel.dataChanged"};
    PetListModel() : Model(dataChangedEvent) {}

    // The list owns its pets through pointers, so a PetModel keeps its address when the vector
    // grows.
    std::vector<std::unique_ptr<PetModel>> _pets;
    std::string _currentPetId;
    bool _sound = true;
    double _rate = 0.5;
    engine::DateTime _lastDaily = engine::DateTime::MinValue();
    std::vector<int> _wins;
    long long _big = 0;

    // Sees the models registered before it, for the load-order test.
    std::function<void()> onAfterLoad;
    // The callback is optional, and calling an empty std::function would throw, hence the check.
    void OnAfterDeserialized() override {
        if (onAfterLoad) onAfterLoad();
    }

protected:
    void DeclareSavedFields(SavedFields& fields) override {
        fields.Field("_currentPetId", _currentPetId);
        fields.Field("_pets", _pets);
        fields.Field("_sound", _sound);
        fields.Field("_rate", _rate);
        fields.Field("_lastDaily", _lastDaily);
        fields.Field("_wins", _wins);
        fields.Field("_big", _big);
    }
};

}  // namespace mvctest
