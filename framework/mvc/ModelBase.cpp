// Records are nlohmann::ordered_json objects so members keep declaration order; dump() is compact.
#include "framework/mvc/ModelBase.h"

#include <exception>

#include "engine/core/Log.h"
#include "framework/ShortTypeName.h"
#include "framework/mvc/DataChangedEvent.h"

namespace KLOFramework::MVC {

void SavedFields::WriteModel(ModelBase& model, Json& out) {
    model.OnBeforeSerializing();
    model.WriteFields(out, *ctx_);
}

void SavedFields::ReadModel(const Json& in, ModelBase& model) {
    model.ReadFields(in, *ctx_);
    if (ctx_->mode != Mode::Check) model.OnAfterDeserialized();
}

void ModelBase::WriteFields(SavedFields::Json& out, SavedFields::Context& ctx) {
    out = SavedFields::Json::object();
    ctx.stack.push_back(this);
    SavedFields fields(ctx, out);
    try {
        DeclareSavedFields(fields);
    } catch (...) {
        ctx.stack.pop_back();
        throw;
    }
    ctx.stack.pop_back();
}

void ModelBase::ReadFields(const SavedFields::Json& in, SavedFields::Context& ctx) {
    // The reader never changes the record, only the fields.
    auto& record = const_cast<SavedFields::Json&>(in);
    SavedFields fields(ctx, record);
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
    // A read that fails half way puts back what the fields held before it.
    SavedFields::Json before;
    SavedFields::Context save(SavedFields::Mode::Write);
    WriteFields(before, save);
    try {
        SavedFields::Context read(SavedFields::Mode::Read);
        ReadFields(record, read);
    } catch (const std::exception& e) {
        engine::Log::Error("Model " + ClassName() + ": the record cannot be read: " + e.what());
        try {
            SavedFields::Context restore(SavedFields::Mode::Read);
            ReadFields(before, restore);
        } catch (const std::exception& restore) {
            engine::Log::Error("Model " + ClassName() + ": cannot restore its fields: " + restore.what());
        }
        return false;
    }
    OnAfterDeserialized();
    RaiseDataChanged("");
    return true;
}

ModelBase::RecordLoad ModelBase::LoadRecord(const std::string& jsonData, const std::string& recordName,
                                             const std::function<void()>& beforeChange) {
    auto unreadable = [&](const std::string& why) {
        engine::Log::Error(recordName + ": " + why + "; model " + ClassName() + " starts from its base data");
        if (beforeChange) beforeChange();
        return RecordLoad::Unreadable;
    };
    SavedFields::Json record;
    try {
        record = SavedFields::Json::parse(jsonData);
    } catch (const std::exception& e) {
        return unreadable(std::string("the record is not valid JSON (") + e.what() + ")");
    }
    if (!record.is_object()) return unreadable("the record is not a JSON object");

    // A dry run first: a sound record must not cost the model its state before the fill (the base data
    // runs only for a damaged one).
    SavedFields::Context check(SavedFields::Mode::Check);
    try {
        ReadFields(record, check);
    } catch (const std::exception& e) {
        return unreadable(std::string("the record cannot be read (") + e.what() + ")");
    }
    bool damaged = !check.repairs.empty();
    if (damaged) {
        if (beforeChange) beforeChange();
        InitBaseData();
    }
    SavedFields::Context fill(SavedFields::Mode::Repair);
    for (;;) {
        try {
            ReadFields(record, fill);
        } catch (const std::exception& e) {
            // Only a model's own code can throw here; the loader gives the model its base data.
            if (!damaged && beforeChange) beforeChange();
            engine::Log::Error(recordName + ": the record cannot be read (" + e.what() + "); model " + ClassName() +
                               " starts from its base data");
            return RecordLoad::Unreadable;
        }
        if (damaged || fill.repairs.empty()) break;
        // The dry run missed what the fill found (a model whose fields differ between the two): fill
        // again over the base data, so damaged values still take base values.
        damaged = true;
        if (beforeChange) beforeChange();
        InitBaseData();
        fill.repairs.clear();
    }
    for (const SavedFields::Repair& repair : fill.repairs) {
        std::string message = recordName;
        message.append(": ").append(repair.path);
        if (!repair.found.empty()) message.append(" = ").append(repair.found);
        message.append(": ").append(repair.action);
        engine::Log::Error(message);
    }
    OnAfterDeserialized();
    RaiseDataChanged("");
    return damaged ? RecordLoad::Repaired : RecordLoad::Loaded;
}

std::string ModelBase::GetDataJson() {
    try {
        OnBeforeSerializing();
        SavedFields::Json record;
        SavedFields::Context ctx(SavedFields::Mode::Write);
        WriteFields(record, ctx);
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
