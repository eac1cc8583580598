// Fuzz target: arbitrary bytes as a table, through the line reader and the tables' cell cursor. Neither
// may crash, and a read must end: the cursor hands out each cell of its records once.
//
// Input: the whole input is the table text; its first byte also picks whether columns are trimmed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/config/CsvConfigReader.h"
#include "framework/config/CsvReader.h"
#include "tools/fuzz/FuzzLog.h"

namespace {

using KLOFramework::Config::CsvConfigReader;
using KLOFramework::Config::CsvReader;

void ReadLines(std::string_view text, bool trim) {
    Zorvale::fuzz::FuzzLog& log = Zorvale::fuzz::FuzzLog::Install();
    CsvReader reader(text);
    reader.TrimColumns = trim;
    // Each record takes at least one byte of the input (its line end) except a last line without one.
    size_t records = 0;
    while (reader.ReadNextRecord()) {
        if (!reader.Fields()) log.Fail("a record was read but has no fields");
        if (++records > text.size() + 1) log.Fail("the line reader gives more records than the input has lines");
    }
    if (reader.Fields()) log.Fail("fields are left after the end of the input");

    const auto table = reader.ReadIntoDataTable();
    for (const auto& row : table.Rows)
        if (row.size() != table.Columns.size()) log.Fail("a row of the data table is not as wide as its header");
    if (table.Rows.size() + (table.Columns.empty() && table.Rows.empty() ? 0 : 1) > records)
        log.Fail("the data table has more rows than the input has records");
}

void WalkCells(std::string_view text) {
    Zorvale::fuzz::FuzzLog& log = Zorvale::fuzz::FuzzLog::Install();
    CsvConfigReader reader(text);
    const int64_t cells = static_cast<int64_t>(reader.idCount()) * reader.fieldCount();
    // One more than the cells: a single-column table reads its last cell after the cursor stands on it.
    const int64_t bound = cells + 1;
    int64_t reads = 0;
    while (reader.HasNext() && reads <= bound) {
        // Alternate the two kinds of read so both walk the records.
        if (reads % 2 == 0) {
            // Every number reader takes whatever a cell holds: a value or 0, never a fault.
            const std::string cell = reader.ReadString();
            (void)CsvConfigReader::ParseInt(cell);
            (void)CsvConfigReader::ParseLong(cell);
            (void)CsvConfigReader::ParseFloat(cell);
            (void)CsvConfigReader::ParseDouble(cell);
        } else {
            (void)reader.ReadDoubleArr();
        }
        ++reads;
        if (reader.Failed()) break;
    }
    if (reader.idCount() > 0 && reader.Failed())
        log.Fail("the cursor failed inside a table that has records");
    if (reader.idCount() > 0 && reads > bound) log.Fail("the cursor handed out more cells than its records have");
    // A table without records (a header alone, or rows that all miss its width) must say why and end;
    // it once read as no records and no error, with a cursor that never said it was done.
    if (reader.idCount() == 0 && reader.Error().empty() && reader.HasNext())
        log.Fail("a table without records has no error and never ends");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Zorvale::fuzz::FuzzLog::Install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Zorvale::fuzz::FuzzLog::Install().Clear();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool trim = size > 0 && (data[0] & 1) != 0;
    ReadLines(text, trim);
    WalkCells(text);
    return 0;
}
