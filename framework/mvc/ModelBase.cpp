// Records are nlohmann::ordered_json objects so members keep declaration order; dump() is compact.
#include "framework/mvc/ModelBase.h"

#include <exception>

#include "engine/core/Log.h"
#include "framework/ShortTypeName.h"
#include "framework/mvc/DataChangedEvent.h"

namespace KLOFramework::MVC {

void SavedFields::WriteModel(ModelBase& model, Json& out) {
    model.OnBeforeSerializing();
    model.WriteFields(out, *stack_);
}

void SavedFields::ReadModel(const Json& in, ModelBase& model) {
    model.ReadFields(in, *stack_);
    model.OnAfterDeserialized();
}

void ModelBase::WriteFields(SavedFields::Json& out, std::vector<const ModelBase*>& stack) {
    out = SavedFields::Json::object();
    stack.push_back(this);
    SavedFields fields(true, out, stack);
    try {
        DeclareSavedFields(fields);
    } catch (...) {
        stack.pop_back();
        throw;
    }
    stack.pop_back();
}

void ModelBase::ReadFields(const SavedFields::Json& in, std::vector<const ModelBase*>& stack) {
    // The reader never changes the record, only the fields.
    auto& record = const_cast<SavedFields::Json&>(in);
    SavedFields fields(false, record, stack);
    DeclareSavedFields(fields);
}

std::string ModelBase::ClassName() const { return ShortTypeNameOf(typeid(*this)); }

bool ModelBase::InitWithJsonData(const std::string& jsonData) {
    SavedFields::Json record;
    try {
        record = SavedFields::Json::parse(jsonData);
    } catch (const std::exception& e) {
        engine::Log::Error("Model " + ClassName() + ": the record is not valid JSON: " + e.what());
        return false;
    }
    if (!record.is_object()) {
        engine::Log::Error("Model " + ClassName() + ": the record is not a JSON object");
        return false;
    }
    std::vector<const ModelBase*> stack;
    // A read that fails half way puts back what the fields held before it.
    SavedFields::Json before;
    WriteFields(before, stack);
    try {
        ReadFields(record, stack);
    } catch (const std::exception& e) {
        engine::Log::Error("Model " + ClassName() + ": the record cannot be read: " + e.what());
        try {
            ReadFields(before, stack);
        } catch (const std::exception& restore) {
            engine::Log::Error("Model " + ClassName() + ": cannot restore its fields: " + restore.what());
        }
        return false;
    }
    OnAfterDeserialized();
    RaiseDataChanged("");
    return true;
}

std::string ModelBase::GetDataJson() {
    try {
        OnBeforeSerializing();
        SavedFields::Json record;
        std::vector<const ModelBase*> stack;
        WriteFields(record, stack);
        return record.dump();
    } catch (const std::exception& e) {
        engine::Log::Error("Model " + ClassName() + ": the record cannot be written: " + e.what());
        return "";
    }
}

void ModelBase::RaiseDataChanged(const std::string& nameProperty) {
    AppBase* application = GetApp();
    if (!application) return;
    application->eventManager.Dispatch(DataChangedEvent(_eventType, this, nameProperty));
}

}  // namespace KLOFramework::MVC
