// Loading never saves: a damaged record stays under its key until the model is next written, and its
// original text waits in the store under a backup key to be saved with (or before) that write.
#include "framework/mvc/ModelManagerBase.h"

#include <cxxabi.h>

#include <cctype>
#include <cstdlib>

#include "framework/mvc/SaveBatch.h"

namespace KLOFramework::MVC {

std::string ModelManagerBase::FullClassName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so the pointer must release it with free,
    // not delete. If demangling fails, the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string full = (status == 0 && demangled) ? std::string(demangled.get()) : std::string(type.name());
    std::string out;
    out.reserve(full.size());
    for (size_t i = 0; i < full.size(); ++i) {
        // Skips the second colon, so "A::B" becomes "A.B"; a lone colon is copied as it is.
        if (full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += full[i];
        }
    }
    return out;
}

std::string ModelManagerBase::GetKey(const ModelBase& model) {
    std::string key = "KLO_MVC_" + model.ClassName();
    // toupper is undefined for negative values, hence the cast to unsigned char first.
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

std::string ModelManagerBase::BackupKey(const std::string& key, int n) {
    std::string backup = key;
    backup.append(".damaged.").append(std::to_string(n));
    return backup;
}

bool ModelManagerBase::IsEmptyRecord(const std::string& text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && blank(text[i])) ++i;
    };
    skip();
    if (i == text.size() || text[i] != '{') return false;
    ++i;
    skip();
    if (i == text.size() || text[i] != '}') return false;
    ++i;
    skip();
    // Anything after the closing brace makes this false: "{ } x" stops at the x. An empty text
    // fails at the first brace check.
    return i == text.size();
}

void ModelManagerBase::KeepDamaged(const std::string& key, const std::string& text) {
    // Stops at the first free number or at an identical text. If backup 1 holds another text and 2
    // is free, the text goes to 2; reading the same record again then stops at 2.
    for (int n = 1;; ++n) {
        const std::string backup = BackupKey(key, n);
        if (!store_->HasKey(backup)) {
            store_->SetString(backup, text);
            engine::Log::Warning(key + ": the original record is kept under " + backup);
            return;
        }
        if (store_->GetString(backup) == text) {
            engine::Log::Warning(key + ": the original record is already kept under " + backup);
            return;
        }
    }
}

bool ModelManagerBase::ReadModel(ModelBase& model) {
    const std::string key = GetKey(model);
    if (!store_->HasKey(key)) return false;
    const std::string text = store_->GetString(key, "");
    // Must come before LoadRecord, which would accept "{}" as a sound record and so keep LoadData
    // from setting the base data.
    if (IsEmptyRecord(text)) return false;
    if (text.empty()) {
        engine::Log::Error(key + ": the record is empty; model " + model.ClassName() + " starts from its base data");
        KeepDamaged(key, text);
        return false;
    }
    const ModelBase::RecordLoad loaded = model.LoadRecord(text, key, [&] { KeepDamaged(key, text); });
    // A repaired record counts as loaded; returning false would make LoadData overwrite the
    // rescued values with base data.
    return loaded != ModelBase::RecordLoad::Unreadable;
}

void ModelManagerBase::LoadData() {
    for (size_t i = 0; i < _modelList.size(); ++i) {
        ModelBase& model = *_modelList[i];
        if (ReadModel(model)) continue;
        model.InitBaseData();
        // LoadRecord runs this hook itself for a record it takes, so it is called here only on the
        // base-data path.
        model.OnAfterDeserialized();
    }
}

bool ModelManagerBase::WriteModel(ModelBase& model) {
    std::string text = model.GetDataJson();
    std::string key = GetKey(model);
    if (text.empty()) {
        engine::Log::Error("Model " + model.ClassName() + " was not written; " + key + " keeps its previous record");
        return false;
    }
    store_->SetString(key, text);
    if (batchDepth_ > 0) {
        batchWrote_ = true;
        return true;
    }
    return store_->Save();
}

void ModelManagerBase::WriteAll() {
    // Inside an enclosing batch this one only lowers the depth, and the outer batch saves.
    SaveBatch batch(*this);
    for (size_t i = 0; i < _modelList.size(); ++i) WriteModel(*_modelList[i]);
}

bool ModelManagerBase::EndBatch() {
    if (batchDepth_ <= 0) return true;
    // The depth drops before the flag is tested. With two nested batches, the inner end goes from
    // 2 to 1 and leaves the flag set; the outer reaches 0 and saves once.
    if (--batchDepth_ > 0 || !batchWrote_) return true;
    batchWrote_ = false;
    return store_->Save();
}

}  // namespace KLOFramework::MVC
