// The one list of a model's saved fields, serving both writing and reading:
//   void DeclareSavedFields(SavedFields& fields) override { fields.Field("_foodCreate", _foodCreate); }
// Writing puts each field under its own name, in declaration order; reading fills the fields the record
// names and leaves the others as they are. A value of the wrong kind fails the read with a message
// naming the field.
#pragma once

#include <algorithm>
#include <charconv>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/DateTime.h"

namespace KLOFramework::MVC {

class ModelBase;

class SavedFields {
public:
    using Json = nlohmann::ordered_json;

    bool IsWriting() const { return writing_; }

    template <class T>
    void Field(std::string_view name, T& value) {
        if (writing_) {
            if (LeadsBack(value)) return;  // a reference loop: the member is left out
            Json element;
            ToJson(value, element);
            (*json_)[std::string(name)] = std::move(element);
        } else {
            auto it = json_->find(name);
            if (it == json_->end()) return;
            try {
                FromJson(*it, value);
            } catch (const std::exception& e) {
                throw std::runtime_error("field '" + std::string(name) + "': " + e.what());
            }
        }
    }

private:
    friend class ModelBase;
    SavedFields(bool writing, Json& json, std::vector<const ModelBase*>& writingStack)
        : writing_(writing), json_(&json), stack_(&writingStack) {}

    template <class T>
    static constexpr bool IsModel = std::is_base_of_v<ModelBase, T>;
    template <class T>
    struct PointerTraits : std::false_type {};
    template <class T>
    struct PointerTraits<std::unique_ptr<T>> : std::true_type {
        using Element = T;
        static std::unique_ptr<T> Make() { return std::make_unique<T>(); }
    };
    template <class T>
    struct PointerTraits<std::shared_ptr<T>> : std::true_type {
        using Element = T;
        static std::shared_ptr<T> Make() { return std::make_shared<T>(); }
    };

    // Writing and reading of nested models live in ModelBase, which owns the hooks.
    void WriteModel(ModelBase& model, Json& out);
    void ReadModel(const Json& in, ModelBase& model);

    bool OnStack(const ModelBase* model) const {
        return std::find(stack_->begin(), stack_->end(), model) != stack_->end();
    }
    template <class T>
    bool LeadsBack(const T& value) const {
        if constexpr (PointerTraits<T>::value) {
            if constexpr (IsModel<typename PointerTraits<T>::Element>)
                return value && OnStack(static_cast<const ModelBase*>(value.get()));
        } else if constexpr (IsModel<T>) {
            return OnStack(static_cast<const ModelBase*>(&value));
        }
        return false;
    }

    template <class T>
    void ToJson(T& value, Json& out) {
        if constexpr (IsModel<T>) {
            WriteModel(value, out);
        } else if constexpr (PointerTraits<T>::value) {
            if (!value) out = nullptr;
            else ToJson(*value, out);
        } else if constexpr (std::is_same_v<T, engine::DateTime>) {
            out = value.ToIso();
        } else if constexpr (std::is_same_v<T, float>) {
            out = WidenFloat(value);
        } else if constexpr (std::is_same_v<T, std::vector<bool>>) {
            out = Json::array();
            for (bool b : value) out.push_back(b);
        } else if constexpr (IsVector<T>::value) {
            out = Json::array();
            for (auto& item : value) {
                if (LeadsBack(item)) continue;
                Json element;
                ToJson(item, element);
                out.push_back(std::move(element));
            }
        } else if constexpr (std::is_enum_v<T>) {
            out = static_cast<std::underlying_type_t<T>>(value);
        } else {
            out = value;
        }
    }

    template <class T>
    void FromJson(const Json& in, T& value) {
        if constexpr (IsModel<T>) {
            if (!in.is_object()) throw std::runtime_error("expected an object");
            ReadModel(in, value);
        } else if constexpr (PointerTraits<T>::value) {
            if (in.is_null()) {
                value.reset();
                return;
            }
            using Element = typename PointerTraits<T>::Element;
            if (!value) {
                if constexpr (std::is_default_constructible_v<Element>) value = PointerTraits<T>::Make();
                else throw std::runtime_error("cannot make the element");
            }
            FromJson(in, *value);
        } else if constexpr (std::is_same_v<T, engine::DateTime>) {
            if (!in.is_string()) throw std::runtime_error("expected a date-time text");
            auto parsed = engine::DateTime::ParseIso(in.get_ref<const std::string&>());
            if (!parsed) throw std::runtime_error("not an ISO 8601 date-time: " + in.get<std::string>());
            value = *parsed;
        } else if constexpr (std::is_same_v<T, bool>) {
            if (!in.is_boolean()) throw std::runtime_error("expected true or false");
            value = in.get<bool>();
        } else if constexpr (std::is_same_v<T, std::vector<bool>>) {
            if (!in.is_array()) throw std::runtime_error("expected an array");
            std::vector<bool> items;
            for (const auto& element : in) {
                bool b = false;
                FromJson(element, b);
                items.push_back(b);
            }
            value = std::move(items);
        } else if constexpr (IsVector<T>::value) {
            // The list keeps its identity and takes the record's items.
            if (!in.is_array()) throw std::runtime_error("expected an array");
            using Item = typename T::value_type;
            T items;
            items.reserve(in.size());
            for (const auto& element : in) {
                if constexpr (std::is_default_constructible_v<Item>) {
                    items.emplace_back();
                    FromJson(element, items.back());
                } else {
                    static_assert(std::is_default_constructible_v<Item>, "saved list items need a default constructor");
                }
            }
            value.swap(items);
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> number{};
            FromJson(in, number);
            value = static_cast<T>(number);
        } else if constexpr (std::is_integral_v<T>) {
            if (!in.is_number_integer()) throw std::runtime_error("expected an integer");
            if (in.is_number_unsigned()) {
                auto n = in.get<uint64_t>();
                if (n > static_cast<uint64_t>(std::numeric_limits<T>::max()))
                    throw std::runtime_error("integer out of range");
                value = static_cast<T>(n);
            } else {
                auto n = in.get<int64_t>();
                if constexpr (std::is_unsigned_v<T>) {
                    if (n < 0 || static_cast<uint64_t>(n) > static_cast<uint64_t>(std::numeric_limits<T>::max()))
                        throw std::runtime_error("integer out of range");
                } else {
                    if (n < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                        n > static_cast<int64_t>(std::numeric_limits<T>::max()))
                        throw std::runtime_error("integer out of range");
                }
                value = static_cast<T>(n);
            }
        } else if constexpr (std::is_floating_point_v<T>) {
            // The writer turns NaN and the infinities into null; read it back as NaN so one bad number
            // reaches the model's after-load check instead of failing the whole record.
            if (in.is_null()) {
                value = std::numeric_limits<T>::quiet_NaN();
                return;
            }
            if (!in.is_number()) throw std::runtime_error("expected a number");
            value = static_cast<T>(in.get<double>());
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!in.is_string()) throw std::runtime_error("expected a text");
            value = in.get<std::string>();
        } else {
            value = in.get<T>();
        }
    }

    template <class T>
    struct IsVector : std::false_type {};
    template <class T, class A>
    struct IsVector<std::vector<T, A>> : std::true_type {};

    // A float is written by its own shortest form (0.1f as 0.1), not by the double it widens to.
    static double WidenFloat(float v) {
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        double widened = 0;
        std::from_chars(buf, r.ptr, widened);
        return widened;
    }

    bool writing_;
    Json* json_;
    std::vector<const ModelBase*>* stack_;
};

}  // namespace KLOFramework::MVC
