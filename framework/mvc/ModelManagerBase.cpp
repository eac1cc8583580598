// Loading never writes: an unreadable record stays in the store until the model is next written.
#include "framework/mvc/ModelManagerBase.h"

#include <cxxabi.h>

#include <cctype>
#include <cstdlib>

#include "framework/mvc/SaveBatch.h"

namespace KLOFramework::MVC {

std::string ModelManagerBase::FullClassName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string full = (status == 0 && demangled) ? std::string(demangled.get()) : std::string(type.name());
    std::string out;
    out.reserve(full.size());
    for (size_t i = 0; i < full.size(); ++i) {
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
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

bool ModelManagerBase::ReadModel(ModelBase& model) {
    std::string text = store_->GetString(GetKey(model), "");
    if (text.empty() || text == "{}") return false;
    return model.InitWithJsonData(text);
}

void ModelManagerBase::LoadData() {
    for (size_t i = 0; i < _modelList.size(); ++i) {
        ModelBase& model = *_modelList[i];
        if (ReadModel(model)) continue;
        model.InitBaseData();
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
    SaveBatch batch(*this);
    for (size_t i = 0; i < _modelList.size(); ++i) WriteModel(*_modelList[i]);
}

bool ModelManagerBase::EndBatch() {
    if (batchDepth_ <= 0) return true;
    if (--batchDepth_ > 0 || !batchWrote_) return true;
    batchWrote_ = false;
    return store_->Save();
}

}  // namespace KLOFramework::MVC
