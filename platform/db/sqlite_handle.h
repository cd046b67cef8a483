// Owners of a SQLite connection and statement, so that every path out of a function closes them.
#pragma once

#include <sqlite3.h>

#include <string>

namespace db {

class SqliteDatabase {
  public:
    // Throws EDatabaseError with SQLite's reason when the file cannot be opened with flags.
    SqliteDatabase(const std::string& nativePath, int flags);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    sqlite3* get() const { return db_; }
    // Runs SQL that takes no parameters; throws on failure.
    void Execute(const std::string& sql);
    [[noreturn]] void Fail(const std::string& what) const;

  private:
    sqlite3* db_ = nullptr;
    std::string path_;
};

class SqliteStatement {
  public:
    SqliteStatement(const SqliteDatabase& database, const std::string& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    sqlite3_stmt* get() const { return statement_; }
    void BindText(int index, const std::string& utf8);
    // True while a row is available; throws on an error.
    bool Step();
    void Reset();

  private:
    const SqliteDatabase& database_;
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace db
