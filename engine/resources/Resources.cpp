// Resource path resolution and text loading; unsafe paths are refused before touching the file system.
#include "engine/resources/Resources.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string& RootHolder() {
    static std::string root = "assets";
    return root;
}

// Shows a path inside a log line without letting control bytes (a NUL, a newline) garble it.
std::string Printable(std::string_view text) {
    std::string out;
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            static const char digits[] = "0123456789abcdef";
            out += "\\x";
            out += digits[u >> 4];
            out += digits[u & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

void Resources::SetRoot(std::string dir) { RootHolder() = std::move(dir); }

const std::string& Resources::Root() { return RootHolder(); }

bool Resources::IsSafePath(std::string_view resourcePath) {
    if (resourcePath.empty()) return false;
    if (resourcePath.front() == '/') return false;
    if (resourcePath.find("..") != std::string_view::npos) return false;
    if (resourcePath.find('\\') != std::string_view::npos) return false;
    if (resourcePath.find('\0') != std::string_view::npos) return false;
    return true;
}

std::optional<std::string> Resources::ResolveFile(std::string_view resourcePath,
                                                  std::initializer_list<std::string_view> extensions) {
    if (!IsSafePath(resourcePath)) {
        Log::Error("Refused resource path \"" + Printable(resourcePath) +
                   "\": it must be relative to the asset folder, without \"..\", backslashes or NUL bytes");
        return std::nullopt;
    }
    const std::filesystem::path root(Root());
    for (std::string_view ext : extensions) {
        std::filesystem::path candidate = root / (std::string(resourcePath) + std::string(ext));
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view resourcePath) {
    auto file = ResolveFile(resourcePath, {".csv", ".json", ".txt"});
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        // The file exists but cannot be read: unlike a missing resource this is worth a line of its own.
        Log::Error("Cannot read resource file " + *file);
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Log::Error("Error while reading resource file " + *file);
        return std::nullopt;
    }
    return text;
}

}  // namespace engine
