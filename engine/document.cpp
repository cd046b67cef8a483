/*
 * Keeps each control's paragraph array, an array of pointers to heap ParRecords that the array
 * owns, together with the page table. Inserts deep-copy the caller's record into a new heap record
 * and splice its pointer in. Deletes warn the table code first, free the records, then close the
 * gap. Each successful edit ends by reporting a data change to the control. Failures set
 * EngineErrorIndex, and a pending error makes DocInsertPar refuse to run.
 */
#include "engine/document.h"

#include <cstdlib>
#include <new>

#include "engine/engine_errors.h"
#include "engine/error_box.h"
#include "engine/notify.h"
#include "engine/par_objects.h"
#include "engine/paragraph.h"
#include "engine/table_record.h"

namespace {

constexpr unsigned kPageEntrySize = 12;  // {end y, first line, first paragraph}

void MarkChanged(RYXTEXT* document) {
    NotifyChange(document->control, kChangeData, -1);
}

// Accepts null so that empty slots can be passed. ParFree releases what the record owns, then the
// heap record itself is deleted.
void FreeRecord(ParRecord* par) {
    if (par == nullptr) return;
    ParFree(par);
    delete par;
}

// A fresh, empty record that holds a deep copy of the given one; none when memory ran out.
ParRecord* NewCopy(const ParRecord* record) {
    // Value-initialised, so a null source yields an empty record rather than failing.
    auto* par = new (std::nothrow) ParRecord{};
    if (par == nullptr) return nullptr;
    if (record != nullptr && !ParCopy(par, record)) {
        delete par;
        return nullptr;
    }
    return par;
}

}  // namespace

namespace {

// Only the paragraphs' objects are released and the records stay in place, so the caller must
// still free the array afterwards.
void ReleaseAllParObjects(RYXTEXT* document) {
    for (std::uint32_t i = 0; i < document->pars.count; ++i) {
        ParRecord* par = *DAAt<ParRecord*>(&document->pars, i);
        if (par != nullptr) ParReleaseObjects(par);
    }
}

}  // namespace

// Tables and objects go first while the paragraphs they refer to still exist. The array is left
// initialised and empty, and undo is untouched.
void DocReset(RYXTEXT* document, std::int32_t width, std::int32_t height) {
    TablesRelease(document, 0, -1, 0);
    // The paragraphs' objects (pictures, folded text) go with them, as when the document is freed.
    ReleaseAllParObjects(document);
    PAFree(&document->pars);
    PAInit(&document->pars, 0);
    document->parCount = 0;
    document->docWidth = width;
    document->docHeight = height;
    DocInitPageTable(document);
}

void DocInitPageTable(RYXTEXT* document) {
    DADestruct(&document->pageTable);
    DAInit(kPageEntrySize, &document->pageTable, 10, 0);
}

// Unlike DocReset, this clears undo and leaves the paragraph array destroyed rather than
// re-initialised.
void DocFreeAll(RYXTEXT* document) {
    TablesRelease(document, 0, -1, 0);
    ReleaseAllParObjects(document);
    PAFree(&document->pars);
    UndoClear(document);
    // An empty page table of the right element size, for requests that reach the record later.
    DocInitPageTable(document);
    document->parCount = 0;
}

// State 1 is the bare record made by the first call. State 2 is a document with one paragraph of
// length 0.
int DocEmptyState(const RYXTEXT* document) {
    if (document->parCount == 0) return 1;
    if (document->parCount == 1 && DocPar(document, 0)->length == 0) return 2;
    return 0;
}

// The elements are record pointers with a growth step of 2. Returns false only when storage for
// count slots could not be had.
bool PAInit(DynArray* array, std::uint32_t count) {
    return DAInit(sizeof(ParRecord*), array, 2, count) != nullptr;
}

// A second call finds data null and does nothing.
void PAFree(DynArray* array) {
    if (array->data == nullptr) return;
    for (std::uint32_t i = 0; i < array->count; ++i) FreeRecord(*DAAt<ParRecord*>(array, i));
    DADestruct(array);
}

bool PAInsert(DynArray* array, std::uint32_t index, ParRecord* record) {
    // A shallow copy takes over the record's storage. On failure the caller's record keeps it
    // untouched.
    auto* par = new (std::nothrow) ParRecord{*record};
    if (par == nullptr) return false;
    if (DAReplace(array, index, 0, &par, 1) == nullptr) {
        delete par;
        return false;
    }
    *record = ParRecord{};
    return true;
}

