// Groups lines into records by the id in the first field, then walks the cells record by record.
#include "framework/config/CsvConfigReader.h"

#include <charconv>
#include <limits>

#include "engine/core/Log.h"
#include "framework/config/CsvReader.h"

namespace KLOFramework::Config {
namespace {

// Turns table text into records and serves them cell by cell to the typed read calls. The
// constructor does all the parsing through CsvReader and fills data_, which later calls only read.
// Each typed read goes through Cell(), which counts the read and checks the cursor, then Next(),
// then a parse function that yields 0 for text it does not accept. HasNext() is meant to be asked
// between rows, since it turns false once the cursor reaches the last cell, even when that cell of
// a wider row is still unread.
bool IsTableBlank(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// Trailing line breaks would otherwise come back as blank lines, and leading ones would make an
// empty line the header. Tabs are kept. The result is a view into the caller's text.
std::string_view TrimTable(std::string_view s) {
    while (!s.empty() && IsTableBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsTableBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Line breaks in the blanks trimmed off the front, so that a logged line number is the line in the file.
int LeadingLineBreaks(std::string_view s) {
    int breaks = 0;
    for (size_t i = 0; i < s.size() && IsTableBlank(s[i]); ++i) {
        // A CR directly before an LF is left for the LF to count, so "\r\n\r\n" gives 2 and a lone
        // CR still gives 1.
        if (s[i] == '\n') ++breaks;
        else if (s[i] == '\r' && (i + 1 >= s.size() || s[i + 1] != '\n')) ++breaks;
    }
    return breaks;
}

bool IsNumberBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

template <typename Int>
Int ParseInteger(std::string_view text) {
    while (!text.empty() && IsNumberBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsNumberBlank(text.back())) text.remove_suffix(1);
    // from_chars takes a minus itself but no plus; a second sign or a lone sign must fail.
    std::string_view digits = text;
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        digits = text;
    } else if (!text.empty() && text.front() == '-') {
        digits = text.substr(1);
    }
    // Checking the character after the sign rejects "+-5", which from_chars would otherwise read
    // as -5 once the plus is removed.
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') return 0;
    Int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // The end check refuses partly numeric text: "12a" gives 0, not 12. Overflow arrives through
    // ec and also gives 0.
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

// Screens the characters first because from_chars in fixed format would also take a minus sign,
// "inf" and "nan". ".5" and "5." pass; "-1.5", "1e3" and "." give 0.
template <typename Real>
Real ParseReal(std::string_view text) {
    int digits = 0;
    int points = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.') {
            ++points;
        } else {
            return 0;
        }
    }
    if (digits == 0 || points > 1) return 0;
    Real value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

}  // namespace

int32_t CsvConfigReader::ParseInt(std::string_view text) { return ParseInteger<int32_t>(text); }
int64_t CsvConfigReader::ParseLong(std::string_view text) { return ParseInteger<int64_t>(text); }
float CsvConfigReader::ParseFloat(std::string_view text) { return ParseReal<float>(text); }
double CsvConfigReader::ParseDouble(std::string_view text) { return ParseReal<double>(text); }

CsvConfigReader::CsvConfigReader(std::string_view textData, std::string_view tableName) {
    CsvReader csv(TrimTable(textData));
    if (!csv.ReadNextRecord()) {
        error_ = "the text has no header line";
        return;
    }
    fieldCount_ = *csv.FieldCount();

    std::string where = tableName.empty() ? "Csv table" : "Config ";
    where.append(tableName);
    // Starts at the header's own line. CsvReader hands out one record per physical line, so adding
    // one per record, blank and skipped lines included, keeps the number in step with the file.
    int line = 1 + LeadingLineBreaks(textData);
    int dataLines = 0;
    std::string lastId;
    while (csv.ReadNextRecord()) {
        ++line;
        const std::vector<std::string>& fields = *csv.Fields();
        // A blank line carries nothing to lose.
        if (fields.empty()) continue;
        ++dataLines;
        if (static_cast<int>(fields.size()) != fieldCount_) {
            std::string message = where;
            message.append(": line ").append(std::to_string(line)).append(" has ");
            message.append(std::to_string(fields.size())).append(" cells but the header has ");
            message.append(std::to_string(fieldCount_)).append("; the line is skipped");
            engine::Log::Error(message);
            continue;
        }
        const std::string& id = fields[0];
        // A record goes on while the id is empty or repeats the current one. Ids 7, empty, 7, 8
        // make two records, the first with three lines. Only the current id is compared, so 7, 8,
        // 7 makes three records, and Configs::Load then reports the second 7 as taken.
        if (!id.empty() && (data_.empty() || id != lastId)) {
            data_.emplace_back(static_cast<size_t>(fieldCount_));
        } else if (data_.empty()) {
            error_ = "line " + std::to_string(line) + " continues a record but no record has started";
            data_.clear();
            fieldCount_ = 0;
            return;
        }
        auto& record = data_.back();
        // Every field gets one text per line, even an empty one, so all lists in a record have
        // equal length and none is empty. Read() relies on that when it takes front().
        for (int f = 0; f < fieldCount_; ++f) record[static_cast<size_t>(f)].push_back(fields[static_cast<size_t>(f)]);
        // Taken from the record's first line, because a continuation line may have an empty id and
        // would make a later repeat of the id look like a new record.
        lastId = record[0].front();
    }
    if (data_.empty()) {
        // Without records every read would fail, and the cursor rule would call the table unfinished for ever.
        if (dataLines == 0) {
            error_ = "the table has no rows below its header";
        } else {
            error_ = "none of its ";
            error_.append(std::to_string(dataLines)).append(" rows has the header's ");
            error_.append(std::to_string(fieldCount_)).append(" cells");
        }
    }
}

// Without records idCount() is 0 and this is false, so Cell() needs its own bounds check.
bool CsvConfigReader::OnLastCell() const {
    return currentIdPosition_ + 1 == idCount() && currentFieldPosition_ + 1 == fieldCount_;
}

bool CsvConfigReader::HasNext() const {
    if (data_.empty()) return false;
    if (!OnLastCell()) return true;
    // With a single column the cursor stands on the last cell before that record is read,
    // so the last record would be lost without this.
    return fieldCount_ == 1 && !lastCellRead_;
}

// Moves left to right, then to the first field of the next record. As the cursor stays put at the
// very end, a surplus read there returns the last cell again and does not set failed_.
bool CsvConfigReader::Next() {
    if (OnLastCell()) return false;
    if (++currentFieldPosition_ >= fieldCount_) {
        currentFieldPosition_ = 0;
        ++currentIdPosition_;
    }
    return true;
}

const std::vector<std::string>* CsvConfigReader::Cell() {
    // Counted before the bounds check, so failed reads count too. Configs::Load takes the
    // difference over one row to compare it with the header's width.
    ++readCount_;
    if (currentIdPosition_ < 0 || currentIdPosition_ >= idCount() || currentFieldPosition_ < 0 ||
        currentFieldPosition_ >= fieldCount_) {
        failed_ = true;
        return nullptr;
    }
    // Must be noted before the caller moves on: Next() does not leave the last cell, so the
    // position alone cannot tell whether it was read.
    if (OnLastCell()) lastCellRead_ = true;
    return &data_[static_cast<size_t>(currentIdPosition_)][static_cast<size_t>(currentFieldPosition_)];
}

std::string CsvConfigReader::Read() {
    const std::vector<std::string>* cell = Cell();
    if (cell == nullptr) return {};
    std::string text = cell->front();
    Next();
    return text;
}

std::vector<std::string> CsvConfigReader::ReadArray() {
    const std::vector<std::string>* cell = Cell();
    if (cell == nullptr) return {};
    std::vector<std::string> texts = *cell;
    Next();
    return texts;
}

std::string CsvConfigReader::ReadString() { return Read(); }
// Unparsable text gives 0, and so does a failed read; Failed() tells the two apart.
int32_t CsvConfigReader::ReadInt() { return ParseInt(Read()); }
int64_t CsvConfigReader::ReadLong() { return ParseLong(Read()); }
float CsvConfigReader::ReadFloat() { return ParseFloat(Read()); }
double CsvConfigReader::ReadDouble() { return ParseDouble(Read()); }

namespace {
// Keeps one result per line of the record, so array columns of the same record stay aligned by
// index: texts 1, x, 3 become 1, 0, 3 as integers.
template <typename T, typename Parse>
std::vector<T> ConvertAll(const std::vector<std::string>& texts, Parse parse) {
    std::vector<T> out;
    out.reserve(texts.size());
    for (const std::string& t : texts) out.push_back(parse(t));
    return out;
}
}  // namespace

std::vector<int32_t> CsvConfigReader::ReadIntArr() { return ConvertAll<int32_t>(ReadArray(), ParseInt); }
std::vector<float> CsvConfigReader::ReadFloatArr() { return ConvertAll<float>(ReadArray(), ParseFloat); }
std::vector<double> CsvConfigReader::ReadDoubleArr() { return ConvertAll<double>(ReadArray(), ParseDouble); }
std::vector<int64_t> CsvConfigReader::ReadLongArr() { return ConvertAll<int64_t>(ReadArray(), ParseLong); }
std::vector<std::string> CsvConfigReader::ReadStringArr() { return ReadArray(); }

}  // namespace KLOFramework::Config
