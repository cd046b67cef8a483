// The link between a table and what shows its current record. A view sets the handlers and
// follows them: OnDataChange when another record becomes current or the table opens, OnStateChange
// when the table opens or closes. The handlers may move or close the table.
#pragma once

#include <functional>

namespace db {

class TTable;
class TField;

class TDataSource {
  public:
    // dataSet: the table to follow, or nullptr; not owned.
    explicit TDataSource(TTable* dataSet = nullptr);
    ~TDataSource();
    TDataSource(const TDataSource&) = delete;
    TDataSource& operator=(const TDataSource&) = delete;

    void SetDataSet(TTable* dataSet);
    // The table's state as the view sees it: linked to an open table.
    bool Active() const;

    // field is the field that changed, or nullptr when the whole record did.
    std::function<void(TDataSource& sender, TField* field)> OnDataChange;
    std::function<void(TDataSource& sender)> OnStateChange;

    // Called by the table as it is destroyed.
    void DataSetDestroyed() { dataSet_ = nullptr; }

  private:
    TTable* dataSet_ = nullptr;
};

}  // namespace db
