// The base of a table: loads its CSV asset once into items kept in file order and by id.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "framework/config/ConfigColumns.h"
#include "framework/config/CsvConfigReader.h"
#include "framework/config/IConfigItem.h"
#include "framework/config/IConfigs.h"

namespace KLOFramework::Config {

template <class ConfigItem>
class Configs : public IConfigs {
    static_assert(std::is_base_of_v<IConfigItem, ConfigItem>, "a table's items implement IConfigItem");
    static_assert(std::is_default_constructible_v<ConfigItem>, "a table makes its items without arguments");

public:
    static constexpr const char* ResourceFolder = "Game/Configs/";

    // The asset name, e.g. "Export_Food".
    virtual std::string FileName() const = 0;

    std::string ResourcePath() const { return ResourceFolder + FileName(); }

    // Reads the asset. A missing asset or a broken row is logged; the rows read before a broken one stay.
    void Load() override {
        itemList.clear();
        itemDic.clear();
        const std::string path = ResourcePath();
        std::optional<std::string> text = engine::Resources::LoadText(path);
        if (!text) {
            engine::Log::Error("Config file missing: '" + path + "'!");
            return;
        }
        CsvConfigReader reader(*text, FileName());
        if (!reader.Error().empty()) {
            ReportFailure(reader, "cannot read '" + path + "': " + reader.Error());
            return;
        }
        bool widthChecked = false;
        while (reader.HasNext()) {
            const int64_t before = reader.ReadCount();
            ConfigItem item;
            item.OnReadImpl(reader);
            const int64_t reads = reader.ReadCount() - before;
            if (reader.Failed()) {
                ReportFailure(reader, "there is no row to read", true);
                return;
            }
            if (reads == 0) {
                // The cursor would never move again.
                ReportFailure(reader, "a row read no cells");
                return;
            }
            if (!widthChecked && reads != reader.fieldCount()) {
                engine::Log::Error("Config " + FileName() + " has " + std::to_string(reader.fieldCount()) +
                                   " columns but a row reads " + std::to_string(reads) + " cells");
            }
            widthChecked = true;
            itemList.push_back(std::move(item));
            const std::string id = itemList.back().GetId();
            if (!itemDic.emplace(id, itemList.size() - 1).second) {
                ReportFailure(reader, "the id '" + id + "' is already taken");
                return;
            }
        }
    }

    // The item with that id, or nullptr.
    const ConfigItem* GetConfig(const std::string& configId) const {
        auto it = itemDic.find(configId);
        return it == itemDic.end() ? nullptr : &itemList[it->second];
    }

    // The item at that position of the file order; outside the list an error is logged and nullptr returned.
    const ConfigItem* GetConfigAt(int index) const {
        if (index < 0 || static_cast<size_t>(index) >= itemList.size()) {
            engine::Log::Error("Config " + FileName() + " has no item at index " + std::to_string(index) +
                               " (it has " + std::to_string(itemList.size()) + ")");
            return nullptr;
        }
        return &itemList[static_cast<size_t>(index)];
    }

    const std::vector<ConfigItem>& ItemList() const { return itemList; }
    int Count() const { return static_cast<int>(itemList.size()); }

protected:
    // Items in file order; an item whose id was taken already stays here but not in itemDic.
    std::vector<ConfigItem> itemList;
    // Position in itemList by GetId().
    std::unordered_map<std::string, size_t> itemDic;

private:
    // A failed read names the column it was reading; other failures happen between rows.
    void ReportFailure(const CsvConfigReader& reader, const std::string& what, bool duringRead = false) const {
        engine::Log::Error("Csv reader error! '" + FileName() + "' col:" + std::to_string(reader.currentIdPosition()) +
                           " row" + std::to_string(reader.currentFieldPosition()));
        std::string detail = "Config " + FileName() + ": " + what;
        if constexpr (HasConfigColumns<ConfigItem>) {
            std::string_view column = duringRead ? ConfigItem::Columns().Name(reader.currentFieldPosition()) : "";
            if (!column.empty()) detail += " (at column '" + std::string(column) + "')";
        }
        engine::Log::Error(detail);
    }
};

}  // namespace KLOFramework::Config
