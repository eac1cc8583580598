// Base of every persisted model: announces its changes on the bus and turns its saved fields into one
// compact JSON record and back.
#pragma once

#include <string>

#include "framework/mvc/AppBase.h"
#include "framework/mvc/EventTypeBase.h"
#include "framework/mvc/SavedFields.h"

namespace KLOFramework::MVC {

class ModelBase {
public:
    explicit ModelBase(EventTypeBase eventType) : _eventType(std::move(eventType)) {}
    virtual ~ModelBase() = default;
    ModelBase(const ModelBase&) = delete;
    ModelBase& operator=(const ModelBase&) = delete;

    const EventTypeBase& eventType() const { return _eventType; }

    virtual AppBase* GetApp() const = 0;
    AppBase* app() const { return GetApp(); }

    // Fills the saved fields named by the record, in place; the others keep their values. Then the
    // after-load hook, then one data-changed event named "". A record that is not a JSON object, or
    // holds a value of the wrong kind, is logged and leaves the model as it was: false, no hook, no event.
    virtual bool InitWithJsonData(const std::string& jsonData);
    // The before-save hook, then the compact record; a failure is logged and gives "".
    virtual std::string GetDataJson();
    // A fresh model's state, set directly without events.
    virtual void InitBaseData() {}
    virtual void OnAfterDeserialized() {}
    virtual void OnBeforeSerializing() {}

    // The class name without namespaces, as used in store keys and messages.
    std::string ClassName() const;

protected:
    // Dispatches DataChangedEvent(eventType, this, nameProperty) at once; nothing when no application runs.
    void RaiseDataChanged(const std::string& nameProperty);

    // Declares every saved field once, in record order: fields.Field("_name", _name).
    virtual void DeclareSavedFields(SavedFields& fields) = 0;

private:
    friend class SavedFields;
    void WriteFields(SavedFields::Json& out, std::vector<const ModelBase*>& stack);
    void ReadFields(const SavedFields::Json& in, std::vector<const ModelBase*>& stack);

    const EventTypeBase _eventType;
};

}  // namespace KLOFramework::MVC
