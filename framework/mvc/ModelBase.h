// Base of every persisted model: announces its changes on the bus and turns its saved fields into one
// compact JSON record and back.
#pragma once

#include <functional>
#include <string>

#include "framework/mvc/AppBase.h"
#include "framework/mvc/EventTypeBase.h"
#include "framework/mvc/SavedFields.h"

namespace KLOFramework::MVC {

class ModelManagerBase;

class ModelBase {
public:
    explicit ModelBase(EventTypeBase eventType) : _eventType(std::move(eventType)) {}
    virtual ~ModelBase() = default;
    ModelBase(const ModelBase&) = delete;
    ModelBase& operator=(const ModelBase&) = delete;

    const EventTypeBase& eventType() const { return _eventType; }

    virtual AppBase* GetApp() const = 0;
    AppBase* app() const { return GetApp(); }

    // The application whose bus this model announces on; nullptr stops its announcements. A registry
    // hands its own application to every model it registers and a list model hands its own to its
    // entries; a model made on its own announces nothing until it is given one. The application must
    // outlive the model or be taken back first.
    void SetApp(AppBase* app) { app_ = app; }
    // The registry that registered this model, or the one of the list model holding it; nullptr for a
    // model made on its own.
    ModelManagerBase* registry() const { return registry_; }

    // Fills the saved fields named by the record, in place; the others keep their values. Then the
    // after-load hook, then one data-changed event named "". A record that is not a JSON object, or
    // holds a value of the wrong kind, is logged and leaves the model as it was: false, no hook, no event.
    virtual bool InitWithJsonData(const std::string& jsonData);

    // How LoadRecord took a stored record.
    enum class RecordLoad {
        Loaded,      // every saved field was there and of its kind
        Repaired,    // a JSON object with values of the wrong kind: repaired, each value logged
        Unreadable,  // not JSON, or not an object: logged, the model is left as it was, no hook, no event
    };
    // Fills the model from a stored record, as the loader does at start. A sound record fills it as
    // InitWithJsonData does (a field it does not name keeps its value: records from before a field
    // existed load without a word). A damaged one, holding a value of the wrong kind, is repaired rather
    // than thrown away: the model takes its base data, then every value of the record that can be read;
    // a field of the wrong kind (or missing) keeps its base value, a list entry that cannot be read is
    // dropped (a bad field of an entry keeps what the entry's constructor gives), a whole real number is
    // read as the integer it is. Each repair is logged as an error naming recordName, the field's path
    // and the value found.
    // Then, for a sound or a repaired record, the after-load hook and one data-changed event named "".
    // beforeChange runs once, before the model changes, when the record is damaged or unreadable, so
    // the caller can keep the original text first.
    RecordLoad LoadRecord(const std::string& jsonData, const std::string& recordName,
                          const std::function<void()>& beforeChange = {});
    // The before-save hook, then the compact record; a failure is logged and gives "".
    virtual std::string GetDataJson();
    // A fresh model's state, set directly without events.
    virtual void InitBaseData() {}
    virtual void OnAfterDeserialized() {}
    virtual void OnBeforeSerializing() {}

    // The class name without namespaces, as used in store keys and messages.
    std::string ClassName() const;

protected:
    // Dispatches DataChangedEvent(eventType, this, nameProperty) at once on GetApp()'s bus; nothing when
    // there is no application.
    void RaiseDataChanged(const std::string& nameProperty);

    // What this model was handed, for Model<App> to type.
    AppBase* HandedApp() const { return app_; }

    // A list model hands an entry what it was handed itself, so the entry announces on the same bus and
    // reaches the same registry.
    void Adopt(ModelBase& entry) const {
        entry.app_ = app_;
        entry.registry_ = registry_;
    }
    // Entries can outlive their list (a pet or a view still holds one); once the list is gone they must not
    // reach its application. An entry handed to someone else since is left alone.
    void Release(ModelBase& entry) const {
        if (entry.app_ != app_ || entry.registry_ != registry_) return;
        entry.app_ = nullptr;
        entry.registry_ = nullptr;
    }
    template <class Entries>
    void ReleaseAll(const Entries& entries) const {
        for (const auto& entry : entries)
            if (entry) Release(*entry);
    }

    // Declares every saved field once, in record order: fields.Field("_name", _name).
    virtual void DeclareSavedFields(SavedFields& fields) = 0;

private:
    friend class SavedFields;
    friend class ModelManagerBase;
    void WriteFields(SavedFields::Json& out, SavedFields::Context& ctx);
    void ReadFields(const SavedFields::Json& in, SavedFields::Context& ctx);

    const EventTypeBase _eventType;
    AppBase* app_ = nullptr;
    ModelManagerBase* registry_ = nullptr;
};

}  // namespace KLOFramework::MVC
