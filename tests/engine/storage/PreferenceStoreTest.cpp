// The preference store on real temporary folders: persistence, corrupt files, unwritable and read-only folders,
// locked files, failed saves and the one-process-per-folder lock.
#include "engine/storage/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::PreferenceStore;

namespace {

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Reads one key straight from the file, bypassing the store, to see what really reached the disk.
std::optional<std::string> ReadRaw(const fs::path& db, const std::string& key) {
    sqlite3* conn = nullptr;
    std::optional<std::string> out;
    if (sqlite3_open_v2(db.c_str(), &conn, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(conn, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW)
                out = std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                                  static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(conn);
    return out;
}

std::string JournalMode(const fs::path& db) {
    sqlite3* conn = nullptr;
    std::string mode;
    if (sqlite3_open_v2(db.c_str(), &conn, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(conn, "PRAGMA journal_mode", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(conn);
    return mode;
}

// Long enough for SQLite to retry once, short enough that a test holding a lock never waits for long.
constexpr int kTestBusyTimeoutMs = 20;

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zorvale-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        tmp_ = pattern;
        saveDir_ = tmp_ / "save";
        stderrWas_ = engine::Log::StderrEnabled();
        engine::Log::SetStderrEnabled(false);
    }
    void TearDown() override {
        engine::Log::SetStderrEnabled(stderrWas_);
        std::error_code ec;
        fs::permissions(saveDir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(tmp_, ec);
    }
    fs::path DbPath() const { return saveDir_ / "prefs.sqlite3"; }

    std::unique_ptr<PreferenceStore> OpenStore() {
        auto result = PreferenceStore::Open(saveDir_.string(), kTestBusyTimeoutMs);
        EXPECT_FALSE(result.refused) << result.message;
        EXPECT_NE(result.store, nullptr);
        return std::move(result.store);
    }

    fs::path tmp_;
    fs::path saveDir_;
    bool stderrWas_ = true;
};

TEST_F(PreferenceStoreTest, SavedValuesComeBackAfterReopen) {
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"Gold", "120"},
        {"Empty", ""},
        {"it's'; DROP TABLE prefs; --", "value with 'quotes' and \"doubles\""},
        {"Unicode", "Zorvale \xe2\x9c\xa8 \xc3\xa9"},
        {"Big", std::string(100000, 'x')},
    };
    {
        LogCapture capture;
        auto store = OpenStore();  // the folder does not exist yet: it is created
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_TRUE(fs::is_directory(saveDir_));
        for (auto& [key, value] : entries) store->SetString(key, value);
        store->SetString("Removed", "soon gone");
        ASSERT_TRUE(store->Save());
        store->DeleteKey("Removed");
        EXPECT_FALSE(store->HasKey("Removed"));
        ASSERT_TRUE(store->Save());
        EXPECT_FALSE(store->HasUnsavedChanges());
        EXPECT_TRUE(capture.Errors().empty());
    }
    EXPECT_EQ(JournalMode(DbPath()), "wal");
    auto store = OpenStore();
    for (auto& [key, value] : entries) {
        EXPECT_TRUE(store->HasKey(key)) << key;
        EXPECT_EQ(store->GetString(key, "default"), value) << key;
    }
    EXPECT_FALSE(store->HasKey("Removed"));
    EXPECT_EQ(store->GetString("Removed", "default"), "default");
    EXPECT_FALSE(ReadRaw(DbPath(), "Removed").has_value());
}

TEST_F(PreferenceStoreTest, UnsavedChangesAreNotOnDisk) {
    {
        auto store = OpenStore();
        store->SetString("Level", "1");
        store->SetString("Name", "Pet1");
        ASSERT_TRUE(store->Save());
        store->SetString("Level", "2");
        store->SetString("New", "x");
        store->DeleteKey("Name");
        EXPECT_TRUE(store->HasUnsavedChanges());
        // Nothing reaches the file until Save.
        EXPECT_EQ(ReadRaw(DbPath(), "Level"), "1");
        EXPECT_FALSE(ReadRaw(DbPath(), "New").has_value());
    }
    auto store = OpenStore();
    EXPECT_EQ(store->GetString("Level"), "1");
    EXPECT_EQ(store->GetString("Name"), "Pet1");
    EXPECT_FALSE(store->HasKey("New"));
}

TEST_F(PreferenceStoreTest, OnlyChangedKeysAreWritten) {
    auto store = OpenStore();
    store->SetString("A", "1");
    store->SetString("B", "1");
    ASSERT_TRUE(store->Save());
    // Another writer changes B behind the store's back; a save that touches only A must leave B alone.
    {
        sqlite3* conn = nullptr;
        ASSERT_EQ(sqlite3_open(DbPath().c_str(), &conn), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(conn, "UPDATE prefs SET value = 'outside' WHERE key = 'B'", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(conn);
    }
    store->SetString("A", "2");
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(ReadRaw(DbPath(), "A"), "2");
    EXPECT_EQ(ReadRaw(DbPath(), "B"), "outside");
}

struct CorruptCase {
    const char* name;
    void (*make)(const fs::path& db);
};

void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

void WriteGarbage(const fs::path& db) {
    std::string bytes;
    for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 37 + 11) % 251);
    WriteBytes(db, bytes);
    WriteBytes(db.string() + "-wal", "not a write-ahead log");
}

void WriteHeaderThenGarbage(const fs::path& db) {
    std::string bytes("SQLite format 3\0", 16);
    bytes += std::string(4080, '\x7f');
    WriteBytes(db, bytes);
}

void WriteForeignDatabase(const fs::path& db) {
    sqlite3* conn = nullptr;
    sqlite3_open(db.c_str(), &conn);
    sqlite3_exec(conn, "CREATE TABLE prefs(id INTEGER, other TEXT); INSERT INTO prefs VALUES(1, 'kept');", nullptr,
                 nullptr, nullptr);
    sqlite3_close(conn);
}

void MakeDirectoryInstead(const fs::path& db) {
    fs::create_directories(db);
    WriteBytes(db / "inside.txt", "kept");
}

class PreferenceStoreCorruptTest : public PreferenceStoreTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(PreferenceStoreCorruptTest, UnusableDatabaseIsMovedAsideAndAFreshOneWorks) {
    fs::create_directories(saveDir_);
    GetParam().make(DbPath());
    const bool isFile = fs::is_regular_file(DbPath());
    const std::string before = isFile ? ReadBytes(DbPath()) : std::string();
    const bool hadWal = fs::exists(DbPath().string() + "-wal");
    const std::string walBefore = hadWal ? ReadBytes(DbPath().string() + "-wal") : std::string();
    // An older casualty keeps its name.
    WriteBytes(DbPath().string() + ".corrupt-1", "older");

    const fs::path aside = DbPath().string() + ".corrupt-2";
    {
        LogCapture capture;
        auto store = OpenStore();
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_TRUE(capture.ContainsError(aside.string())) << "the error names where the old file went";
        EXPECT_FALSE(store->HasKey("prefs"));
        store->SetString("Fresh", "yes");
        ASSERT_TRUE(store->Save());
    }
    EXPECT_EQ(ReadBytes(DbPath().string() + ".corrupt-1"), "older");
    ASSERT_TRUE(fs::exists(aside));
    // Compared as booleans: a failure would otherwise print kilobytes of binary.
    if (isFile) {
        EXPECT_TRUE(ReadBytes(aside) == before) << "the moved file changed";
    } else {
        EXPECT_EQ(ReadBytes(aside / "inside.txt"), "kept");
    }
    if (hadWal) {
        EXPECT_TRUE(ReadBytes(aside.string() + "-wal") == walBefore) << "the -wal went with its file";
    }

    LogCapture capture;
    auto store = OpenStore();
    EXPECT_TRUE(capture.Errors().empty());
    EXPECT_EQ(store->GetString("Fresh"), "yes");
}

INSTANTIATE_TEST_SUITE_P(Files, PreferenceStoreCorruptTest,
                         ::testing::Values(CorruptCase{"Garbage", WriteGarbage},
                                           CorruptCase{"HeaderThenGarbage", WriteHeaderThenGarbage},
                                           CorruptCase{"ForeignTable", WriteForeignDatabase},
                                           CorruptCase{"Directory", MakeDirectoryInstead}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, UnwritableFolderKeepsWorkingInMemoryAndCatchesUpLater) {
    // chmod 0555 stops an ordinary user, but root writes through it. As root the save folder's path is taken
    // by a regular file instead: nothing can be created inside it, the same failure seen from the store.
    const bool root = geteuid() == 0;
    if (root) {
        fs::create_directories(saveDir_.parent_path());
        WriteBytes(saveDir_, "a file where the folder should be");
    } else {
        fs::create_directories(saveDir_);
        fs::permissions(saveDir_, fs::perms(0555));
    }

    LogCapture capture;
    auto result = PreferenceStore::Open(saveDir_.string());
    ASSERT_FALSE(result.refused);
    ASSERT_NE(result.store, nullptr);
    PreferenceStore& store = *result.store;
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(store.IsReadOnly());
    EXPECT_TRUE(capture.ContainsError("Cannot use the save folder " + saveDir_.string()));

    store.SetString("Gold", "5");
    EXPECT_EQ(store.GetString("Gold"), "5");
    capture.Clear();
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(capture.ContainsError("Preferences not saved"));
    EXPECT_EQ(store.GetString("Gold"), "5");
    EXPECT_TRUE(store.HasUnsavedChanges());

    // Once the folder can be written, the next save puts the pending changes on disk.
    if (root) fs::remove(saveDir_);
    else fs::permissions(saveDir_, fs::perms(0755));
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_FALSE(store.IsReadOnly());
    EXPECT_EQ(ReadRaw(DbPath(), "Gold"), "5");
}

// A session that started with no save at all catches up only into a folder that still has none: a save put in
// place meanwhile (a backup restored, another copy of the game) is not replaced by the new game's first values.
TEST_F(PreferenceStoreTest, SaveThatAppearsWhileTheSessionWaitsIsNotOverwritten) {
    fs::create_directories(saveDir_.parent_path());
    WriteBytes(saveDir_, "a file where the folder should be");
    auto session = OpenStore();
    ASSERT_TRUE(session->IsReadOnly());
    session->SetString("Gold", "0");
    EXPECT_FALSE(session->Save());

    fs::remove(saveDir_);
    {
        auto restored = OpenStore();
        restored->SetString("Gold", "42");
        ASSERT_TRUE(restored->Save());
    }
    LogCapture capture;
    EXPECT_FALSE(session->Save());
    EXPECT_TRUE(session->IsReadOnly());
    EXPECT_TRUE(capture.Contains("holds a saved game this session did not start from"));
    session.reset();
    EXPECT_EQ(ReadRaw(DbPath(), "Gold"), "42");
}

// ---- A save folder that cannot be written: the real save is read, kept as it is, and never overwritten ----

// The unprivileged account a root test drops to: chmod stops it, as it stops a player.
constexpr uid_t kNobody = 65534;

// Runs body as a user that file modes stop and returns what it reports (empty: every check held). As root the body
// runs in a forked child that has dropped to kNobody, and its report comes back through a pipe.
std::string RunUnprivileged(const std::function<std::string()>& body) {
    if (geteuid() != 0) return body();
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    pid_t pid = fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string report;
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) report = "cannot drop root";
        else report = body();
        const char* p = report.data();
        size_t left = report.size();
        while (left > 0) {
            ssize_t n = ::write(fds[1], p, left);
            if (n <= 0) break;
            p += n;
            left -= static_cast<size_t>(n);
        }
        ::close(fds[1]);
        _exit(0);  // skips the test framework's and sanitizers' exit work in the copy of this process
    }
    ::close(fds[1]);
    std::string report;
    char buf[512];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof(buf))) > 0) report.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        report += "the unprivileged child did not finish";
    return report;
}

