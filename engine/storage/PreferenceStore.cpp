// SQLite-backed preference store. The folder lock is taken before the database is touched, so a refused second
// process never reads, moves or writes the first one's files.
#include "engine/storage/PreferenceStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

constexpr const char* kDatabaseName = "prefs.sqlite3";
constexpr const char* kLockName = "zorvale.lock";
constexpr char kSqliteHeader[] = "SQLite format 3";  // 15 characters and the NUL: the first 16 bytes of every database

// Finalizes on scope exit, so every early return releases its statement.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    int PrepareResult() const { return rc_; }
    sqlite3_stmt* Get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

// These codes mean the file itself is unusable; everything else (read-only, full disk, busy) is about the
// surroundings and must never cost the player their file.
bool IsUnusableCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    int bytes = sqlite3_column_bytes(stmt, column);
    return text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

// Runs a statement and returns its result code; the first column of its first row goes to firstValue.
int Query(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
    Statement stmt(db, sql);
    if (stmt.PrepareResult() != SQLITE_OK) return stmt.PrepareResult();
    bool first = true;
    int rc;
    while ((rc = sqlite3_step(stmt.Get())) == SQLITE_ROW) {
        if (first && firstValue) *firstValue = ColumnText(stmt.Get(), 0);
        first = false;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Reads every row of the prefs table; false with the result code when the table cannot be read.
int ReadAll(sqlite3* db, std::map<std::string, std::string>& out) {
    Statement stmt(db, "SELECT key, value FROM prefs");
    if (stmt.PrepareResult() != SQLITE_OK) return stmt.PrepareResult();
    int rc;
    while ((rc = sqlite3_step(stmt.Get())) == SQLITE_ROW) {
        if (sqlite3_column_type(stmt.Get(), 0) == SQLITE_NULL || sqlite3_column_type(stmt.Get(), 1) == SQLITE_NULL) {
            Log::Warning("Skipped a preference row without key or value");
            continue;
        }
        out[ColumnText(stmt.Get(), 0)] = ColumnText(stmt.Get(), 1);
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A file SQLite would refuse is recognised before SQLite opens it: opening could otherwise touch its -wal beside it.
bool HasSqliteHeader(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    char header[sizeof(kSqliteHeader)] = {};
    in.read(header, sizeof(header));
    return in.gcount() == static_cast<std::streamsize>(sizeof(header)) &&
           std::memcmp(header, kSqliteHeader, sizeof(header)) == 0;
}

std::string Errno(int err) { return std::strerror(err); }

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory() {
    return std::make_unique<PreferenceStore>(ConstructionKey{});
}

PreferenceStore::OpenResult PreferenceStore::Open(const std::string& saveDir) {
    OpenResult result;
    result.store = InMemory();
    PreferenceStore& store = *result.store;
    store.saveDir_ = saveDir;
    store.diskBacked_ = true;

    std::string failure;
    switch (store.Attach(failure)) {
        case AttachResult::Attached: break;
        case AttachResult::Refused:
            result.store.reset();
            result.refused = true;
            result.message = "Another Zorvale is already running with save folder " + saveDir;
            Log::Error(result.message);
            break;
        case AttachResult::Failed:
            Log::Error("Cannot use the save folder " + saveDir + ": " + failure +
                       "; preferences are kept in memory until the folder can be written");
            store.LoadReadOnlyCopy();
            break;
    }
    return result;
}

std::string PreferenceStore::DefaultSaveDir() {
    // Relative values of XDG_DATA_HOME are invalid by the XDG rules and are ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / "zorvale").string();
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return (fs::path(home) / ".local/share/zorvale").string();
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] != '\0')
        return (fs::path(pw->pw_dir) / ".local/share/zorvale").string();
    return "zorvale-save";
}

PreferenceStore::~PreferenceStore() {
    CloseDatabase();
    if (lockFd_ >= 0) ::close(lockFd_);  // releases the folder lock
}

std::string PreferenceStore::DatabasePath() const {
    return saveDir_.empty() ? std::string() : (fs::path(saveDir_) / kDatabaseName).string();
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    return it == values_.end() ? def : it->second;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    dirty_.insert(key);
}

bool PreferenceStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void PreferenceStore::DeleteKey(const std::string& key) {
    // Marked even when absent here: a fallback store may not have seen the row that is on disk.
    values_.erase(key);
    dirty_.insert(key);
}

bool PreferenceStore::Save() {
    if (!diskBacked_) {
        if (dirty_.empty()) return true;
        ++commits_;
        dirty_.clear();
        if (onCommitted) onCommitted(*this);
        return true;
    }
    std::string failure;
    if (!db_) {
        // A store that fell back to memory tries its folder again, so a folder that became writable catches up.
        AttachResult attach = Attach(failure);
        if (attach == AttachResult::Refused) failure = "another Zorvale is running with this save folder";
        if (attach != AttachResult::Attached) {
            Log::Error("Preferences not saved to " + saveDir_ + ": " + failure + "; " +
                       std::to_string(dirty_.size()) + " changes kept in memory");
            return false;
        }
    }
    const int before = commits_;
    if (!WriteDirty(failure)) {
        Log::Error("Preferences not saved to " + DatabasePath() + ": " + failure + "; " +
                   std::to_string(dirty_.size()) + " changes kept for the next save");
        return false;
    }
    if (commits_ != before && onCommitted) onCommitted(*this);
    return true;
}

PreferenceStore::AttachResult PreferenceStore::Attach(std::string& failure) {
    if (lockFd_ < 0) {
        std::error_code ec;
        fs::create_directories(saveDir_, ec);
        if (ec || !fs::is_directory(saveDir_, ec)) {
            failure = "cannot create the folder" + (ec ? " (" + ec.message() + ")" : std::string());
            return AttachResult::Failed;
        }
        bool refused = false;
        if (!AcquireLock(failure, refused)) return refused ? AttachResult::Refused : AttachResult::Failed;
    }

    bool unusable = false;
    if (OpenDatabase(failure, unusable)) return AttachResult::Attached;
    if (!unusable) return AttachResult::Failed;

    // Moved aside, never deleted: the player or a developer may still recover something from it.
    const fs::path path = DatabasePath();
    fs::path aside;
    std::error_code ec;
    for (int n = 1;; ++n) {
        aside = path.string() + ".corrupt-" + std::to_string(n);
        if (!fs::exists(fs::symlink_status(aside, ec)) && !fs::exists(fs::symlink_status(aside.string() + "-wal", ec)))
            break;
    }
    fs::rename(path, aside, ec);
    if (ec) {
        failure = "the database is unusable (" + failure + ") and could not be moved aside (" + ec.message() + ")";
        return AttachResult::Failed;
    }
    // A stale -wal left beside a fresh database would be replayed into it, so it has to go with the old file.
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path companion = path.string() + suffix;
        if (!fs::exists(fs::symlink_status(companion, ec))) continue;
        fs::rename(companion, aside.string() + suffix, ec);
        if (ec) {
            failure = "could not move " + companion.string() + " aside (" + ec.message() + ")";
            return AttachResult::Failed;
        }
    }
    Log::Error("Preference database " + path.string() + " was unusable (" + failure + "); moved it to " +
               aside.string() + " and started a fresh one");

    if (OpenDatabase(failure, unusable)) return AttachResult::Attached;
    return AttachResult::Failed;
}

bool PreferenceStore::AcquireLock(std::string& failure, bool& refused) {
    const std::string lockPath = (fs::path(saveDir_) / kLockName).string();
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);  // flock needs no write access
    if (fd < 0) {
        failure = "cannot create the lock file " + lockPath + " (" + Errno(errno) + ")";
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            refused = true;
        } else {
            failure = "cannot lock " + lockPath + " (" + Errno(err) + ")";
        }
        return false;
    }
    lockFd_ = fd;
    return true;
}

