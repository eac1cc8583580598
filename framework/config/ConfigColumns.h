// A row type's columns declared once, in file order: each entry names the column and says how its
// cell is stored. The same table reads a row and names the column when a table is reported broken.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/config/IConfigReader.h"

namespace KLOFramework::Config {

template <class Item>
class ConfigColumns {
public:
    using ReadFn = std::function<void(Item&, IConfigReader&)>;

    struct Column {
        std::string name;
        ReadFn read;
    };

    ConfigColumns(std::initializer_list<Column> columns) : columns_(columns) {}

    // A member read with the reader call that matches its type (int, int64, float, double, text,
    // or an array of one of those).
    template <class Member>
    static Column Field(std::string name, Member Item::*member) {
        return {std::move(name), [member](Item& item, IConfigReader& reader) { item.*member = ReadAs<Member>(reader); }};
    }

    // A column whose cell needs converting (an enum by name, a derived value): read, then set.
    static Column Custom(std::string name, ReadFn read) { return {std::move(name), std::move(read)}; }

    void Read(Item& item, IConfigReader& reader) const {
        for (const Column& c : columns_) c.read(item, reader);
    }

    int Count() const { return static_cast<int>(columns_.size()); }
    // The column's name, or "" past the last column.
    std::string_view Name(int index) const {
        return index >= 0 && index < Count() ? std::string_view(columns_[static_cast<size_t>(index)].name)
                                             : std::string_view();
    }

private:
    template <class T>
    static T ReadAs(IConfigReader& reader) {
        if constexpr (std::is_same_v<T, int32_t>) return reader.ReadInt();
        else if constexpr (std::is_same_v<T, int64_t>) return reader.ReadLong();
        else if constexpr (std::is_same_v<T, float>) return reader.ReadFloat();
        else if constexpr (std::is_same_v<T, double>) return reader.ReadDouble();
        else if constexpr (std::is_same_v<T, std::string>) return reader.ReadString();
        else if constexpr (std::is_same_v<T, std::vector<int32_t>>) return reader.ReadIntArr();
        else if constexpr (std::is_same_v<T, std::vector<int64_t>>) return reader.ReadLongArr();
        else if constexpr (std::is_same_v<T, std::vector<float>>) return reader.ReadFloatArr();
        else if constexpr (std::is_same_v<T, std::vector<double>>) return reader.ReadDoubleArr();
        else if constexpr (std::is_same_v<T, std::vector<std::string>>) return reader.ReadStringArr();
        else static_assert(sizeof(T) == 0, "no cell read for this member type; use Custom");
    }

    std::vector<Column> columns_;
};

// A row type that declares its columns this way exposes them as `static const ConfigColumns<T>& Columns()`.
template <class Item>
concept HasConfigColumns = requires {
    { Item::Columns() } -> std::convertible_to<const ConfigColumns<Item>&>;
};

}  // namespace KLOFramework::Config
