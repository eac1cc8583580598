// The browser build's save folder: the page mounts it on IndexedDB and loads it before the program starts;
// this flushes it back after every committed save, and says when the browser refused to keep it.
#pragma once

#include <string>

namespace engine {

class PreferenceStore;

class WebSaves {
public:
    // True when the page could mount and load the save folder from IndexedDB.
    static bool Persistent();
    // The page's words for why saves are not kept (private mode, storage blocked, quota); empty when kept.
    static std::string Problem();
    // Flushes the folder to IndexedDB after each of the store's commits (and after any earlier listener).
    // A refused folder is logged once: the session plays on and its saves last as long as the tab.
    static void Attach(PreferenceStore& store);
    // Asks the page to write the folder to IndexedDB now; the page coalesces overlapping requests.
    static void Flush();
};

}  // namespace engine
