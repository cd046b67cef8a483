#include "platform/db/table_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "platform/db/database_error.h"
#include "platform/db/sqlite_handle.h"
#include "platform/win/paths.h"

namespace db {

namespace {

[[noreturn]] void InvalidName(std::string_view tableName) {
    throw EDatabaseError("Invalid table name: " + std::string(tableName));
}

// Refuses names that could reach outside the folder they are given in, or hide characters.
void CheckTableName(std::string_view tableName) {
    // A trailing separator is refused up front, so a name such as "Sub\" never names a folder.
    if (tableName.empty() || win::IsPathSeparator(tableName.back())) InvalidName(tableName);
    std::size_t start = 0;
    // Runs one step past the end so that the last component is checked too; e.g.
    // "Sub/../Secret.DB" splits into "Sub" and "..", and is refused at the second separator.
    for (std::size_t i = 0; i <= tableName.size(); ++i) {
        if (i < tableName.size()) {
            const auto c = static_cast<unsigned char>(tableName[i]);
            if (c < 0x20 || c == 0x7F) InvalidName(tableName);
            if (!win::IsPathSeparator(tableName[i])) continue;
        }
        const std::string_view component = tableName.substr(start, i - start);
        if (component == "." || component == "..") InvalidName(tableName);
        start = i + 1;
    }
}

bool HasExtension(std::string_view tableName) {
    const std::size_t dot = tableName.rfind('.');
    if (dot == std::string_view::npos) return false;
    const std::size_t slash = tableName.find_last_of("\\/");
    // The dot counts only after the last separator; e.g. "Data.v2\Nav" has no extension and gets
    // ".DB" added.
    return slash == std::string_view::npos || dot > slash;
}

bool IsRegularFile(const std::string& nativePath) {
    struct stat info;
    // A missing path or a folder is reported here, before SQLite sees it.
    return stat(nativePath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

FieldValue ReadValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return static_cast<std::int64_t>(sqlite3_column_int64(statement, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement, column);
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            // The byte count is taken after the text pointer, so it counts the text as returned; a
            // null pointer reads as an empty string.
            return std::string(text ? text : "", sqlite3_column_bytes(statement, column));
        }
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
            // A blob is kept as its raw bytes in a string; SQLite gives a null pointer for a
            // zero-length blob.
            return std::string(bytes ? bytes : "", sqlite3_column_bytes(statement, column));
        }
        default:
            return std::monostate{};
    }
}

}  // namespace

std::string TableFilePath(std::string_view databaseName, std::string_view tableName) {
    CheckTableName(tableName);
    std::string path =
        win::IsBareFileName(tableName) ? win::JoinPath(databaseName, tableName) : std::string(tableName);
    if (!HasExtension(tableName)) path += ".DB";
    return win::ResolveUtf8Path(path);
}

std::string SqlTableName(std::string_view nativeFilePath) {
    return std::filesystem::path(nativeFilePath).stem().string();
}

std::string QuoteIdentifier(std::string_view name) {
    std::string quoted = "\"";
    for (const char c : name) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    return quoted + '"';
}

TableContents ReadTableFile(const std::string& nativeFilePath) {
    if (!IsRegularFile(nativeFilePath)) {
        throw EDatabaseError("Table does not exist: " + nativeFilePath);
    }
    // Declared before the statements, so they are finalized first when the function returns or
    // throws.
    const SqliteDatabase database(nativeFilePath, SQLITE_OPEN_READONLY);
    const std::string table = SqlTableName(nativeFilePath);

    TableContents contents;
    std::vector<std::pair<int, int>> keyOrder;  // {position in the key, field}
    SqliteStatement columns(database, "SELECT name, pk FROM pragma_table_info(?1) ORDER BY cid");
    columns.BindText(1, table);
    while (columns.Step()) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0));
        const int field = static_cast<int>(contents.fieldNames.size());
        contents.fieldNames.push_back(std::string(name ? name : ""));
        // pk is the column's 1-based place in the primary key, or 0 when the column is outside it;
        // e.g. pk 2 on field 0 and pk 1 on field 3 give keyFields {3, 0} after the sort.
        if (const int key = sqlite3_column_int(columns.get(), 1); key > 0) keyOrder.emplace_back(key, field);
    }
    if (contents.fieldNames.empty()) {
        throw EDatabaseError("Table " + table + " not found in " + nativeFilePath);
    }
    std::sort(keyOrder.begin(), keyOrder.end());
    for (const auto& [position, field] : keyOrder) contents.keyFields.push_back(field);
    if (contents.keyFields.empty()) contents.keyFields.push_back(0);

    SqliteStatement rows(database, "SELECT * FROM " + QuoteIdentifier(table) + " ORDER BY rowid");
    const int count = static_cast<int>(contents.fieldNames.size());
    while (rows.Step()) {
        std::vector<FieldValue>& record = contents.records.emplace_back();
        record.reserve(count);
        for (int column = 0; column < count; ++column) record.push_back(ReadValue(rows.get(), column));
    }
    return contents;
}

}  // namespace db
