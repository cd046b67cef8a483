/*
 * Parses delimited text into records and writes them as a new SQLite table file, which then
 * replaces the target in one rename. The text is parsed and checked completely before any file is
 * made, so a malformed record leaves the old file untouched. WriteTable then fixes each column's
 * type from all of its values and inserts the rows in text order, which becomes the rowid order
 * the reader returns. DelimitedReader walks a view of the caller's text, which must outlive it,
 * and counts lines for the error messages.
 */
#include "platform/db/table_import.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/db/database_error.h"
#include "platform/db/sqlite_handle.h"
#include "platform/db/table_file.h"
#include "platform/win/codepage.h"
#include "platform/win/paths.h"

namespace db {

namespace {

using Record = std::vector<std::string>;

struct ParsedRecord {
    Record fields;
    int line = 0;  // where the record starts, 1-based
};

[[noreturn]] void Malformed(int line, const std::string& why) {
    throw EDatabaseError("Line " + std::to_string(line) + ": " + why);
}

class DelimitedReader {
  public:
    DelimitedReader(std::string_view text, char delimiter) : text_(text), delimiter_(delimiter) {
        if (text_.starts_with("\xEF\xBB\xBF")) text_.remove_prefix(3);
    }

    // The next record, or nothing at the end; blank lines are skipped.
    std::optional<ParsedRecord> Next() {
        while (at_ < text_.size() && (text_[at_] == '\n' || text_[at_] == '\r')) SkipLineEnd();
        if (at_ >= text_.size()) return std::nullopt;
        // The record is stamped with the line it starts on, after blank lines are skipped, so
        // errors point at its first line.
        ParsedRecord record{{}, line_};
        for (;;) {
            record.fields.push_back(Field());
            if (at_ >= text_.size()) break;
            if (text_[at_] == delimiter_) {
                // A delimiter always starts another field, so "a," at the end of the text gives
                // the fields "a" and "".
                ++at_;
                continue;
            }
            SkipLineEnd();
            break;
        }
        return record;
    }

  private:
    void SkipLineEnd() {
        // A CR LF pair counts as one line end, and a lone CR counts as one too.
        if (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ++at_;
        ++at_;
        ++line_;
    }

    bool AtFieldEnd() const {
        return at_ >= text_.size() || text_[at_] == delimiter_ || text_[at_] == '\n' || text_[at_] == '\r';
    }

    std::string Field() {
        std::string value;
        if (at_ >= text_.size() || text_[at_] != '"') {
            while (!AtFieldEnd()) value += text_[at_++];
            return value;
        }
        // Kept so that an unclosed quote is reported at the line where the field began, not where
        // the text ran out.
        const int start = line_;
        for (++at_;; ++at_) {
            if (at_ >= text_.size()) Malformed(start, "a quoted field is not closed");
            if (text_[at_] == '\n') ++line_;
            if (text_[at_] != '"') {
                value += text_[at_];
            } else if (at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
                value += text_[++at_];
            } else {
                break;
            }
        }
        ++at_;
        if (!AtFieldEnd()) Malformed(line_, "text after a closing quote");
        return value;
    }

    std::string_view text_;
    char delimiter_;
    std::size_t at_ = 0;
    int line_ = 1;
};

bool IsWholeNumber(std::string_view value) {
    if (!value.empty() && (value.front() == '-' || value.front() == '+')) value.remove_prefix(1);
    // At most 18 digits, so std::stoll can never overflow later; a lone sign or a space makes the
    // value text.
    return !value.empty() && value.size() <= 18 &&
           std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void CheckFieldNames(const ParsedRecord& header) {
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        if (header.fields[i].empty()) Malformed(header.line, "a field has no name");
        for (std::size_t j = 0; j < i; ++j) {
            // Names clash regardless of case, and the message names the later one; e.g. "A,a"
            // gives "the field a is named twice".
            if (win::CompareNoCase(header.fields[i], header.fields[j]) == 0) {
                Malformed(header.line, "the field " + header.fields[i] + " is named twice");
            }
        }
    }
}

std::string CreateStatement(const std::string& table, const Record& names, const std::vector<bool>& integer) {
    std::string sql = "CREATE TABLE " + QuoteIdentifier(table) + " (";
    for (std::size_t i = 0; i < names.size(); ++i) {
        sql += (i ? ", " : "") + QuoteIdentifier(names[i]) + (integer[i] ? " INTEGER" : " TEXT");
    }
    return sql + ")";
}

std::string InsertStatement(const std::string& table, std::size_t count) {
    std::string sql = "INSERT INTO " + QuoteIdentifier(table) + " VALUES (";
    for (std::size_t i = 1; i <= count; ++i) sql += (i > 1 ? ", ?" : "?") + std::to_string(i);
    return sql + ")";
}

void WriteTable(const std::string& path, const std::string& table, const Record& names,
                const std::vector<ParsedRecord>& records) {
    std::vector<bool> integer(names.size(), true);
    for (const ParsedRecord& record : records) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            // An empty value leaves a column's type alone, so a column holding only empty values,
            // or any column of a table with no records, is INTEGER.
            if (!record.fields[i].empty() && !IsWholeNumber(record.fields[i])) integer[i] = false;
        }
    }
    SqliteDatabase database(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // One transaction for the whole table; if a later step throws, no COMMIT is run and the caller
    // deletes the temporary file.
    database.Execute("BEGIN");
    database.Execute(CreateStatement(table, names, integer));
    SqliteStatement insert(database, InsertStatement(table, names.size()));
    for (const ParsedRecord& record : records) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string& value = record.fields[i];
            const int index = static_cast<int>(i) + 1;
            if (value.empty()) {
                sqlite3_bind_null(insert.get(), index);
            } else if (integer[i]) {
                sqlite3_bind_int64(insert.get(), index, std::stoll(value));
            } else {
                insert.BindText(index, value);
            }
        }
        insert.Step();
        insert.Reset();
    }
    database.Execute("COMMIT");
}

}  // namespace