void PAReplace(DynArray* array, std::uint32_t start, std::uint32_t count, const ParRecord* record,
               int insert) {
    if (insert > 1) ErrorBox("PAReplace ERROR : try to insert more then 1 par", nullptr, nullptr);
    // Out-of-range values are clamped. For example, with 5 records, start 7 and count 3 become
    // start 5 and count 0, which only appends the copy.
    if (start > array->count) start = array->count;
    if (count > array->count - start) count = array->count - start;
    // With insert 0 or no record, the call only deletes.
    ParRecord* copy = (record != nullptr && insert > 0) ? NewCopy(record) : nullptr;
    for (std::uint32_t i = start; i < start + count; ++i) FreeRecord(*DAAt<ParRecord*>(array, i));
    if (DAReplace(array, start, count, &copy, copy != nullptr ? 1 : 0) == nullptr) {
        // The records are gone already: their slots must not point at freed memory.
        for (std::uint32_t i = start; i < start + count; ++i) *DAAt<ParRecord*>(array, i) = nullptr;
        FreeRecord(copy);
    }
}

int DocInsertPar(RYXTEXT* document, std::int32_t index, const ParRecord* record) {
    if (EngineErrorIndex != 0) return EngineErrorIndex;
    if (record->height < 0) return -1;
    // An out-of-range index appends. For example, index -1 with 4 paragraphs inserts at 4.
    if (index < 0 || index > document->parCount) index = document->parCount;
    if (document->parCount == INT32_MAX) {
        EngineErrorIndex = kErrTooManyParagraphs;
        return EngineErrorIndex;
    }
    ParRecord* par = NewCopy(record);
    if (par == nullptr ||
        DAReplace(&document->pars, static_cast<std::uint32_t>(index), 0, &par, 1) == nullptr) {
        FreeRecord(par);
        EngineErrorIndex = kErrUserDefined;
        return EngineErrorIndex;
    }
    // Keeps parCount equal to the array's count.
    ++document->parCount;
    MarkChanged(document);
    TableAfterParInsert(document, index, 0);
    return 0;
}

int DocReplacePar(RYXTEXT* document, std::int32_t index, const ParRecord* record) {
    if (index < 0 || index >= document->parCount || record->height < 0) return -1;
    if (!ParCopy(DocPar(document, index), record)) {
        EngineErrorIndex = kErrUserDefined;
        return -1;
    }
    MarkChanged(document);
    return 0;
}

int DocDeletePars(RYXTEXT* document, std::int32_t start, std::int32_t count) {
    if (start < 0 || start >= document->parCount) return -1;
    // The count is clamped to the paragraphs that exist. For example, 10 paragraphs with start 8
    // and count 5 remove 2.
    if (count > document->parCount - start) count = document->parCount - start;
    if (count <= 0) return 0;
    // Table code runs while the records still exist.
    TableBeforeParsDeleted(document, start, count);
    for (std::int32_t i = start; i < start + count; ++i) FreeRecord(DocPar(document, i));
    // The slots hold freed pointers by now, and this call closes the gap.
    DAReplace(&document->pars, static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(count), nullptr,
              0);
    document->parCount -= count;
    MarkChanged(document);
    return 0;
}

int DocDeletePar(RYXTEXT* document, std::int32_t index, ParRecord* keep) {
    if (index < 0 || index >= document->parCount) return -1;
    ParRecord* par = DocPar(document, index);
    if (keep != nullptr && !ParCopy(keep, par)) {
        EngineErrorIndex = kErrUserDefined;
        return -1;
    }
    if (keep != nullptr) keep->table = nullptr;  // the kept record may outlive the table
    TableBeforeParsDeleted(document, index, 1);
    // A paint cut short in this paragraph or below has lost its place: the lines it had left now
    // stand elsewhere, and waiting for it would hold the background formatting up for good.
    if (document->interruptedPaint >= index) document->interruptedPaint = -1;
    FreeRecord(par);
    DAReplace(&document->pars, static_cast<std::uint32_t>(index), 1, nullptr, 0);
    --document->parCount;
    MarkChanged(document);
    // Tables from the removed paragraph onward are rebuilt over the shifted indices.
    TablesBuild(document, index, -1, 0);
    return 0;
}
