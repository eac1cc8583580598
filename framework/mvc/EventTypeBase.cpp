// The identity is read from the in-tree MD5; the name's bytes are hashed as given (UTF-8).
#include "framework/mvc/EventTypeBase.h"

#include "framework/Md5.h"

namespace KLOFramework::MVC {

EventTypeBase::EventTypeBase(std::string_view name) : uId_(ComputeUId(name)), name_(name) {}

uint32_t EventTypeBase::ComputeUId(std::string_view name) {
    const Md5::Digest digest = Md5::Of(name);
    return static_cast<uint32_t>(digest[0]) | (static_cast<uint32_t>(digest[1]) << 8) |
           (static_cast<uint32_t>(digest[2]) << 16) | (static_cast<uint32_t>(digest[3]) << 24);
}

}  // namespace KLOFramework::MVC
