// SQLite-backed preference store. The folder lock is taken before the database is touched, so a refused second
// process never reads, moves or writes the first one's files.
#include "engine/storage/PreferenceStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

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

// The prefs rows, or none when the database has no prefs table yet (a file created but never written).
int ReadRows(sqlite3* db, std::map<std::string, std::string>& out) {
    std::string tables;
    int rc = Query(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", &tables);
    if (rc != SQLITE_OK || tables == "0") return rc;
    return ReadAll(db, out);
}

// Opens a database only for reading and reads its rows; the result code of the first failure.
int ReadOnlyRows(const std::string& name, int flags, int busyTimeoutMs, std::map<std::string, std::string>& out,
                 std::string& error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | flags, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, busyTimeoutMs);
        rc = ReadRows(db, out);
    }
    if (rc != SQLITE_OK) error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return rc;
}

// A file: URI that opens the database without locks, side files or recovery. Every byte outside the unreserved
// set is percent-encoded: '%', '?' and '#' in a folder name would otherwise end or garble the path.
std::string ImmutableUri(const fs::path& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    const std::string text = ec ? path.string() : absolute.string();
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (std::isalnum(byte) || ch == '/' || ch == '-' || ch == '.' || ch == '_' || ch == '~') {
            uri += ch;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xf];
        }
    }
    uri += "?immutable=1";
    return uri;
}

