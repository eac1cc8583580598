// Line splitting walks each line once with two flags (field started, field quoted) and one reused buffer.
#include "framework/config/CsvReader.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace KLOFramework::Config {
namespace {

// Pulls one line at a time from a stream and splits it into fields. The constructors rewind the
// input past any byte-order mark; ReadNextRecord() then chains ReadLine(), ParseLine() and
// SplitInto(), leaving the result in fields_ until the next call. Lines are cut before quotes are
// looked at, so a quoted field cannot contain a line break.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

void SkipByteOrderMark(std::istream& in) {
    static constexpr char kBom[] = {'\xEF', '\xBB', '\xBF'};
    char got[3] = {};
    in.read(got, 3);
    std::streamsize n = in.gcount();
    if (n == 3 && got[0] == kBom[0] && got[1] == kBom[1] && got[2] == kBom[2]) return;
    // Input shorter than three bytes leaves the stream in a failed state, in which seekg would do
    // nothing, so the flags are cleared first.
    in.clear();
    in.seekg(0);
}

}  // namespace

// owned_ is declared before stream_ and so is set first, which makes owned_.get() valid here.
// Moving the reader keeps the stream at the same address, so stream_ stays usable in the new
// object.
CsvReader::CsvReader(std::unique_ptr<std::istream> owned, Type type)
    : owned_(std::move(owned)), stream_(owned_.get()), type_(type) {
    columnBuilder_.reserve(100);
    Rewind();
}

CsvReader::CsvReader(std::istream& stream) : stream_(&stream), type_(Type::Stream) {
    columnBuilder_.reserve(100);
    Rewind();
}

CsvReader::CsvReader(std::string_view csvContent)
    : CsvReader(std::make_unique<std::istringstream>(std::string(csvContent)), Type::String) {}

std::optional<CsvReader> CsvReader::FromFile(const std::string& filePath) {
    std::error_code ec;
    auto file = std::make_unique<std::ifstream>();
    // The regular-file test keeps a directory from being opened as a stream, and its error_code
    // form reports trouble without throwing. Binary mode leaves line endings for ReadLine() to
    // handle.
    if (std::filesystem::is_regular_file(filePath, ec)) file->open(filePath, std::ios::binary);
    if (!file->is_open()) {
        engine::Log::Error("The file '" + filePath + "' does not exist.");
        return std::nullopt;
    }
    return CsvReader(std::move(file), Type::File);
}

void CsvReader::Rewind() {
    if (stream_ == nullptr) return;
    stream_->clear();
    stream_->seekg(0);
    SkipByteOrderMark(*stream_);
}

// Accepts LF, CR and CRLF, also mixed: "a\r\nb\rc\n" gives a, b and c, with no empty line after
// the last break.
bool CsvReader::ReadLine(std::string& line) {
    line.clear();
    if (stream_ == nullptr) return false;
    // Straight from the buffer: a sentry per character would cost more than the splitting itself.
    std::streambuf* buf = stream_->rdbuf();
    if (buf == nullptr) return false;
    using Traits = std::char_traits<char>;
    Traits::int_type c = buf->sbumpc();
    // End of input is recognised only before the first character, so an empty line still counts as
    // a line and a last line without a break is not lost.
    if (Traits::eq_int_type(c, Traits::eof())) return false;
    while (!Traits::eq_int_type(c, Traits::eof())) {
        if (c == '\n') break;
        if (c == '\r') {
            if (buf->sgetc() == '\n') buf->sbumpc();
            break;
        }
        line.push_back(Traits::to_char_type(c));
        c = buf->sbumpc();
    }
    return true;
}

// An empty line returns true with zero fields, so loops must test this result and not the field
// count.
bool CsvReader::ReadNextRecord() {
    fields_.reset();
    if (!ReadLine(line_)) return false;
    ParseLine(line_);
    return true;
}

std::optional<int> CsvReader::FieldCount() const {
    if (!fields_) return std::nullopt;
    return static_cast<int>(fields_->size());
}

void CsvReader::ParseLine(std::string_view line) {
    // A fresh list per record, so a caller may keep the fields of an earlier one.
    std::vector<std::string> fields;
    SplitInto(line, TrimColumns, columnBuilder_, fields);
    fields_ = std::move(fields);
}

std::vector<std::string> CsvReader::SplitLine(std::string_view line, bool trimColumns) {
    std::string builder;
    std::vector<std::string> out;
    SplitInto(line, trimColumns, builder, out);
    return out;
}

// Appends to out without clearing it. The line a,"b,""c""", gives three fields: a, then b,"c" and
// then an empty one after the final comma.
void CsvReader::SplitInto(std::string_view line, bool trimColumns, std::string& columnBuilder,
                          std::vector<std::string>& out) {
    columnBuilder.clear();
    if (line.empty()) return;

    bool started = false;
    bool quoted = false;
    auto take = [&] {
        // The text is copied into out before the buffer is cleared, since Trim returns a view into
        // that buffer.
        out.emplace_back(trimColumns ? Trim(columnBuilder) : std::string_view(columnBuilder));
        columnBuilder.clear();
        started = false;
        quoted = false;
    };

    const size_t n = line.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = line[i];
        if (quoted) {
            if (c != '"') {
                columnBuilder.push_back(c);
            } else if (i + 1 == n) {
                quoted = false;  // closing quote at the end of the line; the field is taken below
            } else if (line[i + 1] == '"') {
                columnBuilder.push_back('"');
                ++i;
            } else if (line[i + 1] == ',') {
                take();
                ++i;  // that comma was this field's separator
            } else {
                // A quote followed by ordinary text does not close the field: "a"b" is read as
                // a"b.
                columnBuilder.push_back('"');
            }
            continue;
        }
        if (c == ',') {
            take();
        } else if (c == '"' && !started) {
            // Marking the field as started lets a bare pair of quotes count as one empty field at
            // the end of a line.
            started = true;
            quoted = true;
        } else {
            columnBuilder.push_back(c);
            started = true;
        }
    }
    // Tested before the trailing comma, because in an unclosed field such as "a, the comma is
    // content: the result is the single field a, with its comma.
    if (started) {
        take();
    } else if (line.back() == ',') {
        out.emplace_back();
    }
}

CsvDataTable CsvReader::ReadIntoDataTable() {
    CsvDataTable table;
    Rewind();
    if (!ReadNextRecord()) return table;
    table.Columns = *fields_;
    while (ReadNextRecord()) {
        std::vector<std::string> row = *fields_;
        // Rows are fitted to the header here, so a blank line becomes a row of empty texts.
        row.resize(table.Columns.size());
        table.Rows.push_back(std::move(row));
    }
    return table;
}

void CsvReader::Dispose() {
    fields_.reset();
    owned_.reset();
    // Cleared because it would dangle once owned_ is gone; ReadLine() and Rewind() test it for
    // null.
    stream_ = nullptr;
}

}  // namespace KLOFramework::Config
