// Fuzz target: one of the game's tables replaced by arbitrary text, then the whole game's data loaded as
// at a start: the eight tables, the balance check over them and the models built on them. Nothing may
// crash; a broken table is the log's and the balance check's business.
//
// Input: the first byte picks the table ((byte - '0') mod 8, in the registry's load order: food,
// evolution, stage, factory, attack, armor, hp, quest), the rest replaces that table's file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/LocalClock.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/mvc/AppBase.h"
#include "game/data/BalanceCheck.h"
#include "game/data/ConfigManager.h"
#include "game/data/StatType.h"
#include "game/models/ModelManager.h"
#include "game/shell/ZVGame.h"
#include "tools/fuzz/FuzzLog.h"

namespace {

namespace fs = std::filesystem;

struct Table {
    fs::path file;         // in the scratch asset root
    std::string original;  // the shipped text, put back after every input
};

// A scratch asset root holding a copy of the shipped tables, removed when the process ends.
class ScratchTables {
public:
    ScratchTables() {
        // Memory-backed where there is such a folder: every input writes a table.
        for (const fs::path& base : {fs::path("/dev/shm"), fs::temp_directory_path()}) {
            std::string tmpl = (base / "zorvale-fuzz-tables-XXXXXX").string();
            if (mkdtemp(tmpl.data()) != nullptr) {
                root_ = tmpl;
                break;
            }
        }
        if (root_.empty()) {
            std::fprintf(stderr, "cannot make a scratch folder for the tables\n");
            std::abort();
        }
        const fs::path from = fs::path(ZORVALE_ASSETS) / "Game" / "Configs";
        fs::create_directories(root_ / "Game" / "Configs");
        fs::copy(from, root_ / "Game" / "Configs", fs::copy_options::recursive);
        engine::Resources::SetRoot(root_.string());

        // The registry names its tables; their files are found through the tables themselves.
        Zorvale::ConfigManager names;
        names.Init();
        for (std::string name : {names.foodConfig->FileName(), names.evolutionConfig->FileName(),
                                 names.stageConfig->FileName(), names.factoryConfig->FileName(),
                                 names.attackConfig->FileName(), names.armorConfig->FileName(),
                                 names.hpConfig->FileName(), names.questConfig->FileName()}) {
            Table t;
            t.file = root_ / "Game" / "Configs" / (name + ".csv");
            std::ifstream in(t.file, std::ios::binary);
            t.original.assign(std::istreambuf_iterator<char>(in), {});
            if (t.original.empty()) {
                std::fprintf(stderr, "the shipped table %s is missing or empty\n", t.file.c_str());
                std::abort();
            }
            tables_.push_back(std::move(t));
        }
    }
    ~ScratchTables() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    const std::vector<Table>& tables() const { return tables_; }

    static void Put(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }

private:
    fs::path root_;
    std::vector<Table> tables_;
};

ScratchTables& Scratch() {
    static ScratchTables scratch;
    return scratch;
}

// What screens ask of the tables, over a range wider than any sound table, so lookups past the rows run.
void AskTables(const Zorvale::ConfigManager& configs) {
    for (Zorvale::StatType stat : {Zorvale::StatType::HP, Zorvale::StatType::Attack, Zorvale::StatType::Armor}) {
        const Zorvale::ExpConfig* table = configs.GetStatTable(stat);
        if (table != nullptr) (void)table->MaxLevel();
        for (int level : {-1, 0, 1, 2, 50, 1000}) (void)configs.GetStatConfig(stat, level);
        for (double exp : {0.0, 1.0, 1e6, 1e308}) (void)configs.ApplyStatExp(stat, 1, exp);
    }
    for (int level : {-1, 0, 1, 5, 40}) (void)configs.foodConfig->GetConfig(level);
    for (int i : {-1, 0, configs.stageConfig->Count() - 1, configs.stageConfig->Count()})
        (void)configs.stageConfig->GetConfigAt(i);
    (void)Zorvale::BalanceCheck::Run(configs);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Zorvale::fuzz::FuzzLog::Install();
    Scratch();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Zorvale::fuzz::FuzzLog::Install().Clear();
    const std::vector<Table>& tables = Scratch().tables();
    const Table& table = tables[static_cast<uint8_t>(data[0] - '0') % tables.size()];
    ScratchTables::Put(table.file, std::string(reinterpret_cast<const char*>(data + 1), size - 1));

    engine::LocalClock::Global().Set(engine::DateTime(2026, 12, 23, 8, 49, 13, 0, 120));
    {
        // A new player's start on those tables: every model takes its base data from them, then is written.
        auto store = engine::PreferenceStore::InMemory();
        auto game = KLOFramework::MVC::AppBase::Create<Zorvale::ZVGame>(*store);
        if (game && game->configs()) AskTables(*game->configs());
        if (game && game->models()) game->models()->WriteAll();
    }
    ScratchTables::Put(table.file, table.original);
    return 0;
}