void CreateTableFromText(std::string_view text, char delimiter, const std::string& tableFilePath) {
    DelimitedReader reader(text, delimiter);
    const std::optional<ParsedRecord> header = reader.Next();
    if (!header) throw EDatabaseError("The text names no fields");
    CheckFieldNames(*header);
    std::vector<ParsedRecord> records;
    while (std::optional<ParsedRecord> record = reader.Next()) {
        if (record->fields.size() != header->fields.size()) {
            Malformed(record->line, std::to_string(record->fields.size()) +
                                        " fields where the first line names " +
                                        std::to_string(header->fields.size()));
        }
        records.push_back(std::move(*record));
    }

    // The temporary sits beside the target, so the final rename stays within one folder; mkstemp
    // replaces the six X characters in place and creates the file empty.
    std::string temporary = tableFilePath + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) throw EDatabaseError("Cannot write table file " + tableFilePath);
    // Only the name is needed: SQLite opens the file itself and takes a zero-length file as an
    // empty database.
    close(fd);
    try {
        // The SQL table is named after the target and not the temporary, whose stem would be e.g.
        // "Keep.DB" rather than "Keep".
        WriteTable(temporary, SqlTableName(tableFilePath), header->fields, records);
    } catch (...) {
        unlink(temporary.c_str());
        throw;
    }
    // std::rename replaces an existing target, so readers see either the old file or the complete
    // new one.
    if (std::rename(temporary.c_str(), tableFilePath.c_str()) != 0) {
        unlink(temporary.c_str());
        throw EDatabaseError("Cannot write table file " + tableFilePath);
    }
}

void CreateTableFromFile(const std::string& textFilePath, const std::string& tableFilePath) {
    // Read in binary so that CR bytes reach the reader, which handles CR LF itself.
    std::ifstream in(textFilePath, std::ios::binary);
    if (!in) throw EDatabaseError("Cannot read " + textFilePath);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw EDatabaseError("Cannot read " + textFilePath);
    const bool tabs = textFilePath.ends_with(".tsv") || textFilePath.ends_with(".tab");
    CreateTableFromText(text, tabs ? '\t' : ',', tableFilePath);
}

}  // namespace db
