// Cost of writing one model: the record text plus a store save, as after every feed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <memory>
#include <string>
#include <vector>

#include "engine/storage/PreferenceStore.h"
#include "framework/mvc/AppBase.h"
#include "framework/mvc/ModelManagerBase.h"

namespace benchmvc {

using KLOFramework::MVC::AppBase;
using KLOFramework::MVC::EventTypeBase;
using KLOFramework::MVC::ModelBase;
using KLOFramework::MVC::SavedFields;

// Two small models, a list and the pet records inside it, stand in a model manager that writes the
// list to a preference store. Each model names its saved fields in DeclareSavedFields, and the
// list includes its pets among them, so one WriteModel call covers both levels. The first
// benchmark writes to a store in memory and the second to one on disk, which separates the cost of
// the text from that of the disk.
class PetModel : public ModelBase {
public:
    PetModel() : ModelBase(EventTypeBase("PetModel.dataChanged")) {}
    AppBase* GetApp() const override { return nullptr; }
    std::string _petId = "Pet1";
    int _lvHp = 12, _lvAttack = 9, _lvArmor = 7;
    double _expHp = 1234.5, _expAttack = 88.25, _expArmor = 3.0;

protected:
    void DeclareSavedFields(SavedFields& f) override {
        f.Field("_petId", _petId);
        f.Field("_lvHp", _lvHp);
        f.Field("_lvAttack", _lvAttack);
        f.Field("_lvArmor", _lvArmor);
        f.Field("_expHp", _expHp);
        f.Field("_expAttack", _expAttack);
        f.Field("_expArmor", _expArmor);
    }
};

// Owns its pets through unique_ptr, so a pet lives as long as its place in the list.
class PetListModel : public ModelBase {
public:
    PetListModel() : ModelBase(EventTypeBase("PetListModel.dataChanged")) {}
    AppBase* GetApp() const override { return nullptr; }
    std::string _currentPetId = "Pet1";
    std::vector<std::unique_ptr<PetModel>> _pets;

protected:
    void DeclareSavedFields(SavedFields& f) override {
        f.Field("_currentPetId", _currentPetId);
        f.Field("_pets", _pets);
    }
};

class Models : public KLOFramework::MVC::ModelManagerBase {
public:
    using ModelManagerBase::ModelManagerBase;
    // Registration runs while a Models object is being constructed, after its base class, so pets
    // can be used as soon as the constructor returns.
    PetListModel* pets = RegisterModel<PetListModel>();
};

// The pet is never changed between iterations, so each pass writes the same values.
void BM_WriteModelPetListOnePet(benchmark::State& state) {
    auto store = engine::PreferenceStore::InMemory();
    Models models(nullptr, *store);
    models.pets->_pets.push_back(std::make_unique<PetModel>());
    for (auto _ : state) benchmark::DoNotOptimize(models.WriteModel<PetListModel>());
}
BENCHMARK(BM_WriteModelPetListOnePet);

// The same write with the store on disk, as the game runs it: JSON, then one saved transaction.
void BM_WriteModelPetListOnePetOnDisk(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "zorvale-bench-writemodel").string();
    // The folder name is fixed, so anything left by an earlier run is removed first and the store
    // starts empty.
    std::filesystem::remove_all(dir);
    auto opened = engine::PreferenceStore::Open(dir);
    if (!opened.store) {
        state.SkipWithError("store did not open");
        return;
    }
    Models models(nullptr, *opened.store);
    models.pets->_pets.push_back(std::make_unique<PetModel>());
    // Incremented before use, so the levels written are 2, 3, 4 and so on, and no two passes in a
    // row write the same record.
    int level = 1;
    for (auto _ : state) {
        models.pets->_pets[0]->_lvHp = ++level;  // a changed record, so the save has work to do
        benchmark::DoNotOptimize(models.WriteModel<PetListModel>());
    }
    // The store is released before its folder is deleted.
    opened.store.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WriteModelPetListOnePetOnDisk)->Unit(benchmark::kMicrosecond);

}  // namespace benchmvc
