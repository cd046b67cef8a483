// A database table as the programs use it: name it by its database folder and table name, open it,
// and walk its records with a current record whose fields can be read. Tables are read-only: the
// records are read once when the table opens, so an open table holds no file open or locked.
//
// Eof and Bof follow the desktop tables: after Open and First, Bof is set; Next on the last record
// sets Eof and stays on that record; Prior on the first record sets Bof. An empty table has both
// set, RecNo 0, and fields that read as nothing.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/field.h"
#include "platform/db/table_file.h"

namespace db {

class TDataSource;

class TTable {
  public:
    TTable();
    ~TTable();
    TTable(const TTable&) = delete;
    TTable& operator=(const TTable&) = delete;

    // The folder of the table files, in UTF-8.
    void SetDatabaseName(std::string_view folder);
    // A table file name ("Advice.DB") or a path to one; see table_file.h for what is refused.
    void SetTableName(std::string_view name);

    // Open raises EDatabaseError for a refused name, a missing file or table, or a damaged file,
    // and the table stays closed. Opening an open table does nothing.
    void Open();
    void Close();
    bool Active() const { return contents_ != nullptr; }

    // Moving a closed table raises EDatabaseError.
    void First();
    void Last();
    void Next();
    void Prior();
    // Moves by distance records, stopping at either end; answers how far it moved.
    int MoveBy(int distance);
    bool Eof() const;
    bool Bof() const;
    // The 1-based number of the current record; 0 when the table is empty.
    int RecNo() const;
    int RecordCount() const;

    int FieldCount() const;
    TField& Fields(int index) const;
    // Field names compare without regard to case; nullptr when there is none.
    TField* FindField(std::string_view fieldName) const;
    // Raises EDatabaseError "Field '<name>' not found".
    TField& FieldByName(std::string_view fieldName) const;

    // The value of a field of the current record; nothing on an empty table.
    const FieldValue& CurrentValue(int index) const;

    // Called by TDataSource as it links itself to this table and unlinks again.
    void AttachDataSource(TDataSource* source);
    void DetachDataSource(TDataSource* source);

  private:
    void RequireActive() const;
    void MoveTo(int record);
    void NotifyStateChange();
    void NotifyDataChange();

    std::string databaseName_;
    std::string tableName_;
    std::unique_ptr<TableContents> contents_;
    std::vector<std::unique_ptr<TField>> fields_;
    int current_ = 0;  // index into the records
    bool bof_ = true;
    bool eof_ = true;
    std::vector<TDataSource*> sources_;
};

}  // namespace db
