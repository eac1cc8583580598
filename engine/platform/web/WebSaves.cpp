// The page (web/zorvale-page.js) owns the IndexedDB side: Module.zorvaleStorage tells how the mount
// went and Module.zorvaleFlush() writes the folder back asynchronously.
#include "engine/platform/web/WebSaves.h"

#include <emscripten.h>

#include <cstdlib>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"

namespace engine {
namespace {

// The page's message, copied into the wasm heap (freed by the caller).
EM_JS(char*, ZorvaleStorageProblem, (), {
    var s = Module["zorvaleStorage"];
    var text = !s ? "the page did not mount the save folder" : (s.persistent ? "" : (s.message || "storage refused"));
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(void, ZorvaleFlush, (), {
    if (Module["zorvaleFlush"]) Module["zorvaleFlush"]();
});

}  // namespace

std::string WebSaves::Problem() {
    char* text = ZorvaleStorageProblem();
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

bool WebSaves::Persistent() { return Problem().empty(); }

void WebSaves::Flush() { ZorvaleFlush(); }

void WebSaves::Attach(PreferenceStore& store) {
    const std::string problem = Problem();
    if (!problem.empty()) {
        Log::Warning("Saves are kept only while this tab is open: " + problem);
        return;
    }
    store.onCommitted = [previous = std::move(store.onCommitted)](const PreferenceStore& committed) {
        if (previous) previous(committed);
        Flush();
    };
}

}  // namespace engine
