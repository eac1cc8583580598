// The key-value preference store: every value lives in memory, Save() writes the changed keys to SQLite.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PreferenceStore {
public:
    struct OpenResult {
        std::unique_ptr<PreferenceStore> store;  // null only when refused
        bool refused = false;                    // another process holds the save folder
        std::string message;                     // human text for a refusal
    };

    // A store that never touches the disk; Save() always succeeds.
    static std::unique_ptr<PreferenceStore> InMemory();

    // How long a statement waits for another program's lock on the file (an sqlite3 shell, a backup tool)
    // before it gives up; a save that gives up keeps its changes for the next save.
    static constexpr int kDefaultBusyTimeoutMs = 2000;

    // Opens <saveDir>/prefs.sqlite3, creating the folder when missing. Only a second process (or a second store)
    // on the same folder is refused; any other failure is logged and gives a store that works in memory.
    // A save that can be read but not written (read-only folder or file, a lock held by another program) is
    // read without writing anything, and the session runs read-only: see IsReadOnly().
    static OpenResult Open(const std::string& saveDir, int busyTimeoutMs = kDefaultBusyTimeoutMs);

    // $XDG_DATA_HOME/zorvale, else $HOME/.local/share/zorvale.
    static std::string DefaultSaveDir();

    // Construction goes through InMemory() and Open(); the key keeps the constructor usable by make_unique only.
    class ConstructionKey {
        friend class PreferenceStore;
        ConstructionKey() = default;
    };
    explicit PreferenceStore(ConstructionKey) {}
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    std::string GetString(const std::string& key, const std::string& def = "") const;
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);

    // Writes the changed and deleted keys in one transaction. True when everything is on disk; on failure the
    // error is logged and the changes stay pending for the next Save().
    bool Save();

    // True while the store has a database behind it (false for InMemory and for a store that fell back to memory).
    bool IsPersistent() const { return db_ != nullptr; }
    // True while saves cannot reach the save folder: Save() keeps every change in memory and returns false.
    // Each Save() tries the folder again; the session catches up (writes its changes) only when the file
    // still holds exactly what the session started from, or held nothing. A file that could not be read, or
    // that changed behind the session, is never written during the session.
    bool IsReadOnly() const { return diskBacked_ && db_ == nullptr; }
    bool HasUnsavedChanges() const { return !dirty_.empty(); }
    // Saves that had changes to write and succeeded: one per disk transaction (counted in memory too), so
    // callers and tests can tell how many syncs an action cost.
    int CommitCount() const { return commits_; }
    // Runs after every successful commit, with the committed values in place (a web build flushes its
    // file system here; tests check that every committed state is consistent). Empty by default.
    std::function<void(const PreferenceStore&)> onCommitted;
    const std::string& SaveDir() const { return saveDir_; }
    std::string DatabasePath() const;

private:
    enum class AttachResult { Attached, Refused, Failed, Changed };
    enum class OpenOutcome { Opened, Failed, Unusable, Changed };
    enum class ReadResult { NoFile, Read, Unreadable };
    AttachResult Attach(std::string& failure);
    bool AcquireLock(std::string& failure, bool& refused);
    OpenOutcome OpenDatabase(std::string& failure);
    ReadResult ReadWithoutWriting(std::string& failure);
    void CloseDatabase();
    bool WriteDirty(std::string& failure);

    std::string saveDir_;
    bool diskBacked_ = false;  // false for InMemory: no folder to write to, so nothing can fail
    int lockFd_ = -1;
    int busyTimeoutMs_ = kDefaultBusyTimeoutMs;
    // Set when the store started without its database: the rows the session started from (empty when there
    // was no file) and whether they are known at all. Attaching later is a catch-up and is checked against them.
    bool startedDetached_ = false;
    bool startKnown_ = true;
    std::map<std::string, std::string> startRows_;
    bool writesStopped_ = false;  // the file holds a save the session did not start from: never written
    bool quiet_ = false;          // the session's one message is out: failed saves add nothing
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    std::map<std::string, std::string> values_;
    std::set<std::string> dirty_;  // keys set or deleted since the last successful save
    int commits_ = 0;
};

}  // namespace engine
