#include "platform/db/data_source.h"

#include "platform/db/table.h"

namespace db {

TDataSource::TDataSource(TTable* dataSet) {
    SetDataSet(dataSet);
}

// Unlinks quietly: the view that set the handlers may already be gone.
TDataSource::~TDataSource() {
    if (dataSet_) dataSet_->DetachDataSource(this);
}

void TDataSource::SetDataSet(TTable* dataSet) {
    if (dataSet == dataSet_) return;
    if (dataSet_) dataSet_->DetachDataSource(this);
    dataSet_ = dataSet;
    if (dataSet_) dataSet_->AttachDataSource(this);
    if (OnStateChange) OnStateChange(*this);
    if (dataSet_ && dataSet_->Active() && OnDataChange) OnDataChange(*this, nullptr);
}

bool TDataSource::Active() const {
    return dataSet_ && dataSet_->Active();
}

}  // namespace db
