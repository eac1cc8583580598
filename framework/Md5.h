// The MD5 message digest (RFC 1321), in-tree so that event identities need no crypto library on any
// target (the browser build included). Not for security: it names things.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace KLOFramework {

class Md5 {
public:
    using Digest = std::array<uint8_t, 16>;

    Md5();
    // May be called any number of times; the digest is of everything given, in order.
    void Update(const void* data, size_t size);
    void Update(std::string_view text) { Update(text.data(), text.size()); }
    // Pads and returns the digest; the object starts over afterwards.
    Digest Finish();

    static Digest Of(std::string_view text);
    // 32 lower-case hex digits.
    static std::string Hex(const Digest& digest);

private:
    void Reset();
    void Block(const uint8_t* block);

    std::array<uint32_t, 4> state_{};
    uint64_t length_ = 0;  // bytes so far
    std::array<uint8_t, 64> buffer_{};
    size_t buffered_ = 0;
};

}  // namespace KLOFramework
