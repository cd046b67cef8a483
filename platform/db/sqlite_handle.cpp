/*
 * Wraps SQLite's C calls so that a connection and a prepared statement are released by their
 * destructors, and so that every failing call becomes an EDatabaseError carrying the file path and
 * SQLite's own message. A statement keeps a reference to its connection, so it must be destroyed
 * before that connection.
 */
#include "platform/db/sqlite_handle.h"

#include "platform/db/database_error.h"
#include "platform/win/paths.h"

namespace db {

SqliteDatabase::SqliteDatabase(const std::string& nativePath, int flags) : path_(nativePath) {
    if (sqlite3_open_v2(nativePath.c_str(), &db_, flags, nullptr) != SQLITE_OK)
        Fail("Cannot open table file");
    // A read that meets a lock held by another connection is retried for up to 2000 ms before it
    // fails as busy.
    sqlite3_busy_timeout(db_, 2000);
}

SqliteDatabase::~SqliteDatabase() {
    sqlite3_close(db_);
}

void SqliteDatabase::Execute(const std::string& sql) {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) Fail("Table file error in");
}

void SqliteDatabase::Fail(const std::string& what) const {
    // sqlite3_open_v2 leaves the handle null only when it could not allocate one, hence the fixed
    // reason; a damaged file gives e.g. "Table file error in /d/Junk.DB: file is not a database".
    const char* reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
    throw EDatabaseError(what + " " + path_ + ": " + reason);
}

SqliteStatement::SqliteStatement(const SqliteDatabase& database, const std::string& sql)
    : database_(database) {
    if (sqlite3_prepare_v2(database.get(), sql.c_str(), static_cast<int>(sql.size()), &statement_, nullptr) !=
        SQLITE_OK) {
        database.Fail("Table file error in");
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

void SqliteStatement::BindText(int index, const std::string& utf8) {
    if (sqlite3_bind_text(statement_, index, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
        database_.Fail("Table file error in");
    }
}

bool SqliteStatement::Step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result != SQLITE_DONE) database_.Fail("Table file error in");
    return false;
}

void SqliteStatement::Reset() {
    sqlite3_reset(statement_);
    // Clearing the bindings after the reset makes every parameter NULL again, so no value from the
    // previous row carries over.
    sqlite3_clear_bindings(statement_);
}

}  // namespace db
