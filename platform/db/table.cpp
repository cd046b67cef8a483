/*
 * Keeps an open table's records in memory with a current-record cursor over them and the Eof and
 * Bof flags, and tells the linked data sources of each state change and each move to another
 * record. Open reads the whole file through ReadTableFile and builds one TField per column; Close
 * drops both, so a field reference from Fields or FieldByName is good only until the table closes.
 * Active is just whether the contents are held, and most readers raise kClosedDataset while it is
 * false.
 */
#include "platform/db/table.h"

#include <algorithm>

#include "platform/db/data_source.h"
#include "platform/db/database_error.h"
#include "platform/win/codepage.h"

namespace db {

namespace {

// A lasting empty value, so that CurrentValue can hand out a reference even when there is no
// record.
const FieldValue kNothing{};

void RequireClosed(bool active) {
    if (active) throw EDatabaseError("Cannot perform this operation on an open dataset");
}

}  // namespace

TTable::TTable() = default;

TTable::~TTable() {
    for (TDataSource* source : sources_) source->DataSetDestroyed();
}

void TTable::SetDatabaseName(std::string_view folder) {
    RequireClosed(Active());
    databaseName_ = folder;
}

void TTable::SetTableName(std::string_view name) {
    RequireClosed(Active());
    tableName_ = name;
}

void TTable::Open() {
    if (Active()) return;
    // The contents go into a local first: if reading throws, contents_ stays null and the table
    // stays closed.
    auto contents = std::make_unique<TableContents>(ReadTableFile(TableFilePath(databaseName_, tableName_)));
    for (int i = 0; i < static_cast<int>(contents->fieldNames.size()); ++i) {
        fields_.push_back(std::make_unique<TField>(*this, contents->fieldNames[i], i));
    }
    // Only now does Active turn true, after the fields exist, so the handlers notified below see a
    // complete open table.
    contents_ = std::move(contents);
    current_ = 0;
    bof_ = true;
    eof_ = contents_->records.empty();
    NotifyStateChange();
    NotifyDataChange();
}

void TTable::Close() {
    if (!Active()) return;
    contents_.reset();
    fields_.clear();
    current_ = 0;
    bof_ = eof_ = true;
    NotifyStateChange();
}

void TTable::RequireActive() const {
    if (!Active()) throw EDatabaseError(kClosedDataset);
}

void TTable::MoveTo(int record) {
    // Handlers hear only of real moves: Next on the last record keeps current_ and sends nothing.
    const bool moved = record != current_;
    current_ = record;
    if (moved) NotifyDataChange();
}

void TTable::First() {
    RequireActive();
    bof_ = true;
    eof_ = contents_->records.empty();
    MoveTo(0);
}

void TTable::Last() {
    RequireActive();
    eof_ = true;
    bof_ = contents_->records.empty();
    // On an empty table RecordCount() - 1 is -1, so the cursor stays at 0.
    MoveTo(std::max(RecordCount() - 1, 0));
}

void TTable::Next() {
    MoveBy(1);
}

void TTable::Prior() {
    MoveBy(-1);
}

int TTable::MoveBy(int distance) {
    RequireActive();
    // An empty table, or a zero distance, does not move; only the end the distance pushes against
    // gets flagged.
    if (distance == 0 || contents_->records.empty()) {
        if (distance > 0) eof_ = true;
        if (distance < 0) bof_ = true;
        return 0;
    }
    // Summed in long long so that a distance near the int limits cannot overflow; e.g. current 0,
    // distance 5, 3 records: target 2, moved 2, which is less than 5, so Eof is set.
    const int target = std::clamp(static_cast<long long>(current_) + distance, 0LL,
                                  static_cast<long long>(RecordCount() - 1));
    const int moved = target - current_;
    eof_ = distance > 0 && moved < distance;
    bof_ = distance < 0 && moved > distance;
    MoveTo(target);
    return moved;
}

bool TTable::Eof() const {
    RequireActive();
    return eof_;
}

bool TTable::Bof() const {
    RequireActive();
    return bof_;
}

int TTable::RecNo() const {
    RequireActive();
    return contents_->records.empty() ? 0 : current_ + 1;
}

int TTable::RecordCount() const {
    RequireActive();
    return static_cast<int>(contents_->records.size());
}

int TTable::FieldCount() const {
    // Needs no open table: a closed one has no fields and answers 0.
    return static_cast<int>(fields_.size());
}

TField& TTable::Fields(int index) const {
    RequireActive();
    if (index < 0 || index >= FieldCount()) throw EDatabaseError("Field index out of range");
    return *fields_[index];
}

TField* TTable::FindField(std::string_view fieldName) const {
    for (const auto& field : fields_) {
        if (win::CompareNoCase(field->FieldName(), fieldName) == 0) return field.get();
    }
    return nullptr;
}

TField& TTable::FieldByName(std::string_view fieldName) const {
    RequireActive();
    TField* field = FindField(fieldName);
    if (!field) throw EDatabaseError("Field '" + std::string(fieldName) + "' not found");
    return *field;
}

const FieldValue& TTable::CurrentValue(int index) const {
    RequireActive();
    if (contents_->records.empty()) return kNothing;
    return contents_->records[current_][index];
}

void TTable::AttachDataSource(TDataSource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void TTable::DetachDataSource(TDataSource* source) {
    std::erase(sources_, source);
}

// A handler may unlink other sources or close the table; each source is called only while it is
// still linked.
void TTable::NotifyStateChange() {
    const std::vector<TDataSource*> sources = sources_;
    for (TDataSource* source : sources) {
        if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) continue;
        if (source->OnStateChange) source->OnStateChange(*source);
    }
}

void TTable::NotifyDataChange() {
    const std::vector<TDataSource*> sources = sources_;
    for (TDataSource* source : sources) {
        // A handler that closed the table ends the round, so sources later in the list never hear
        // of the move.
        if (!Active()) return;
        if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) continue;
        if (source->OnDataChange) source->OnDataChange(*source, nullptr);
    }
}

}  // namespace db