// Removes a private folder and everything in it when the scope ends.
class TempFolder {
public:
    TempFolder() {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "zorvale-read-XXXXXX").string();
        if (!ec && mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory() {
    return std::make_unique<PreferenceStore>(ConstructionKey{});
}

PreferenceStore::OpenResult PreferenceStore::Open(const std::string& saveDir, int busyTimeoutMs) {
    OpenResult result;
    result.store = InMemory();
    PreferenceStore& store = *result.store;
    store.saveDir_ = saveDir;
    store.diskBacked_ = true;
    store.busyTimeoutMs_ = busyTimeoutMs;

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
        case AttachResult::Changed: {
            store.startedDetached_ = true;
            std::string why;
            switch (store.ReadWithoutWriting(why)) {
                case ReadResult::NoFile:
                    Log::Error("Cannot use the save folder " + saveDir + ": " + failure +
                               "; preferences are kept in memory until the folder can be written");
                    break;
                case ReadResult::Read:
                    store.quiet_ = true;
                    Log::Warning("Progress of this session is not saved: the saved game in " + saveDir +
                                 " can be read but not written (" + failure +
                                 "). It is shown and left as it is; the session's changes are kept in memory and "
                                 "saved if it can be written while the game runs");
                    break;
                case ReadResult::Unreadable:
                    store.quiet_ = true;
                    store.startKnown_ = false;
                    Log::Error("Progress of this session is not saved: the saved game " + store.DatabasePath() +
                               " cannot be read (" + why +
                               "), so the game starts without it and never writes over it; restart the game once "
                               "the file can be read");
                    break;
            }
            break;
        }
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
        if (writesStopped_) return false;
        // A store that fell back to memory tries its folder again, so a folder that became writable catches up.
        AttachResult attach = Attach(failure);
        if (attach == AttachResult::Changed) {
            writesStopped_ = true;
            Log::Warning("Progress of this session is not saved: " + DatabasePath() +
                         " holds a saved game this session did not start from (" + failure +
                         "), and writing would replace it; restart the game to play on from that save");
            return false;
        }
        if (attach == AttachResult::Refused) failure = "another Zorvale is running with this save folder";
        if (attach != AttachResult::Attached) {
            if (!quiet_)
                Log::Error("Preferences not saved to " + saveDir_ + ": " + failure + "; " +
                           std::to_string(dirty_.size()) + " changes kept in memory");
            return false;
        }
        Log::Info("The save folder " + saveDir_ + " can be written again; saving the " +
                  std::to_string(dirty_.size()) + " changes kept in memory");
        quiet_ = false;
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

    switch (OpenDatabase(failure)) {
        case OpenOutcome::Opened: return AttachResult::Attached;
        case OpenOutcome::Failed: return AttachResult::Failed;
        case OpenOutcome::Changed: return AttachResult::Changed;
        case OpenOutcome::Unusable: break;
    }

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

    switch (OpenDatabase(failure)) {
        case OpenOutcome::Opened: return AttachResult::Attached;
        case OpenOutcome::Changed: return AttachResult::Changed;
        default: return AttachResult::Failed;
    }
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

PreferenceStore::OpenOutcome PreferenceStore::OpenDatabase(std::string& failure) {
    const fs::path path = DatabasePath();
    std::error_code ec;
    auto status = fs::status(path, ec);
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status)) {
            failure = "it is not a regular file";
            return OpenOutcome::Unusable;
        }
        if (fs::file_size(path, ec) > 0 && !ec && !HasSqliteHeader(path)) {
            failure = "it is not an SQLite database";
            return OpenOutcome::Unusable;
        }
    }

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto close = [&](OpenOutcome outcome) {
        sqlite3_close(db);
        return outcome;
    };
    // Busy, read-only, full disk and the like are about the surroundings, never a reason to move the file.
    auto fail = [&](int code, const std::string& what) {
        failure = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
        return close(IsUnusableCode(code) ? OpenOutcome::Unusable : OpenOutcome::Failed);
    };
    if (rc != SQLITE_OK) return fail(rc, "cannot open");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs_);
    // SQLite quietly opens a write-protected file read-only; every save would then fail on its own.
    if (sqlite3_db_readonly(db, "main") == 1) {
        failure = "the database file is read-only";
        return close(OpenOutcome::Failed);
    }

    std::string check;
    if ((rc = Query(db, "PRAGMA quick_check", &check)) != SQLITE_OK) return fail(rc, "cannot check");
    if (check != "ok") {
        failure = "integrity check failed: " + check;
        return close(OpenOutcome::Unusable);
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
            return close(OpenOutcome::Unusable);
        }
    }
    // Read before anything is written (journal mode, table): a catch-up that finds another save leaves the
    // file exactly as it was.
    std::map<std::string, std::string> rows;
    if ((rc = ReadRows(db, rows)) != SQLITE_OK) return fail(rc, "cannot read the table");
    if (startedDetached_) {
        static const std::map<std::string, std::string> kNothing;
        const auto& expected = startKnown_ ? startRows_ : kNothing;
        if (rows != expected) {
            failure = startKnown_ ? "it changed since the session read it"
                                  : "it could not be read when the session started";
            return close(OpenOutcome::Changed);
        }
    }

    std::string mode;
    if ((rc = Query(db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return fail(rc, "cannot enable WAL");
    if (mode != "wal") {
        failure = "the database stays in journal mode \"" + mode + "\"";
        return close(OpenOutcome::Failed);
    }
    // FULL, not NORMAL: in WAL mode NORMAL already survives a killed process, but a commit may be lost to a
    // power cut or a phone's battery running out after Save() said true. A save is one small transaction per
    // player action, so the extra sync of the log costs little, and a reported save then means "on disk".
    if ((rc = Query(db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc, "cannot set synchronous");
    rc = Query(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    if (rc != SQLITE_OK) return fail(rc, "cannot create the table");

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

    // Changes made while the store ran in memory win over what the file holds (which is what they were made
    // from: a catch-up got this far only when the file still holds what the session started from).
    for (auto it = values_.begin(); it != values_.end();) {
        it = dirty_.count(it->first) ? std::next(it) : values_.erase(it);
    }
    for (auto& [key, value] : rows) {
        if (!dirty_.count(key)) values_[key] = std::move(value);
    }
    db_ = db;
    upsert_ = upsert;
    remove_ = remove;
    startedDetached_ = false;
    startRows_.clear();
    return OpenOutcome::Opened;
}

PreferenceStore::ReadResult PreferenceStore::ReadWithoutWriting(std::string& failure) {
    const fs::path path = DatabasePath();
    std::error_code ec;
    auto status = fs::symlink_status(path, ec);
    if (!fs::exists(status)) return ReadResult::NoFile;
    if (fs::is_regular_file(fs::status(path, ec)) && fs::file_size(path, ec) == 0 && !ec) return ReadResult::NoFile;
    if (!fs::is_regular_file(fs::status(path, ec)) || !HasSqliteHeader(path)) {
        failure = "it is not an SQLite database";
        return ReadResult::Unreadable;
    }

    auto take = [this](std::map<std::string, std::string>& rows) {
        for (auto& [key, value] : rows)
            if (!dirty_.count(key)) values_[key] = value;
        startRows_ = std::move(rows);
        return ReadResult::Read;
    };
    std::map<std::string, std::string> rows;
    std::string error;
    // An ordinary read-only open reads the -wal too, as long as its -shm is there or can be made.
    int rc = ReadOnlyRows(path.string(), 0, busyTimeoutMs_, rows, error);
    if (rc == SQLITE_OK) return take(rows);
    failure = error;
    // Another program is writing: an unlocked read could see half a transaction.
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) return ReadResult::Unreadable;

    // Without side files every committed value is in the file itself, and an immutable open needs none. It
    // ignores them, though: a -wal holds the newest commits and a -journal the undo of a half-written one, so
    // a file with either is read from a private copy, where SQLite can replay or undo it.
    std::vector<std::string> sideFiles;
    for (const char* suffix : {"-wal", "-journal"}) {
        const fs::path side = path.string() + suffix;
        if (fs::exists(side, ec) && fs::file_size(side, ec) > 0 && !ec) sideFiles.push_back(suffix);
    }
    if (sideFiles.empty()) {
        rows.clear();
        rc = ReadOnlyRows(ImmutableUri(path), SQLITE_OPEN_URI, busyTimeoutMs_, rows, error);
        if (rc == SQLITE_OK) return take(rows);
        failure += "; immutable read: " + error;
        return ReadResult::Unreadable;
    }
    TempFolder copy;
    if (copy.Path().empty()) {
        failure += "; no temporary folder to read a copy in";
        return ReadResult::Unreadable;
    }
    const fs::path copied = copy.Path() / kDatabaseName;
    fs::copy_file(path, copied, ec);
    for (const std::string& suffix : sideFiles)
        if (!ec) fs::copy_file(path.string() + suffix, copied.string() + suffix, ec);
    // The copies keep the originals' modes; a write-protected copy could not be replayed or undone.
    for (const std::string& suffix : std::vector<std::string>{"", "-wal", "-journal"})
        if (!ec && fs::exists(copied.string() + suffix, ec))
            fs::permissions(copied.string() + suffix, fs::perms::owner_read | fs::perms::owner_write,
                            fs::perm_options::add, ec);
    if (ec) {
        failure += "; cannot copy it to read it (" + ec.message() + ")";
        return ReadResult::Unreadable;
    }
    rows.clear();
    sqlite3* db = nullptr;
    rc = sqlite3_open_v2(copied.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) rc = ReadRows(db, rows);
    if (rc != SQLITE_OK) failure += std::string("; reading a copy: ") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    if (rc == SQLITE_OK) return take(rows);
    return ReadResult::Unreadable;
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
