// The registry of models: makes each model class once, loads every model from the preference store at
// start and writes a model's record back when the game asks. Nothing is saved automatically; a SaveBatch
// makes the writes of one player action a single store transaction.
#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/mvc/ModelBase.h"

namespace KLOFramework::MVC {

class ModelManagerBase {
public:
    // The application and the store outlive the manager; the application makes it with itself. Every
    // registered model announces on app's bus (nothing when app is nullptr).
    ModelManagerBase(AppBase* app, engine::PreferenceStore& store) : app_(app), store_(&store) {}
    virtual ~ModelManagerBase() = default;
    ModelManagerBase(const ModelManagerBase&) = delete;
    ModelManagerBase& operator=(const ModelManagerBase&) = delete;

    // The first registered model whose class is exactly T, or nullptr.
    template <class T>
    T* GetModel() const {
        for (const auto& model : _modelList)
            if (typeid(*model) == typeid(T)) return static_cast<T*>(model.get());
        return nullptr;
    }

    // Stores the model's record under its key and saves the store at once, or, while a SaveBatch is
    // open, when the outermost batch ends. A record that cannot be written keeps the previous one. True
    // when the store saved (inside a batch: when the record is stored and waits for the batch).
    bool WriteModel(ModelBase& model);
    template <class T>
    bool WriteModel() {
        T* model = GetModel<T>();
        if (!model) {
            engine::Log::Error("Model " + FullClassName(typeid(T)) + " is not registered; nothing written");
            return false;
        }
        return WriteModel(*model);
    }
    // Every model in registration order, saved together in one store transaction.
    void WriteAll();

    // True while a SaveBatch is open on this registry.
    bool InBatch() const { return batchDepth_ > 0; }

    // Fills model from its stored record, repairing a damaged one (ModelBase::LoadRecord). False when
    // there is none (a missing key, or "{}" with or without blanks) and when the record is the empty text,
    // not JSON or not an object (logged). The original text of a damaged or unreadable record is first kept
    // under BackupKey, so the next write of the model cannot destroy the only copy; the backup is set on
    // the store, never saved here, and goes to disk with the next save.
    bool ReadModel(ModelBase& model);

    // "KLO_MVC_PETLISTMODEL.damaged.3": where the n-th damaged record of a key is kept.
    static std::string BackupKey(const std::string& key, int n);
    // "{}" with any blanks around or inside the braces: a model with nothing to save.
    static bool IsEmptyRecord(const std::string& text);

    // "KLO_MVC_" and the short class name in upper case, whatever the namespace.
    static std::string GetKey(const ModelBase& model);

    const std::vector<std::unique_ptr<ModelBase>>& models() const { return _modelList; }
    engine::PreferenceStore& store() const { return *store_; }

    // "Zorvale.PetListModel": the namespace-qualified name, with points.
    static std::string FullClassName(const std::type_info& type);

protected:
    // Makes and appends a T the first time, handing it the application and this registry; a second
    // registration of T logs "Model {0} is dupplicate" and hands back the first one.
    template <class T>
    T* RegisterModel(T*& model) {
        if (T* existing = GetModel<T>()) {
            engine::Log::Error("Model " + FullClassName(typeid(T)) + " is dupplicate");
            model = existing;
            return existing;
        }
        auto made = std::make_unique<T>();
        made->app_ = app_;
        made->registry_ = this;
        model = made.get();
        _modelList.push_back(std::move(made));
        return model;
    }
    template <class T>
    T* RegisterModel() {
        T* model = nullptr;
        return RegisterModel(model);
    }

    // Each model in registration order: its record, or else base data; the after-load hook runs once
    // for every model either way.
    void LoadData();

    template <class T>
    bool ReadModel() {
        T* model = GetModel<T>();
        return model ? ReadModel(*model) : false;
    }

    std::vector<std::unique_ptr<ModelBase>> _modelList;

private:
    friend class SaveBatch;
    // Sets text under the first free backup key of key, unless an earlier backup already holds it (a
    // damaged record read at every start until it is written again is kept once).
    void KeepDamaged(const std::string& key, const std::string& text);
    void BeginBatch() { ++batchDepth_; }
    bool EndBatch();

    AppBase* app_;
    engine::PreferenceStore* store_;
    int batchDepth_ = 0;
    bool batchWrote_ = false;  // a record was stored since the outermost batch began
};

}  // namespace KLOFramework::MVC
