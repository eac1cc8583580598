// The identity of an event kind: the first four bytes of the MD5 digest of its name, little-endian,
// so the same name gives the same identity anywhere without a registry.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace KLOFramework::MVC {

class EventTypeBase {
public:
    // uId 0 and no name.
    EventTypeBase() = default;
    explicit EventTypeBase(std::string_view name);

    uint32_t uId() const { return uId_; }
    // Carried for reading only; never compared.
    const std::string& name() const { return name_; }

    bool Equals(const EventTypeBase& other) const { return uId_ == other.uId_; }
    bool operator==(const EventTypeBase& other) const { return uId_ == other.uId_; }
    std::strong_ordering operator<=>(const EventTypeBase& other) const { return uId_ <=> other.uId_; }
    // -1, 0 or 1, by uId as an unsigned number.
    int CompareTo(const EventTypeBase& other) const { return uId_ < other.uId_ ? -1 : (uId_ > other.uId_ ? 1 : 0); }
    // uId as a signed 32-bit number plus 29111998, wrapping around.
    int32_t GetHashCode() const { return static_cast<int32_t>(uId_ + 29111998u); }

    // The identity of a name, computed the same way as the constructor.
    static uint32_t ComputeUId(std::string_view name);

private:
    uint32_t uId_ = 0;
    std::string name_;
};

}  // namespace KLOFramework::MVC

template <>
struct std::hash<KLOFramework::MVC::EventTypeBase> {
    std::size_t operator()(const KLOFramework::MVC::EventTypeBase& t) const noexcept {
        return static_cast<std::size_t>(static_cast<uint32_t>(t.GetHashCode()));
    }
};
