// The registry of tables: each table class is registered once and loaded in registration order.
#pragma once

#include <memory>
#include <typeinfo>
#include <vector>

#include "framework/config/IConfigs.h"

namespace KLOFramework::Config {

class ConfigManagerBase {
public:
    virtual ~ConfigManagerBase() = default;

    // The first registered table whose class is exactly T, or nullptr.
    template <class T>
    T* GetConfig() const {
        for (const auto& c : configList_) {
            const IConfigs& table = *c;
            if (typeid(table) == typeid(T)) return dynamic_cast<T*>(c.get());
        }
        return nullptr;
    }

protected:
    // The table of class T, made and appended on first registration; config is set to it as well.
    template <class T>
    T& Register(T*& config) {
        config = GetConfig<T>();
        if (config == nullptr) {
            auto made = std::make_unique<T>();
            config = made.get();
            configList_.push_back(std::move(made));
        }
        return *config;
    }

    template <class T>
    T& Register() {
        T* config = nullptr;
        return Register(config);
    }

    void LoadConfigs() {
        for (const auto& c : configList_) c->Load();
    }

    int ConfigCount() const { return static_cast<int>(configList_.size()); }

private:
    std::vector<std::unique_ptr<IConfigs>> configList_;
};

}  // namespace KLOFramework::Config