bool PreferenceStore::OpenDatabase(std::string& failure, bool& unusable) {
    unusable = false;
    const fs::path path = DatabasePath();
    std::error_code ec;
    auto status = fs::status(path, ec);
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status)) {
            unusable = true;
            failure = "it is not a regular file";
            return false;
        }
        if (fs::file_size(path, ec) > 0 && !ec && !HasSqliteHeader(path)) {
            unusable = true;
            failure = "it is not an SQLite database";
            return false;
        }
    }

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code, const std::string& what) {
        failure = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
        unusable = IsUnusableCode(code);
        sqlite3_close(db);
        return false;
    };
    if (rc != SQLITE_OK) return fail(rc, "cannot open");
    sqlite3_extended_result_codes(db, 1);

    std::string check;
    if ((rc = Query(db, "PRAGMA quick_check", &check)) != SQLITE_OK) return fail(rc, "cannot check");
    if (check != "ok") {
        failure = "integrity check failed: " + check;
        unusable = true;
        sqlite3_close(db);
        return false;
    }
    // A prefs table of another shape means the file is somebody else's database; it is recognised before
    // anything is written, so the file moved aside is exactly the file that was found.
    std::string tables;
    rc = Query(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", &tables);
    if (rc != SQLITE_OK) return fail(rc, "cannot read the schema");
    if (tables != "0") {
        Statement probe(db, "SELECT key, value FROM prefs");
        if (probe.PrepareResult() != SQLITE_OK) {
            failure = std::string("its prefs table has another shape: ") + sqlite3_errmsg(db);
            unusable = true;
            sqlite3_close(db);
            return false;
        }
    }
    std::string mode;
    if ((rc = Query(db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return fail(rc, "cannot enable WAL");
    if (mode != "wal") {
        failure = "the database stays in journal mode \"" + mode + "\"";
        sqlite3_close(db);
        return false;
    }
    // FULL: a save that reports success has reached the disk.
    if ((rc = Query(db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc, "cannot set synchronous");
    rc = Query(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    if (rc != SQLITE_OK) return fail(rc, "cannot create the table");

    std::map<std::string, std::string> rows;
    if ((rc = ReadAll(db, rows)) != SQLITE_OK) return fail(rc, "cannot read the table");
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    rc = sqlite3_prepare_v3(db, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1,
                            SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(db, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &remove,
                                nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(upsert);
        return fail(rc, "cannot prepare statements");
    }

    // Changes made while the store ran in memory win over what the file holds.
    for (auto it = values_.begin(); it != values_.end();) {
        it = dirty_.count(it->first) ? std::next(it) : values_.erase(it);
    }
    for (auto& [key, value] : rows) {
        if (!dirty_.count(key)) values_[key] = std::move(value);
    }
    db_ = db;
    upsert_ = upsert;
    remove_ = remove;
    return true;
}

void PreferenceStore::LoadReadOnlyCopy() {
    // Best effort: a database in a folder that cannot be written may still be readable, so the player sees
    // their progress even though it cannot be saved.
    const fs::path path = DatabasePath();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || !HasSqliteHeader(path)) return;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        std::map<std::string, std::string> rows;
        if (ReadAll(db, rows) == SQLITE_OK) {
            for (auto& [key, value] : rows)
                if (!dirty_.count(key)) values_[key] = std::move(value);
        }
    }
    sqlite3_close(db);
}

void PreferenceStore::CloseDatabase() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    upsert_ = remove_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool PreferenceStore::WriteDirty(std::string& failure) {
    if (dirty_.empty()) return true;
    auto abort = [&](const std::string& what) {
        failure = what + ": " + sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) Query(db_, "ROLLBACK");
        return false;
    };
    if (Query(db_, "BEGIN IMMEDIATE") != SQLITE_OK) return abort("cannot begin");
    for (const std::string& key : dirty_) {
        auto it = values_.find(key);
        sqlite3_stmt* stmt = it != values_.end() ? upsert_ : remove_;
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (it != values_.end())
            sqlite3_bind_text(stmt, 2, it->second.data(), static_cast<int>(it->second.size()), SQLITE_STATIC);
        int rc = sqlite3_step(stmt);
        std::string error = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc != SQLITE_DONE) {
            failure = "cannot write \"" + key + "\": " + error;
            if (!sqlite3_get_autocommit(db_)) Query(db_, "ROLLBACK");
            return false;
        }
    }
    if (Query(db_, "COMMIT") != SQLITE_OK) return abort("cannot commit");
    ++commits_;
    dirty_.clear();
    return true;
}

}  // namespace engine
