// Presents a table's CSV text as one cursor over all its cells; a record may span several lines,
// and array columns collect one text per line of the record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/config/IConfigReader.h"

namespace KLOFramework::Config {

class CsvConfigReader final : public IConfigReader {
public:
    static constexpr char delimiter = ',';

    // Builds the records. Text without a header line, without a row that has the header's number of cells,
    // or whose first data line continues no record, leaves the reader without records and says why in
    // Error(). Every other line whose number of cells differs from the header's is skipped and logged with
    // its line in the text (the header is line 1) and tableName when one is given.
    explicit CsvConfigReader(std::string_view textData, std::string_view tableName = {});

    // Empty when the text was turned into at least one record.
    const std::string& Error() const { return error_; }

    // False without records: there is nothing to read, and a read would fail.
    bool HasNext() const override;
    // Moves to the next cell; stays on the last cell of the last record and gives false there.
    bool Next();
    // The first text of the cell under the cursor, then Next(). Without records it fails (see Failed()).
    std::string Read();
    // Every text of the cell under the cursor, one per line of its record, then Next().
    std::vector<std::string> ReadArray();

    int32_t ReadInt() override;
    int64_t ReadLong() override;
    float ReadFloat() override;
    double ReadDouble() override;
    std::string ReadString() override;
    std::vector<int32_t> ReadIntArr() override;
    std::vector<float> ReadFloatArr() override;
    std::vector<double> ReadDoubleArr() override;
    std::vector<int64_t> ReadLongArr() override;
    std::vector<std::string> ReadStringArr() override;

    int fieldCount() const { return fieldCount_; }
    int idCount() const { return static_cast<int>(data_.size()); }
    int currentIdPosition() const { return currentIdPosition_; }
    int currentFieldPosition() const { return currentFieldPosition_; }
    // Cells handed out so far, for checking that a row type reads as many columns as the header has.
    int64_t ReadCount() const { return readCount_; }

    // Set by a read that found no cell (a table without records); the position is the cursor's at that read.
    bool Failed() const { return failed_; }

    // Integers: optional blanks around, an optional sign, decimal digits; anything else (or overflow) is 0.
    static int32_t ParseInt(std::string_view text);
    static int64_t ParseLong(std::string_view text);
    // Reals: decimal digits with at most one point; no sign, blanks or exponent. Anything else is 0.
    static float ParseFloat(std::string_view text);
    static double ParseDouble(std::string_view text);

private:
    bool OnLastCell() const;
    const std::vector<std::string>* Cell();

    // data_[record][field] holds that field's texts over the lines of the record.
    std::vector<std::vector<std::vector<std::string>>> data_;
    int fieldCount_ = 0;
    int currentIdPosition_ = 0;
    int currentFieldPosition_ = 0;
    int64_t readCount_ = 0;
    bool lastCellRead_ = false;
    bool failed_ = false;
    std::string error_;
};

}  // namespace KLOFramework::Config
