// Where a table lives and how it is read. Each table is a SQLite file of its own in the database
// folder, named as the table is named ("Advice.DB"; a name without an extension gets ".DB", as the
// desktop tables had), and holding one SQL table named after the file without its extension. The
// records are read in the order they were written (rowid order).
//
// Table names come from workbooks, so they are checked before they touch a path or SQL: a name may
// carry a folder (the database folder is then ignored), but no "." or ".." component and no control
// character; the SQL table name is always quoted as an identifier, never pasted into the statement.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/db/field.h"

namespace db {

// The native path of the table's file; throws EDatabaseError for a name that fails the checks.
std::string TableFilePath(std::string_view databaseName, std::string_view tableName);

// The SQL table inside a table file: the file name without folder and extension.
std::string SqlTableName(std::string_view nativeFilePath);

// name as an SQL identifier: in double quotes, with each inner quote doubled.
std::string QuoteIdentifier(std::string_view name);

struct TableContents {
    std::vector<std::string> fieldNames;
    // The positions in fieldNames of the primary key, in key order; the first field when the table
    // declares no key.
    std::vector<int> keyFields;
    std::vector<std::vector<FieldValue>> records;
};

// Reads the whole table of an existing file, read-only; throws EDatabaseError when the file is
// missing, is no database or lacks the table.
TableContents ReadTableFile(const std::string& nativeFilePath);

}  // namespace db
