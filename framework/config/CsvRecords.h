// A list of records, in input order.
#pragma once

#include <vector>

#include "framework/config/CsvRecord.h"

namespace KLOFramework::Config {

using CsvRecords = std::vector<CsvRecord>;

}  // namespace KLOFramework::Config