// Every file of the folder with its bytes.
std::map<std::string, std::string> FolderBytes(const fs::path& dir) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) out[entry.path().filename().string()] = ReadBytes(entry.path());
    return out;
}

void SetModes(const fs::path& dir, fs::perms folder, fs::perms files) {
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, ec);  // the folder's own mode last, so its files can be reached
    for (const auto& entry : fs::directory_iterator(dir, ec)) fs::permissions(entry.path(), files, ec);
    fs::permissions(dir, folder, ec);
}

enum class SaveShape {
    KilledWithWal,
    ClosedCleanly,
    WalWithoutShm,
    HalfWrittenJournal,
    UnreadableFile,
    ChangedBehindTheSession
};

struct ReadOnlyCase {
    const char* name;
    SaveShape shape;
};

void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }

class PreferenceStoreReadOnlyTest : public PreferenceStoreTest, public ::testing::WithParamInterface<ReadOnlyCase> {
protected:
    // Progress written by a game that either closed its store or was killed right after a save, which leaves
    // the newest values in the -wal beside the file.
    void WriteProgress(bool killed) {
        auto write = [this](bool kill) {
            auto result = PreferenceStore::Open(saveDir_.string());
            if (!result.store) return false;
            result.store->SetString("Gold", "42");
            result.store->SetString("Pets", "[{\"id\":3,\"lv\":7}]");
            const bool saved = result.store->Save();
            if (saved && kill) ::kill(getpid(), SIGKILL);  // with the store still open
            return saved;
        };
        if (!killed) {
            ASSERT_TRUE(write(false));
            return;
        }
        pid_t pid = fork();
        if (pid == 0) {
            write(true);
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer did not save";
    }

    // A rollback-journal database (another tool converted it) whose writer was killed in the middle of a
    // transaction: pages of the unfinished change are already in the file, their undo is in the -journal.
    void WriteHalfTransaction() {
        fs::create_directories(saveDir_);
        pid_t pid = fork();
        if (pid == 0) {
            sqlite3* conn = nullptr;
            sqlite3_open(DbPath().c_str(), &conn);
            const std::string sql =
                "PRAGMA journal_mode=DELETE; PRAGMA cache_size=2;"
                "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                "INSERT INTO prefs VALUES('Gold', '42'), ('Pets', '[{\"id\":3,\"lv\":7}]'),"
                "('Filler', '" + std::string(200000, 'f') + "');";
            const char* unfinished = "BEGIN; UPDATE prefs SET value = '77' WHERE key = 'Gold';"
                                     "UPDATE prefs SET value = replace(value, 'f', 'g') WHERE key = 'Filler';";
            if (sqlite3_exec(conn, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
                sqlite3_exec(conn, unfinished, nullptr, nullptr, nullptr) == SQLITE_OK)
                ::kill(getpid(), SIGKILL);
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer did not get half way";
    }
};

TEST_P(PreferenceStoreReadOnlyTest, RealSaveIsShownAndNeverOverwritten) {
    const SaveShape shape = GetParam().shape;
    // Characters a file: URI has to escape, in the folder's name.
    saveDir_ = tmp_ / "saves 100% ?#done";
    const bool walInUse = shape == SaveShape::KilledWithWal || shape == SaveShape::WalWithoutShm;
    const fs::path wal = DbPath().string() + "-wal";
    if (shape == SaveShape::HalfWrittenJournal) {
        WriteHalfTransaction();
        ASSERT_TRUE(fs::file_size(DbPath().string() + "-journal") > 0) << "the unfinished change has its undo";
        const fs::path alone = tmp_ / "alone.sqlite3";
        fs::copy_file(DbPath(), alone);
        ASSERT_EQ(ReadRaw(alone, "Gold"), "77") << "the file alone holds the unfinished change";
        fs::remove(alone);
    } else {
        WriteProgress(walInUse);
    }
    if (walInUse) {
        ASSERT_TRUE(fs::exists(wal) && fs::file_size(wal) > 0) << "the progress is in the -wal";
        // ...and only there: the file alone, as an immutable read would see it, does not have it.
        const fs::path alone = tmp_ / "alone.sqlite3";
        fs::copy_file(DbPath(), alone);
        ASSERT_FALSE(ReadRaw(alone, "Gold").has_value());
        fs::remove(alone);
        if (shape == SaveShape::WalWithoutShm) fs::remove(DbPath().string() + "-shm");
    } else {
        ASSERT_FALSE(fs::exists(wal));
    }
    if (geteuid() == 0) {
        fs::permissions(tmp_, fs::perms(0755));
        for (const auto& entry : fs::recursive_directory_iterator(tmp_)) chown(entry.path().c_str(), kNobody, kNobody);
        chown(tmp_.c_str(), kNobody, kNobody);
    }

    const fs::path dir = saveDir_;
    const fs::path db = DbPath();
    const bool readable = shape != SaveShape::UnreadableFile;
    // Catching up is safe only while the file still holds what the session read.
    const bool catchesUp = readable && shape != SaveShape::ChangedBehindTheSession;
    std::string report = RunUnprivileged([&]() -> std::string {
        std::string failures;
        auto check = [&failures](bool ok, const std::string& what) {
            if (!ok) failures += what + "\n";
        };
        SetModes(dir, fs::perms(0555), fs::perms(0444));
        if (!readable) fs::permissions(db, fs::perms::none);
        const auto before = FolderBytes(dir);

        LogCapture capture;
        auto result = PreferenceStore::Open(dir.string(), kTestBusyTimeoutMs);
        if (!result.store) return "refused: " + result.message;
        PreferenceStore& store = *result.store;
        check(store.IsReadOnly(), "the session is read-only");
        if (readable) {
            check(store.GetString("Gold") == "42", "Gold is the saved 42, not " + store.GetString("Gold"));
            check(store.GetString("Pets") == "[{\"id\":3,\"lv\":7}]", "the saved pets are shown");
        } else {
            check(!store.HasKey("Gold"), "nothing was read from an unreadable file");
        }
        // The session plays on: a new value, and a base record written over what the game thinks is empty.
        store.SetString("Gold", "50");
        store.SetString("Quests", "[]");
        check(!store.Save(), "the first save in a read-only folder reports failure");
        check(!store.Save(), "the second save reports failure too");
        check(store.GetString("Gold") == "50", "the session's change is kept in memory");
        int told = 0;
        for (const auto& record : capture.Records())
            if (record.level != engine::LogLevel::Info) ++told;
        check(told == 1, "one warning for the whole session, got " + std::to_string(told));
        check(capture.Contains("not saved"), "the warning says the progress is not saved");
        check(FolderBytes(dir) == before, "nothing in the folder changed");

        if (shape == SaveShape::ChangedBehindTheSession) {
            // Another copy of the save is put in place while the session still shows the old one.
            SetModes(dir, fs::perms(0755), fs::perms(0644));
            sqlite3* conn = nullptr;
            sqlite3_open(db.c_str(), &conn);
            sqlite3_exec(conn, "UPDATE prefs SET value = '99' WHERE key = 'Gold'", nullptr, nullptr, nullptr);
            sqlite3_close(conn);
        }
        SetModes(dir, fs::perms(0755), fs::perms(0644));
        capture.Clear();
        const bool saved = store.Save();
        check(saved == catchesUp, catchesUp ? "the session catches up once the folder can be written"
                                            : "the session never writes over a save it did not read");
        check(store.IsReadOnly() != catchesUp, "a session that caught up is read-only no more");
        if (!catchesUp) {
            check(capture.Contains("not saved"), "refusing to catch up is told");
            capture.Clear();
            store.SetString("Gold", "51");
            check(!store.Save(), "later saves keep refusing");
            check(capture.Records().empty(), "and say nothing more");
        }
        result.store.reset();

        const std::string gold = ReadRaw(db, "Gold").value_or("(none)");
        const std::string expected = catchesUp ? "50" : shape == SaveShape::ChangedBehindTheSession ? "99" : "42";
        check(gold == expected, "Gold on disk is " + gold + ", expected " + expected);
        check(ReadRaw(db, "Pets") == std::optional<std::string>("[{\"id\":3,\"lv\":7}]"), "the saved pets are kept");
        check(ReadRaw(db, "Quests").has_value() == catchesUp, "the session's new record is written only on catch-up");
        return failures;
    });
    EXPECT_EQ(report, "");
}

INSTANTIATE_TEST_SUITE_P(Saves, PreferenceStoreReadOnlyTest,
                         ::testing::Values(ReadOnlyCase{"KilledWithWal", SaveShape::KilledWithWal},
                                           ReadOnlyCase{"ClosedCleanly", SaveShape::ClosedCleanly},
                                           ReadOnlyCase{"WalWithoutShm", SaveShape::WalWithoutShm},
                                           ReadOnlyCase{"HalfWrittenJournal", SaveShape::HalfWrittenJournal},
                                           ReadOnlyCase{"UnreadableFile", SaveShape::UnreadableFile},
                                           ReadOnlyCase{"ChangedBehindTheSession", SaveShape::ChangedBehindTheSession}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, FailedSaveIsLoggedAndRetriedByTheNextSave) {
    auto store = OpenStore();
    store->SetString("Gold", "1");
    ASSERT_TRUE(store->Save());

    // Another connection holding the write lock makes the save fail, as root too; rolling it back removes the cause.
    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &blocker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    store->SetString("Gold", "2");
    store->SetString("Gems", "7");
    store->DeleteKey("Missing");
    {
        LogCapture capture;
        EXPECT_FALSE(store->Save());
        EXPECT_TRUE(capture.ContainsError("Preferences not saved to " + DbPath().string()));
    }
    EXPECT_TRUE(store->HasUnsavedChanges());
    EXPECT_EQ(store->GetString("Gold"), "2");

    ASSERT_EQ(sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(blocker);

    LogCapture capture;
    EXPECT_TRUE(store->Save());
    EXPECT_TRUE(capture.Errors().empty());
    EXPECT_FALSE(store->HasUnsavedChanges());
    store.reset();
    EXPECT_EQ(ReadRaw(DbPath(), "Gold"), "2");
    EXPECT_EQ(ReadRaw(DbPath(), "Gems"), "7");
}

// A backup tool or an sqlite3 shell holding a lock on a database still in rollback-journal mode when the game starts.
struct BusyCase {
    const char* name;
    const char* begin;  // how the other connection holds the file
    bool readable;      // whether the store can still read it while it is held
};

void PrintTo(const BusyCase& c, std::ostream* os) { *os << c.name; }

class PreferenceStoreBusyTest : public PreferenceStoreTest, public ::testing::WithParamInterface<BusyCase> {};

TEST_P(PreferenceStoreBusyTest, BusyFileAtStartIsKeptAndRetriedByTheNextSave) {
    fs::create_directories(saveDir_);
    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &blocker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(blocker,
                           "PRAGMA journal_mode=DELETE; CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                           "INSERT INTO prefs VALUES('Gold', '42'), ('Pets', '[3]');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(blocker, GetParam().begin, nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string bytes = ReadBytes(DbPath());

    LogCapture capture;
    auto store = OpenStore();
    EXPECT_FALSE(fs::exists(DbPath().string() + ".corrupt-1")) << "a busy file is not a damaged one";
    EXPECT_TRUE(ReadBytes(DbPath()) == bytes) << "the held file is untouched";
    EXPECT_EQ(store->GetString("Gold"), GetParam().readable ? "42" : "");
    store->SetString("Gold", "50");
    EXPECT_FALSE(store->Save());

    ASSERT_EQ(sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(blocker);
    // A session that read the file catches up; one that could not read it never writes over it.
    EXPECT_EQ(store->Save(), GetParam().readable);
    store.reset();
    EXPECT_EQ(ReadRaw(DbPath(), "Gold"), GetParam().readable ? "50" : "42");
    EXPECT_EQ(ReadRaw(DbPath(), "Pets"), "[3]");
}

INSTANTIATE_TEST_SUITE_P(Locks, PreferenceStoreBusyTest,
                         ::testing::Values(BusyCase{"Reserved", "BEGIN IMMEDIATE", true},
                                           BusyCase{"Exclusive", "BEGIN EXCLUSIVE", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// SQLite's busy handler sleeps through its VFS. This one makes itself the default for its lifetime and, instead of
// sleeping, runs onSleep: a test can release a lock at the moment a connection starts waiting, and nothing waits
// on the clock.
class SleepHookVfs {
public:
    SleepHookVfs() {
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = *base_;
        vfs_.zName = "zorvale-test-sleep-hook";
        vfs_.pNext = nullptr;
        vfs_.xSleep = &SleepHookVfs::Sleep;
        active_ = this;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~SleepHookVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
        active_ = nullptr;
    }
    SleepHookVfs(const SleepHookVfs&) = delete;
    SleepHookVfs& operator=(const SleepHookVfs&) = delete;

    std::function<void()> onSleep;
    int sleeps = 0;

private:
    static int Sleep(sqlite3_vfs*, int microseconds) {
        if (active_) {
            ++active_->sleeps;
            if (active_->onSleep) active_->onSleep();
        }
        return microseconds;
    }
    static inline SleepHookVfs* active_ = nullptr;
    sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs vfs_{};
};

// Another program's lock that ends while the store waits costs nothing: at start the real save is read and the
// store attaches, and a save goes through.
TEST_F(PreferenceStoreTest, LockReleasedWhileTheStoreWaitsIsNotAFailure) {
    fs::create_directories(saveDir_);
    SleepHookVfs vfs;  // outlives every connection below
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &raw), SQLITE_OK);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> blocker(raw, &sqlite3_close);
    ASSERT_EQ(sqlite3_exec(blocker.get(),
                           "PRAGMA journal_mode=DELETE; CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                           "INSERT INTO prefs VALUES('Gold', '42');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(blocker.get(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    vfs.onSleep = [conn = blocker.get()] {
        if (sqlite3_get_autocommit(conn) == 0) sqlite3_exec(conn, "ROLLBACK", nullptr, nullptr, nullptr);
    };

    LogCapture capture;
    // A minute: the test passes only if the store waits, and the hook ends the wait at once.
    auto result = PreferenceStore::Open(saveDir_.string(), 60000);
    ASSERT_NE(result.store, nullptr);
    PreferenceStore& store = *result.store;
    EXPECT_GT(vfs.sleeps, 0) << "the store waited";
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetString("Gold"), "42");

    ASSERT_EQ(sqlite3_exec(blocker.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    vfs.sleeps = 0;
    store.SetString("Gold", "50");
    EXPECT_TRUE(store.Save());
    EXPECT_GT(vfs.sleeps, 0);
    EXPECT_TRUE(capture.Errors().empty());
    result.store.reset();
    EXPECT_EQ(ReadRaw(DbPath(), "Gold"), "50");
}

TEST_F(PreferenceStoreTest, SecondStoreInTheSameProcessIsRefused) {
    auto first = OpenStore();
    first->SetString("Gold", "3");

    auto second = PreferenceStore::Open(saveDir_.string());
    EXPECT_TRUE(second.refused);
    EXPECT_EQ(second.store, nullptr);
    EXPECT_EQ(second.message, "Another Zorvale is already running with save folder " + saveDir_.string());

    // The refusal left the first store's files alone.
    EXPECT_TRUE(first->Save());
    first.reset();
    auto third = OpenStore();  // the lock went with the first store
    EXPECT_EQ(third->GetString("Gold"), "3");
}

// Exit codes of a child that opens the save folder.
constexpr int kChildRefused = 0;
constexpr int kChildOpened = 10;
constexpr int kChildOther = 20;

int OpenInChild(const std::string& dir) {
    pid_t pid = fork();
    if (pid == 0) {
        auto result = PreferenceStore::Open(dir);
        int code = kChildOther;
        if (result.refused && result.message.find(dir) != std::string::npos) code = kChildRefused;
        else if (result.store && result.store->IsPersistent()) code = kChildOpened;
        _exit(code);  // skips the test framework's and sanitizers' exit work in the copy of this process
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST_F(PreferenceStoreTest, SecondProcessIsRefused) {
    auto store = OpenStore();
    EXPECT_EQ(OpenInChild(saveDir_.string()), kChildRefused);
    store.reset();
    EXPECT_EQ(OpenInChild(saveDir_.string()), kChildOpened);
}

TEST(PreferenceStoreInMemory, KeepsValuesAndSavesWithoutDisk) {
    auto store = PreferenceStore::InMemory();
    EXPECT_EQ(store->GetString("Missing", "def"), "def");
    store->SetString("Key", "v");
    EXPECT_TRUE(store->HasKey("Key"));
    EXPECT_TRUE(store->Save());
    EXPECT_FALSE(store->HasUnsavedChanges());
    store->DeleteKey("Key");
    EXPECT_FALSE(store->HasKey("Key"));
    EXPECT_FALSE(store->IsPersistent());
}

// One commit per save that had something to write, heard after the values are in place, on disk or not.
TEST_F(PreferenceStoreTest, EveryCommitIsCountedAndHeardOnce) {
    auto disk = OpenStore();
    auto memory = PreferenceStore::InMemory();
    for (PreferenceStore* store : {disk.get(), memory.get()}) {
        std::vector<std::string> heard;
        store->onCommitted = [&heard](const PreferenceStore& s) { heard.push_back(s.GetString("Gold")); };
        EXPECT_TRUE(store->Save());  // nothing to write
        store->SetString("Gold", "1");
        store->SetString("Gems", "2");
        EXPECT_TRUE(store->Save());
        store->DeleteKey("Gems");
        EXPECT_TRUE(store->Save());
        EXPECT_EQ(store->CommitCount(), 2);
        EXPECT_EQ(heard, (std::vector<std::string>{"1", "1"}));
        store->onCommitted = nullptr;
    }
}

// Sets or clears one variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PreferenceStoreDefaultSaveDir, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/home/u", "/data/xdg/zorvale"},
        {"/data/xdg/", "/home/u", "/data/xdg/zorvale"},
        {nullptr, "/home/u", "/home/u/.local/share/zorvale"},
        {"", "/home/u", "/home/u/.local/share/zorvale"},
        {"relative/xdg", "/home/u", "/home/u/.local/share/zorvale"},  // relative values are invalid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(PreferenceStore::DefaultSaveDir(), c.expected);
    }
}

}  // namespace
