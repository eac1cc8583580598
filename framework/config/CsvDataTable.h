// A whole comma-separated input held in memory: the first record names the columns, the rest are rows.
#pragma once

#include <string>
#include <vector>

namespace KLOFramework::Config {

class CsvDataTable {
public:
    std::vector<std::string> Columns;
    // Each row holds exactly Columns.size() texts: short records are padded with "", long ones cut.
    std::vector<std::vector<std::string>> Rows;
};

}  // namespace KLOFramework::Config
