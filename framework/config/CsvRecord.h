// One comma-separated record kept as plain texts; a small value for callers that collect records.
#pragma once

#include <string>
#include <vector>

namespace KLOFramework::Config {

class CsvRecord {
public:
    std::vector<std::string> Fields;

    int FieldCount() const { return static_cast<int>(Fields.size()); }
};

}  // namespace KLOFramework::Config
