// Cost of reading a 200-row table: parsing its text alone, and a whole load through the asset folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/resources/Resources.h"
#include "framework/config/ConfigColumns.h"
#include "framework/config/Configs.h"
#include "framework/config/CsvConfigReader.h"

namespace {

using namespace KLOFramework::Config;

// The widest row of the game's tables: fourteen columns of ints, texts, doubles and floats.
struct StageRow : IConfigItem {
    int32_t mapId = 0, lvHp = 0, lvAttack = 0, lvArmor = 0, powerDesire = 0, risky = 0, factoryPieces = 0, foodCreate = 0;
    std::string modelId;
    double expAttack = 0, expArmor = 0;
    float rHp = 0, rAttack = 0, rArmor = 0;

    // The column list is a function-local static, built on the first call and shared by all rows,
    // so reading a row does not rebuild it.
    static const ConfigColumns<StageRow>& Columns() {
        using C = ConfigColumns<StageRow>;
        // Each entry ties a header name to a member. The names must match the header line written
        // by StageText.
        static const C columns{C::Field("mapId", &StageRow::mapId),       C::Field("modelId", &StageRow::modelId),
                               C::Field("lvHp", &StageRow::lvHp),         C::Field("lvAttack", &StageRow::lvAttack),
                               C::Field("lvArmor", &StageRow::lvArmor),   C::Field("powerDesire", &StageRow::powerDesire),
                               C::Field("risky", &StageRow::risky),       C::Field("factoryPieces", &StageRow::factoryPieces),
                               C::Field("expAttack", &StageRow::expAttack), C::Field("expArmor", &StageRow::expArmor),
                               C::Field("foodCreate", &StageRow::foodCreate), C::Field("rHp", &StageRow::rHp),
                               C::Field("rAttack", &StageRow::rAttack),   C::Field("rArmor", &StageRow::rArmor)};
        return columns;
    }
    void OnReadImpl(IConfigReader& reader) override { Columns().Read(*this, reader); }
    // The row's id is its mapId as text, so row 7 has the id "7".
    std::string GetId() const override { return std::to_string(mapId); }
};

class StageTable : public Configs<StageRow> {
public:
    std::string FileName() const override { return "Export_BenchStage"; }
};

// Builds the header and then rows numbered from 1, with ids that do not repeat. Row 7 reads
// 7,Pet2_2,7,7,7,9,50,14,105.5,84.25,30,1.2,1.1,0.9: the model is 7 % 6 + 1 = 2, factoryPieces is
// 7 * 2, and the two fractions start from 7 * 15 and 7 * 12.
std::string StageText(int rows) {
    std::string text = "mapId,modelId,lvHp,lvAttack,lvArmor,powerDesire,risky,factoryPieces,expAttack,expArmor,"
                       "foodCreate,rHp,rAttack,rArmor\n";
    for (int i = 1; i <= rows; ++i) {
        text += std::to_string(i) + ",Pet" + std::to_string(i % 6 + 1) + "_2," + std::to_string(i) + "," +
                std::to_string(i) + "," + std::to_string(i) + ",9,50," + std::to_string(i * 2) + "," +
                std::to_string(i * 15) + ".5," + std::to_string(i * 12) + ".25,30,1.2,1.1,0.9\n";
    }
    return text;
}

// Only the reader's constructor and its id count are timed; no StageRow is filled here.
void BM_ParseTableText200(benchmark::State& state) {
    const std::string text = StageText(200);
    for (auto _ : state) {
        CsvConfigReader reader(text);
        benchmark::DoNotOptimize(reader.idCount());
    }
}
BENCHMARK(BM_ParseTableText200);

void BM_LoadTable200(benchmark::State& state) {
    // The asset root is shared by the whole process, so it is kept here and put back after the
    // loop for the benchmarks that run later.
    const std::string previousRoot = engine::Resources::Root();
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "zorvale-bench-configs";
    std::filesystem::create_directories(root / "Game" / "Configs");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the first Load reads it. Its name is StageTable's FileName plus ".csv".
    std::ofstream(root / "Game" / "Configs" / "Export_BenchStage.csv", std::ios::binary) << StageText(200);
    engine::Resources::SetRoot(root.string());
    // One table object is loaded again on each pass, so the timing covers repeated loads into the
    // same table.
    StageTable table;
    for (auto _ : state) {
        table.Load();
        benchmark::DoNotOptimize(table.Count());
    }
    engine::Resources::SetRoot(previousRoot);
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_LoadTable200);

}  // namespace
