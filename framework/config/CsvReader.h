// Reads comma-separated text one line at a time and splits each line into fields (quotes, doubled quotes).
#pragma once

#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/config/CsvDataTable.h"

namespace KLOFramework::Config {

// Input is UTF-8 throughout; a UTF-8 byte-order mark at the start of the input is skipped.
class CsvReader {
public:
    enum class Type { File = 0, Stream = 1, String = 2 };

    // Opens a file. A missing or unreadable file logs "The file '{0}' does not exist." and gives nullopt.
    static std::optional<CsvReader> FromFile(const std::string& filePath);
    // Reads a caller's stream from its start; the stream must outlive the reader and is never closed by it.
    explicit CsvReader(std::istream& stream);
    // Reads a text held in memory (the reader keeps its own copy).
    explicit CsvReader(std::string_view csvContent);

    CsvReader(CsvReader&&) noexcept = default;
    CsvReader& operator=(CsvReader&&) noexcept = default;
    CsvReader(const CsvReader&) = delete;
    CsvReader& operator=(const CsvReader&) = delete;

    // Reads the next line into Fields; false at the end of the input (Fields is then empty-handed).
    bool ReadNextRecord();
    // The fields of the current record; nullopt before the first record and after the end.
    const std::optional<std::vector<std::string>>& Fields() const { return fields_; }
    std::optional<int> FieldCount() const;

    // Rewinds and reads everything: the first record names the columns, every further record is a row.
    CsvDataTable ReadIntoDataTable();

    // Releases the input; a stream passed in by the caller stays open. Later reads give false.
    void Dispose();

    Type SourceType() const { return type_; }

    bool TrimColumns = false;
    // Kept for callers; the reader itself never looks at it.
    bool HasHeaderRow = false;

    // Splits one line (without its terminator) by the rules of this format.
    static std::vector<std::string> SplitLine(std::string_view line, bool trimColumns);

private:
    CsvReader(std::unique_ptr<std::istream> owned, Type type);
    bool ReadLine(std::string& line);
    void Rewind();
    void ParseLine(std::string_view line);
    static void SplitInto(std::string_view line, bool trimColumns, std::string& columnBuilder,
                          std::vector<std::string>& out);

    std::unique_ptr<std::istream> owned_;
    std::istream* stream_ = nullptr;
    Type type_ = Type::String;
    std::string columnBuilder_;
    std::string line_;
    std::optional<std::vector<std::string>> fields_;
};

}  // namespace KLOFramework::Config
