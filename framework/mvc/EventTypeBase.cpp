// MD5 through libcrypto's EVP interface; the name's bytes are hashed as given (UTF-8).
#include "framework/mvc/EventTypeBase.h"

#include <openssl/evp.h>

#include "engine/core/Log.h"

namespace KLOFramework::MVC {

EventTypeBase::EventTypeBase(std::string_view name) : uId_(ComputeUId(name)), name_(name) {}

uint32_t EventTypeBase::ComputeUId(std::string_view name) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(name.data(), name.size(), digest, &length, EVP_md5(), nullptr) != 1 || length < 4) {
        // Only a crypto library built without MD5 gets here; every type would then share identity 0.
        engine::Log::Error("Event type '" + std::string(name) + "': MD5 is not available");
        return 0;
    }
    return static_cast<uint32_t>(digest[0]) | (static_cast<uint32_t>(digest[1]) << 8) |
           (static_cast<uint32_t>(digest[2]) << 16) | (static_cast<uint32_t>(digest[3]) << 24);
}

}  // namespace KLOFramework::MVC
