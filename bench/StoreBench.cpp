// Cost of one preference save after one changed key, on a real database in a temporary folder, and the
// same commit made straight with SQLite beside it.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"

namespace fs = std::filesystem;

// Each benchmark makes its own temporary folder, opens a store in it, seeds ten keys and saves
// them untimed, then times saves in which one key has changed. The second benchmark also drives
// RawCommit on a database of its own, giving both sides the same rows, and reports the two times
// and their ratio as counters. The order matters: seeding comes before the loop so that its cost
// stays out of the timing, and the stores and connections live in an inner block so that they are
// gone before the folder is deleted.
static void BM_StoreSaveOneChangedKey(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "zorvale-bench-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so from here on pattern holds the real
    // folder path.
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    {
        auto result = engine::PreferenceStore::Open(pattern);
        // A store can open without being persistent, and timing that one would leave out the disk
        // work measured here.
        if (!result.store || !result.store->IsPersistent()) {
            state.SkipWithError("cannot open the store");
        } else {
            auto& store = *result.store;
            for (int i = 0; i < 10; ++i) store.SetString("Key" + std::to_string(i), std::string(64, 'a' + i));
            store.Save();
            long n = 0;
            for (auto _ : state) {
                // The counter gives a new text on each pass ("0", "1", "2"), so the save has a
                // change to write.
                store.SetString("Key3", std::to_string(n++));
                if (!store.Save()) state.SkipWithError("save failed");
            }
        }
    }
    std::error_code ec;
    fs::remove_all(pattern, ec);
}
BENCHMARK(BM_StoreSaveOneChangedKey)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

namespace {

// The floor of a save: the same one-row commit written straight to SQLite at the store's settings (WAL,
// synchronous=FULL, the prefs table, a prepared upsert in an immediate transaction).
class RawCommit {
public:
    // Any step that fails leaves upsert_ null, which is what IsOpen tests. The table has to exist
    // before the prepare, because SQLite resolves table names when it compiles a statement.
    explicit RawCommit(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) return;
        sqlite3_busy_timeout(db_, engine::PreferenceStore::kDefaultBusyTimeoutMs);
        if (Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=FULL") &&
            Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)"))
            sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1,
                               SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    }
    ~RawCommit() {
        // Finalize comes first: sqlite3_close refuses to close a connection that still has
        // statements. Finalizing a null statement does nothing.
        sqlite3_finalize(upsert_);
        if (db_) sqlite3_close(db_);
    }
    // A copy would finalize the same statement and close the same connection twice.
    RawCommit(const RawCommit&) = delete;
    RawCommit& operator=(const RawCommit&) = delete;

    bool IsOpen() const { return upsert_ != nullptr; }
    // One transaction holding the given rows.
    bool Commit(const std::vector<std::pair<std::string, std::string>>& rows) {
        // IMMEDIATE takes the write lock here, so a lock conflict shows up before any row is
        // bound.
        if (!Exec("BEGIN IMMEDIATE")) return false;
        for (const auto& [key, value] : rows) {
            // SQLITE_STATIC makes SQLite use the caller's bytes without copying them, so rows must
            // stay unchanged until the bindings are cleared below.
            sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_text(upsert_, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
            const int rc = sqlite3_step(upsert_);
            // The step's result is kept in rc before the reset, and the reset must come before the
            // next row's binds, which SQLite rejects on a statement still in progress.
            sqlite3_reset(upsert_);
            sqlite3_clear_bindings(upsert_);
            if (rc != SQLITE_DONE) {
                // Without the rollback the transaction would stay open and the next BEGIN would
                // fail.
                Exec("ROLLBACK");
                return false;
            }
        }
        return Exec("COMMIT");
    }

private:
    bool Exec(const char* sql) { return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace

// The store's save of one changed key and the raw commit of the same row, timed in turn in each iteration
// (disk syncs vary from moment to moment on a shared machine); the iteration time is the store's.
static void BM_StoreSaveOneChangedKeyVsRawCommit(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "zorvale-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    {
        // Both databases sit under one folder, so they share a file system, but they are separate
        // files and do not wait on each other's locks.
        auto result = engine::PreferenceStore::Open((fs::path(pattern) / "game").string());
        RawCommit raw((fs::path(pattern) / "floor.sqlite3").string());
        if (!result.store || !result.store->IsPersistent() || !raw.IsOpen()) {
            state.SkipWithError("cannot open the store or the floor's database");
        } else {
            auto& store = *result.store;
            std::vector<std::pair<std::string, std::string>> rows;
            for (int i = 0; i < 10; ++i) {
                store.SetString("Key" + std::to_string(i), std::string(64, 'a' + i));
                rows.emplace_back("Key" + std::to_string(i), std::string(64, 'a' + i));
            }
            store.Save();
            raw.Commit(rows);
            using Clock = std::chrono::steady_clock;
            double gameSeconds = 0., floorSeconds = 0.;
            long n = 0;
            std::vector<std::pair<std::string, std::string>> one = {{"Key3", ""}};
            for (auto _ : state) {
                const std::string value = std::to_string(n++);
                // The row is filled in before the first clock reading, so preparing the text
                // counts for neither side.
                one[0].second = value;
                const auto t0 = Clock::now();
                store.SetString("Key3", value);
                const bool saved = store.Save();
                // This one reading ends the store's span and starts the raw commit's.
                const auto t1 = Clock::now();
                const bool committed = raw.Commit(one);
                const auto t2 = Clock::now();
                if (!saved || !committed) {
                    state.SkipWithError(saved ? "the raw commit failed" : "save failed");
                    break;
                }
                const double game = std::chrono::duration<double>(t1 - t0).count();
                state.SetIterationTime(game);
                gameSeconds += game;
                floorSeconds += std::chrono::duration<double>(t2 - t1).count();
            }
            const double iterations = static_cast<double>(state.iterations());
            // Guards the divisions below when no iteration was completed.
            if (iterations > 0. && floorSeconds > 0.) {
                // Totals in seconds become microseconds per iteration: 0.03 s over 100 iterations
                // gives 300. The ratio divides the totals, so with 0.02 s for the raw commits it
                // is 1.5.
                state.counters["game_us"] = gameSeconds * 1e6 / iterations;
                state.counters["floor_us"] = floorSeconds * 1e6 / iterations;
                state.counters["ratio"] = gameSeconds / floorSeconds;
            }
        }
    }
    std::error_code ec;
    fs::remove_all(pattern, ec);
}
// UseManualTime makes the library report the value given to SetIterationTime; otherwise the raw
// commit would count in the iteration time too.
BENCHMARK(BM_StoreSaveOneChangedKeyVsRawCommit)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
