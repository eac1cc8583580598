// The one list of a model's saved fields, serving writing, reading and repairing:
//   void DeclareSavedFields(SavedFields& fields) override { fields.Field("_foodCreate", _foodCreate); }
// Writing puts each field under its own name, in declaration order. Reading fills the fields the record
// names and leaves the others as they are; a value of the wrong kind fails the read with a message naming
// the field. Repairing (how the loader reads a damaged record) never fails: a field that cannot be read
// keeps the value it had (the model's base data), a list entry that cannot be read is dropped, and each
// such value is noted with its path ("_models[0]._lvHp") for the loader to log. A field the record does
// not name keeps its value in every mode and is not noted.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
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

    // One value of a record that was not taken as it stood.
    struct Repair {
        std::string path;    // "_models[0]._lvHp"
        std::string found;   // the value's JSON text, cut when long
        std::string action;  // what was wrong and what the reader did instead
    };

    bool IsWriting() const { return ctx_->mode == Mode::Write; }

    template <class T>
    void Field(std::string_view name, T& value) {
        if (ctx_->mode == Mode::Write) {
            if (LeadsBack(value)) return;  // a reference loop: the member is left out
            Json element;
            ToJson(value, element);
            (*json_)[std::string(name)] = std::move(element);
            return;
        }
        auto it = json_->find(name);
        if (ctx_->mode == Mode::Read) {
            if (it == json_->end()) return;
            try {
                FromJson(*it, value);
            } catch (const std::exception& e) {
                throw std::runtime_error("field '" + std::string(name) + "': " + e.what());
            }
            return;
        }
        // A missing field is no damage: records written before the field existed leave it out.
        if (it == json_->end()) return;
        PathStep step(*this, name);
        try {
            if (ctx_->mode == Mode::Repair) {
                FromJson(*it, value);
            } else if constexpr (std::is_default_constructible_v<T>) {
                // A check changes nothing: it reads into a scratch value.
                T scratch{};
                FromJson(*it, scratch);
            } else {
                static_assert(std::is_copy_constructible_v<T>, "saved fields need a default or a copy constructor");
                T scratch(value);
                FromJson(*it, scratch);
            }
        } catch (const std::exception& e) {
            Note(&*it, std::string(e.what()) + "; it takes its base value");
        }
    }

private:
    friend class ModelBase;

    // Write: model to record. Read: strict, the first bad value throws. Check: a dry run of Repair that
    // touches no field and runs no hook, to learn whether a record needs repairing. Repair: lenient.
    enum class Mode { Write, Read, Check, Repair };
    // What one write or read shares across the nested models it walks.
    struct Context {
        explicit Context(Mode m) : mode(m) {}
        Mode mode;
        std::vector<const ModelBase*> stack;  // models being written, to find reference loops
        std::vector<std::string> path;        // where the reader is: "_models", "[0]", "_lvHp"
        std::vector<Repair> repairs;
    };

    SavedFields(Context& ctx, Json& json) : ctx_(&ctx), json_(&json) {}

    bool Lenient() const { return ctx_->mode == Mode::Check || ctx_->mode == Mode::Repair; }

    class PathStep {
    public:
        PathStep(SavedFields& fields, std::string_view name) : path_(fields.ctx_->path) { path_.emplace_back(name); }
        PathStep(SavedFields& fields, size_t index) : path_(fields.ctx_->path) {
            // Appended, not "[" + to_string(...): GCC 12 warns (-Wrestrict) on that form in Release.
            std::string step = "[";
            step += std::to_string(index);
            step += ']';
            path_.push_back(std::move(step));
        }
        ~PathStep() { path_.pop_back(); }
        PathStep(const PathStep&) = delete;
        PathStep& operator=(const PathStep&) = delete;

    private:
        std::vector<std::string>& path_;
    };

    static constexpr size_t kFoundLimit = 80;

    void Note(const Json* found, std::string action) {
        Repair repair;
        for (const std::string& step : ctx_->path) {
            if (!repair.path.empty() && step.front() != '[') repair.path += '.';
            repair.path += step;
        }
        if (found) {
            Describe(*found, repair.found);
            if (repair.found.size() > kFoundLimit) {
                // Cut on a character boundary so the log stays valid UTF-8.
                size_t end = kFoundLimit;
                while (end > 0 && (static_cast<unsigned char>(repair.found[end]) & 0xC0) == 0x80) --end;
                repair.found.resize(end);
                repair.found += "...";
            }
        }
        repair.action = std::move(action);
        ctx_->repairs.push_back(std::move(repair));
    }
    // The compact JSON text of value, stopped soon after the limit: a damaged record may nest deeper than
    // a full dump could recurse.
    static void Describe(const Json& value, std::string& out) {
        if (out.size() > kFoundLimit) return;
        if (value.is_array()) {
            out += '[';
            bool first = true;
            for (const Json& element : value) {
                if (out.size() > kFoundLimit) return;
                if (!first) out += ',';
                first = false;
                Describe(element, out);
            }
            out += ']';
        } else if (value.is_object()) {
            out += '{';
            bool first = true;
            for (auto it = value.begin(); it != value.end(); ++it) {
                if (out.size() > kFoundLimit) return;
                if (!first) out += ',';
                first = false;
                out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace);
                out += ':';
                Describe(it.value(), out);
            }
            out += '}';
        } else {
            out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
        }
    }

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
        return std::find(ctx_->stack.begin(), ctx_->stack.end(), model) != ctx_->stack.end();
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

    // Reads the list's items into a new list; a lenient read drops (and notes) each item it cannot read.
    template <class List, class ReadItem>
    List ReadItems(const Json& in, ReadItem&& readItem) {
        if (!in.is_array()) throw std::runtime_error("expected an array");
        List items;
        items.reserve(in.size());
        for (size_t i = 0; i < in.size(); ++i) {
            if (!Lenient()) {
                items.push_back(readItem(in[i]));
                continue;
            }
            PathStep step(*this, i);
            try {
                items.push_back(readItem(in[i]));
            } catch (const std::exception& e) {
                Note(&in[i], std::string(e.what()) + "; the entry is dropped");
            }
        }
        return items;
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
            if (value) {
                FromJson(in, *value);
                return;
            }
            if constexpr (std::is_default_constructible_v<Element>) {
                // Made aside, so a value that cannot be read leaves the pointer as it was.
                T made = PointerTraits<T>::Make();
                FromJson(in, *made);
                value = std::move(made);
            } else {
                throw std::runtime_error("cannot make the element");
            }
        } else if constexpr (std::is_same_v<T, engine::DateTime>) {
            if (!in.is_string()) throw std::runtime_error("expected a date-time text");
            auto parsed = engine::DateTime::ParseIso(in.get_ref<const std::string&>());
            if (!parsed) {
                // A lenient read notes the text itself.
                if (Lenient()) throw std::runtime_error("not an ISO 8601 date-time");
                throw std::runtime_error("not an ISO 8601 date-time: " + in.get<std::string>());
            }
            value = *parsed;
        } else if constexpr (std::is_same_v<T, bool>) {
            if (!in.is_boolean()) throw std::runtime_error("expected true or false");
            value = in.get<bool>();
        } else if constexpr (std::is_same_v<T, std::vector<bool>>) {
            value = ReadItems<std::vector<bool>>(in, [this](const Json& element) {
                bool b = false;
                FromJson(element, b);
                return b;
            });
        } else if constexpr (IsVector<T>::value) {
            // The list keeps its identity and takes the record's items.
            using Item = typename T::value_type;
            static_assert(std::is_default_constructible_v<Item>, "saved list items need a default constructor");
            T items = ReadItems<T>(in, [this](const Json& element) {
                Item item{};
                FromJson(element, item);
                return item;
            });
            value.swap(items);
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> number{};
            FromJson(in, number);
            value = static_cast<T>(number);
        } else if constexpr (std::is_integral_v<T>) {
            if (Lenient() && in.is_number_float()) {
                // A whole real number that fits (a level written as 3.0) keeps the player's value.
                const double d = in.get<double>();
                if (!std::isfinite(d) || std::trunc(d) != d) throw std::runtime_error("expected an integer");
                if (d < static_cast<double>(std::numeric_limits<T>::min()) ||
                    d >= static_cast<double>(std::numeric_limits<T>::max()) + 1.0)
                    throw std::runtime_error("integer out of range");
                value = static_cast<T>(d);
                Note(&in, "a real number for an integer; read as " + std::to_string(value));
                return;
            }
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

    Context* ctx_;
    Json* json_;
};

}  // namespace KLOFramework::MVC
