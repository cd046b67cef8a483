#include "engine/fragment_object.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/call_context.h"
#include "engine/document.h"
#include "engine/par_objects.h"
#include "engine/par_split.h"
#include "engine/paragraph.h"
#include "engine/run_list.h"
#include "engine/table_record.h"

std::int32_t FoldLevelTracker = kHiddenLevelFont;

namespace {

// A fragment is one character wide and one pixel high: it stands in the text but takes no room.
void FragmentExtent(ExtObject*, win::RECT* extent) {
    if (extent != nullptr) *extent = win::RECT{0, 0, 1, 1};
}

void ClearLinksOp(FragmentObject* self) {
    self->next = nullptr;
    self->previous = nullptr;
}

void LinkBeforeOp(FragmentObject* self, FragmentObject* other) {
    if (other == nullptr) {
        ClearLinksOp(self);
        return;
    }
    self->previous = other->previous;
    other->previous = self;
    self->next = other;
}

void LinkAfterOp(FragmentObject* self, FragmentObject* other) {
    if (other == nullptr) {
        ClearLinksOp(self);
        return;
    }
    self->next = other->next;
    other->next = self;
    self->previous = other;
}

void UnlinkOp(FragmentObject* self) {
    if (self->previous != nullptr) self->previous->next = self->next;
    if (self->next != nullptr) self->next->previous = self->previous;
    ClearLinksOp(self);
}

ExtObjectOps FragmentBaseOps() {
    ExtObjectOps ops = kExtObjectDefaultOps;
    ops.Destroy = ExtObjectDestroyAs<FragmentObject>;
    ops.GetExtent = FragmentExtent;
    return ops;
}

void FreeParRecord(ParRecord* par) {
    if (par == nullptr) return;
    ParReleaseObjects(par);
    ParFree(par);
    delete par;
}

// Buffer size for a carried text: rounded up to whole 64-byte blocks, plus two spare bytes.
std::int32_t CarriedCapacity(std::int32_t length) {
    return (length + 1 + 63) / 64 * 64 + 2;
}

bool SliceRuns(ParRecord* copy, const ParRecord* par, std::int32_t from, std::int32_t to) {
    const auto targets = ParRunLists(copy);
    const auto sources = ParRunLists(par);
    for (int i = 0; i < 4; ++i) {
        DADestruct(targets[i]);
        if (RunsSlice(sources[i], targets[i], from, to) == 0) return false;
    }
    return true;
}

// The copied characters, with each object mark turned into an insertion mark, so that inserting the
// copy binds its objects again.
bool CopyText(ParRecord* copy, const ParRecord* par, std::int32_t from, std::int32_t to) {
    const std::int32_t length = to - from;
    const std::int32_t capacity = CarriedCapacity(length);
    char* text = static_cast<char*>(std::calloc(static_cast<std::size_t>(capacity), 1));
    if (text == nullptr) return false;
    std::memcpy(text, par->text + from, static_cast<std::size_t>(length));
    std::replace(text, text + length, '\n', '\r');
    std::free(copy->text);
    copy->text = text;
    copy->length = length;
    copy->capacity = capacity;
    return true;
}

// An empty record with the source's paragraph format; none when memory ran out.
ParRecord* NewFormattedRecord(RYXTEXT* document, const ParRecord* format) {
    auto* copy = new (std::nothrow) ParRecord{};
    if (copy == nullptr) return nullptr;
    if (!ParInit(document, copy)) {
        delete copy;
        return nullptr;
    }
    ParCopyFormat(document, copy, format);
    // A fragment can outlive the table: it keeps the marks, and the table takes it back when rebuilt.
    // It keeps the indents as an unlinked paragraph has them, since linking adds the cell inset again.
    if (copy->table != nullptr) {
        ParLeaveCell(copy, copy->table);
    } else if (format != nullptr) {
        copy->carriedRowLeft = format->carriedRowLeft;
    }
    copy->table = nullptr;
    return copy;
}

}  // namespace

const FragmentObjectOps kFragmentObjectOps = {FragmentBaseOps(), LinkBeforeOp, LinkAfterOp, UnlinkOp,
                                              ClearLinksOp};

FragmentObject::FragmentObject() {
    ops = &kFragmentObjectOps.base;
    kind = kExtObjectKindFragment;
}

FragmentObject::~FragmentObject() {
    FreeParRecord(paragraph);
    paragraph = nullptr;
    if (previous == nullptr) {
        // Walk the rest of the chain here rather than recursively: folded chains can be long.
        FragmentObject* follower = next;
        while (follower != nullptr) {
            FragmentObject* after = follower->next;
            follower->next = nullptr;
            follower->Destroy(kExtObjectFree);
            follower = after;
        }
    }
    next = nullptr;
}

FragmentObject* AsFragment(ExtObject* object) {
    if (object == nullptr || object->ops != &kFragmentObjectOps.base) return nullptr;
    return static_cast<FragmentObject*>(object);
}

void FragmentChainDestroy(FragmentObject* head) {
    if (head == nullptr) return;
    head->previous = nullptr;
    head->Destroy(kExtObjectFree);
}

ParRecord* CopyParFragment(RYXTEXT* document, ParRecord* par, std::int32_t from, std::int32_t to) {
    if (par == nullptr || from >= to) return nullptr;
    from = std::max(from, 0);
    const std::int32_t end = std::min(to, par->length);
    ParRecord* copy = NewFormattedRecord(document, par);
    if (copy == nullptr) return nullptr;
    // An empty piece still carries the values at its place, which an empty paragraph put back needs.
    if (from >= end) {
        if (!SliceRuns(copy, par, std::min(from, par->length), POS_END)) {
            FreeParRecord(copy);
            return nullptr;
        }
        return copy;
    }
    if (!SliceRuns(copy, par, from, end) || !CopyText(copy, par, from, end) ||
        !ParMoveObjects(par, from, end, &copy->objects)) {
        FreeParRecord(copy);
        return nullptr;
    }
    return copy;
}

namespace {

// A whole paragraph for a chain: all of its text, runs and objects.
ParRecord* CopyWholePar(RYXTEXT* document, ParRecord* par) {
    ParRecord* copy = NewFormattedRecord(document, par);
    if (copy == nullptr) return nullptr;
    if (!SliceRuns(copy, par, 0, POS_END) || !CopyText(copy, par, 0, par->length) ||
        !ParMoveObjects(par, 0, par->length, &copy->objects)) {
        FreeParRecord(copy);
        return nullptr;
    }
    return copy;
}

FragmentObject* NewFragment(ParRecord* carried, std::int32_t partial, std::int32_t breakFlag) {
    if (carried == nullptr) return nullptr;
    auto* fragment = new (std::nothrow) FragmentObject;
    if (fragment == nullptr) {
        FreeParRecord(carried);
        return nullptr;
    }
    fragment->paragraph = carried;
    fragment->partial = partial;
    fragment->breakFlag = breakFlag;
    fragment->level = FoldLevelTracker;
    return fragment;
}

// A paragraph of a table that a delete or a fold released before copying it: its marks and its
// number in the cell, kept from the table, still say where it stood.
bool Released(const ParRecord* par) {
    return par->table == nullptr && par->tableId >= 0 && par->parInCell >= 0;
}
bool OpensTable(const ParRecord* par) {
    return par->row == 0 && par->cell == 0 && par->parInCell == 0;
}

// Notes on the fragment of paragraph `index` what its table held around it, `end` being the range's
// end paragraph; answers the fragment.
FragmentObject* NoteTable(FragmentObject* fragment, const RYXTEXT* document, std::int32_t index,
                          std::int32_t end) {
    if (fragment == nullptr) return nullptr;
    const ParRecord* par = DocPar(document, index);
    const ParRecord* before = index > 0 ? DocPar(document, index - 1) : nullptr;
    const ParRecord* after = index + 1 < document->parCount ? DocPar(document, index + 1) : nullptr;
    if (const TableRecord* table = par->table; table != nullptr) {
        fragment->tableNoted = true;
        fragment->tableBefore = before != nullptr && before->table == table;
        fragment->tableNext = after != nullptr && after->table == table;
        fragment->tableAtEnd = DocPar(document, end)->table == table;
    } else if (Released(par)) {
        // A released table lay wholly inside the range; a paragraph that opened a table's first cell
        // opened the next table.
        fragment->tableNoted = true;
        fragment->tableBefore = before != nullptr && Released(before) && !OpensTable(par);
        fragment->tableNext = after != nullptr && Released(after) && !OpensTable(after);
    }
    return fragment;
}

// Appends a fragment to a chain; when it could not be made, the whole chain goes and none is left.
bool Append(FragmentObject** tail, FragmentObject* fragment, FragmentObject* head) {
    if (fragment == nullptr) {
        FragmentChainDestroy(head);
        return false;
    }
    fragment->LinkAfter(*tail);
    *tail = fragment;
    return true;
}

// A range over several paragraphs: the first from its start offset, the ones between whole, and the
// last up to the end offset.
FragmentObject* CopySpan(RYXTEXT* document, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
    ParRecord* first = DocPar(document, a);
    FragmentObject* head = NoteTable(b != 0 ? NewFragment(CopyParFragment(document, first, b, POS_END), 1, 1)
                                            : NewFragment(CopyWholePar(document, first), 0, 1),
                                     document, a, c);
    if (head == nullptr) return nullptr;
    FragmentObject* tail = head;
    for (std::int32_t i = a + 1; i < c; ++i) {
        FragmentObject* whole = NewFragment(CopyWholePar(document, DocPar(document, i)), 0, 1);
        if (!Append(&tail, NoteTable(whole, document, i, c), head)) return nullptr;
    }
    if (d != 0 &&
        !Append(&tail, NewFragment(CopyParFragment(document, DocPar(document, c), 0, d), 1, 0), head))
        return nullptr;
    return head;
}

}  // namespace

FragmentObject* CopyRangeToFragment(CallContext* context, std::int32_t startPar, std::int32_t startOffset,
                                    std::int32_t, std::int32_t endPar, std::int32_t endOffset, std::int32_t) {
    RYXTEXT* document = context->document;
    if (document == nullptr || document->parCount <= 0) return nullptr;
    const std::int32_t last = document->parCount - 1;
    const std::int32_t a = std::clamp(startPar, 0, last);
    const std::int32_t c = std::clamp(endPar, 0, last);
    const std::int32_t b = std::max(startOffset, 0);
    const std::int32_t d = std::max(endOffset, 0);
    // A reversed range is as empty as one that starts where it ends.
    if (c < a || (a == c && b >= d)) return nullptr;
    if (a == c) {
        if (a == last && b >= DocPar(document, a)->length) return nullptr;
        return NewFragment(CopyParFragment(document, DocPar(document, a), b, d), 1, 0);
    }
    if (c == a + 1 && d == 0)
        return NoteTable(NewFragment(CopyParFragment(document, DocPar(document, a), b, POS_END), 1, 1),
                         document, a, c);
    return CopySpan(document, a, b, c, d);
}

void CarryLastPar(RYXTEXT* document, FragmentObject* chain) {
    const std::int32_t last = document->parCount - 1;
    if (chain == nullptr || last < 1 || DocPar(document, last)->length != 0) return;
    FragmentObject* tail = chain;
    while (tail->next != nullptr) tail = tail->next;
    if (tail->breakFlag == 0) return;
    // Without room the step keeps only the break, as it did before.
    FragmentObject* whole =
        NoteTable(NewFragment(CopyWholePar(document, DocPar(document, last)), 0, 0), document, last, last);
    if (whole != nullptr) whole->LinkAfter(tail);
}

EndDistance DistanceToEnd(const RYXTEXT* document, TextPos position) {
    if (document->parCount <= 0) return EndDistance{};
    PosClamp(document, &position);
    return EndDistance{document->parCount - 1 - position.par,
                       DocPar(document, position.par)->length - position.offset};
}

TextPos PosFromEnd(const RYXTEXT* document, EndDistance distance) {
    if (document->parCount <= 0) return TextPos{};
    TextPos position{std::max(document->parCount - 1 - distance.pars, 0), 0, 0};
    position.offset = std::max(DocPar(document, position.par)->length - distance.chars, 0);
    return position;
}

void LeaveTableMarks(const RYXTEXT* document, ParRecord* par) {
    par->tableId = -1;
    par->row = 0;
    par->cell = 0;
    par->parInCell = -1;
    par->rightPadding = 0;
    par->cellBorders = 0;
    par->carriedRowLeft = 0;
    par->carriedRowHeight = 0;
    par->left = std::max(par->cellLeftIndent, kMinLeftIndent);
    par->cellLeftIndent = par->left;
    par->width = document->docWidth - par->left;
}

namespace {

// Puts a paragraph back into the table it came from, as its fragment tells: the table of the
// paragraph before it or, when its table went on past the range, of the paragraph after it (the
// fragments behind it come in between later). A table that the range held whole is built from its
// marks once its last paragraph is back, before a neighbouring table with the same marks can run on
// into it.
void LinkToItsTable(RYXTEXT* document, const FragmentObject* fragment, std::int32_t index) {
    if (index < 0 || index >= document->parCount) return;
    ParRecord* par = DocPar(document, index);
    // Marks that stood in no table when they were copied are left to be built as before.
    if (!fragment->tableNoted || par->table != nullptr || par->tableId < 0 || document->tableStatus == 0)
        return;
    TableRecord* neighbour = nullptr;
    if (fragment->tableBefore && index > 0) {
        neighbour = DocPar(document, index - 1)->table;
    } else if (fragment->tableAtEnd && index + 1 < document->parCount) {
        neighbour = DocPar(document, index + 1)->table;
    } else if (index > 0 && index + 1 < document->parCount &&
               DocPar(document, index - 1)->table == DocPar(document, index + 1)->table) {
        // Put back inside another table (its fold's mark was moved into it), it joins that table
        // where it stands rather than open a table of its own in the middle of it.
        neighbour = DocPar(document, index - 1)->table;
    }
    const bool rebuilt = neighbour != nullptr;
    if (neighbour != nullptr) {
        if (TableTakeCarried(neighbour, index)) return;
        // The step rebuilt the table without the paragraph's row or cell (a delete from inside its
        // first paragraph to behind it takes rows away): it is built again from the marks.
        TablesRelease(document, TableFirstPar(neighbour), neighbour->parCount, 0);
    }
    // More of its table is still to come back.
    if (fragment->tableNext) return;
    std::int32_t first = index;
    while (first > 0 && DocPar(document, first - 1)->table == nullptr &&
           DocPar(document, first - 1)->tableId >= 0)
        --first;
    TableRecord* table = TableRecordFromPars(document, first);
    if (table == nullptr) return;
    // The rows in front of them went while they were away (a table deleted while its last paragraph
    // was folded behind it), and no table stands in front to take them: they come back as paragraphs
    // of their own.
    if (table->status == kTableNotFirst && (first == 0 || DocPar(document, first - 1)->table == nullptr)) {
        for (std::int32_t i = first; i <= index; ++i) LeaveTableMarks(document, DocPar(document, i));
    }
    if (table->status != kTableBuilt || table->rows == 0) delete table;
    // Built again, the table in front still has no such row or cell (its own table was deleted while
    // it was away, and another stands in front): it comes back as a paragraph of its own.
    for (std::int32_t i = first; rebuilt && i <= index; ++i) {
        ParRecord* left = DocPar(document, i);
        if (left->table == nullptr && left->tableId >= 0) LeaveTableMarks(document, left);
    }
}

// The empty last paragraph that CarryLastPar kept, behind the break of the fragment before it: the
// carried record takes the place of the empty paragraph that break opened, which has the format and
// table place of the paragraph it was split from.
void PutBackLastPar(CallContext* context, FragmentObject* fragment, TextPos at) {
    RYXTEXT* document = context->document;
    const std::int32_t last = document->parCount - 1;
    if (at.par != last || at.par < 1 || at.offset != 0 || DocPar(document, last)->length != 0) return;
    InsertParAtPos(context, at, fragment->paragraph, true, nullptr, 0, 0, true);
    if (document->parCount != last + 2) return;  // no room: the opened paragraph stays
    DocDeletePar(document, last + 1, nullptr);
    LinkToItsTable(document, fragment, last);
}

// Re-inserts the paragraph a fragment carries; the document's insertion position ends behind it.
void InsertCarried(CallContext* context, FragmentObject* fragment, TextPos* at, std::int32_t removal) {
    const TextPos start = *at;
    ParRecord* carried = fragment->paragraph;
    if (fragment->partial == 0 && fragment->breakFlag == 0) {
        PutBackLastPar(context, fragment, *at);
        return;
    }
    // An empty paragraph put back into a split one brings no characters, so its runs would be those
    // of the text it was split from: it takes its own values, read before the insertion uses them.
    const bool emptyWithBreak = fragment->breakFlag != 0 && carried->length == 0;
    std::int32_t own[4] = {};
    const auto carriedLists = ParRunLists(static_cast<const ParRecord*>(carried));
    for (int i = 0; i < 4; ++i) own[i] = RunsValueAt(carriedLists[i], 0);
    auto* objects = static_cast<ExtObject**>(carried->objects.data);
    RYXTEXT* document = context->document;
    // An empty paragraph that takes a piece keeps its own values behind it, as it does behind a fold's
    // character put into it directly: taking the piece out again leaves it as it was.
    const bool intoEmpty = fragment->breakFlag == 0 && removal == 0 && carried->length > 0 &&
                           start.par >= 0 && start.par < document->parCount &&
                           DocPar(document, start.par)->length == 0;
    const auto emptyValues =
        intoEmpty ? ParValuesAt(DocPar(document, start.par), 0) : std::array<std::int32_t, 4>{};
    const int merged = InsertParAtPos(context, *at, carried, fragment->breakFlag != 0, objects,
                                      static_cast<int>(carried->objects.count), removal, true);
    *at = document->insertPos;
    // Taken over as a paragraph of its own, the record still has its marks as a fragment keeps them.
    if (merged == 0 && at->par > 0 && at->par <= document->parCount)
        ParBindMarks(DocPar(document, at->par - 1));
    // Put back behind text (a fold's character), they are the values the paragraph kept behind it.
    if (merged != 0 && emptyWithBreak && at->par > 0 && at->par <= document->parCount) {
        ParRecord* filled = DocPar(document, at->par - 1);
        const auto lists = ParRunLists(filled);
        for (int i = 0; i < 4; ++i) {
            if (filled->length == 0 && DAResize(lists[i], 1, false) != nullptr) {
                *DAAt<Run>(lists[i], 0) = Run{own[i], POS_END};
            } else if (filled->length > 0) {
                RunsKeepBehind(lists[i], filled->length, own[i]);
            }
        }
    }
    if (merged != 0 && intoEmpty) ParKeepValuesBehind(DocPar(document, start.par), emptyValues);
    // The objects are the document's now, wherever the record itself went.
    carried->objects.count = 0;
    // The paragraph that took the carried format: a new one in front of the insertion position, or the
    // head split off at the start.
    if (merged == 0) {
        LinkToItsTable(document, fragment, at->par - 1);
    } else if (fragment->breakFlag != 0) {
        LinkToItsTable(document, fragment, start.par);
    }
}

}  // namespace

void UnfoldObjects(CallContext* context, FragmentObject* chain, TextPos position, std::int32_t removal,
                   TextPos* end) {
    RYXTEXT* document = context->document;
    const EndDistance fromEnd = end != nullptr ? DistanceToEnd(document, *end) : EndDistance{};
    TextPos at = position;
    for (FragmentObject* fragment = chain; fragment != nullptr;) {
        FragmentObject* following = fragment->next;
        if (fragment->paragraph != nullptr) InsertCarried(context, fragment, &at, removal);
        removal = 0;
        fragment->Unlink();
        fragment->Destroy(kExtObjectFree);
        fragment = following;
    }
    if (end != nullptr) *end = PosFromEnd(document, fromEnd);
}

bool StandsInFrontOfTable(RYXTEXT* document, std::int32_t index) {
    if (index < 0 || index + 1 >= document->parCount || DocPar(document, index)->table != nullptr)
        return false;
    TableRecord* table = DocPar(document, index + 1)->table;
    return table != nullptr && TableFirstPar(table) == index + 1;
}

bool JoinInFrontOfTable(CallContext* context, std::int32_t index) {
    RYXTEXT* document = context->document;
    ParRecord* par = DocPar(document, index);
    FragmentObject* carried = nullptr;
    if (par->length > 0) {
        carried = NewFragment(CopyParFragment(document, par, 0, par->length), 1, 0);
        if (carried == nullptr) return false;
    }
    DocDeletePar(document, index, nullptr);
    if (carried != nullptr) UnfoldObjects(context, carried, TextPos{index, 0, 0}, 0, nullptr);
    return true;
}

namespace {

// The paragraph format, carried row and table notes of one fragment given to another.
void CopyFormatAndNotes(RYXTEXT* document, FragmentObject* destination, const FragmentObject* source) {
    ParCopyFormat(document, destination->paragraph, source->paragraph);
    destination->paragraph->carriedRowLeft = source->paragraph->carriedRowLeft;
    destination->paragraph->carriedRowHeight = source->paragraph->carriedRowHeight;
    destination->tableNoted = source->tableNoted;
    destination->tableBefore = source->tableBefore;
    destination->tableNext = source->tableNext;
    destination->tableAtEnd = source->tableAtEnd;
}

// Chains copied from the same stretch: as many fragments, the same pieces and breaks.
bool SameShape(const FragmentObject* a, const FragmentObject* b) {
    for (; a != nullptr && b != nullptr; a = a->next, b = b->next) {
        if (a->partial != b->partial || a->breakFlag != b->breakFlag) return false;
    }
    return a == nullptr && b == nullptr;
}

FragmentObject* FormatOf(RYXTEXT* document, const FragmentObject* fragment) {
    if (fragment->paragraph == nullptr) return nullptr;
    FragmentObject* copy =
        NewFragment(NewFormattedRecord(document, nullptr), fragment->partial, fragment->breakFlag);
    if (copy != nullptr) CopyFormatAndNotes(document, copy, fragment);
    return copy;
}

}  // namespace

FragmentObject* CopyChainFormats(RYXTEXT* document, const FragmentObject* chain) {
    if (chain == nullptr) return nullptr;
    FragmentObject* head = FormatOf(document, chain);
    FragmentObject* tail = head;
    for (const FragmentObject* fragment = chain->next; head != nullptr && fragment != nullptr;
         fragment = fragment->next) {
        if (!Append(&tail, FormatOf(document, fragment), head)) return nullptr;
    }
    return head;
}

void RestoreChainFormats(RYXTEXT* document, FragmentObject* chain, const FragmentObject* formats) {
    if (formats == nullptr || !SameShape(chain, formats)) return;
    for (; chain != nullptr; chain = chain->next, formats = formats->next) {
        if (chain->paragraph != nullptr && formats->paragraph != nullptr)
            CopyFormatAndNotes(document, chain, formats);
    }
}

namespace {

void VisitChain(FragmentObject* head, const std::function<void(ParRecord*)>& visit);

void VisitFolded(const ParRecord* par, const std::function<void(ParRecord*)>& visit) {
    for (std::uint32_t i = 0; i < par->objects.count; ++i) {
        VisitChain(AsFragment(*DAAt<ExtObject*>(&par->objects, i)), visit);
    }
}

void VisitChain(FragmentObject* head, const std::function<void(ParRecord*)>& visit) {
    for (FragmentObject* fragment = head; fragment != nullptr; fragment = fragment->next) {
        if (fragment->paragraph == nullptr) continue;
        visit(fragment->paragraph);
        VisitFolded(fragment->paragraph, visit);
    }
}

}  // namespace

void ForEachCarriedPar(RYXTEXT* document, const std::function<void(ParRecord*)>& visit) {
    for (int slot = document->undoCount; slot >= 1; --slot)
        VisitChain(document->undoStack[slot].fragment, visit);
    for (std::int32_t p = 0; p < document->parCount; ++p) VisitFolded(DocPar(document, p), visit);
}

void ForEachHeldPar(RYXTEXT* document, const std::function<void(ParRecord*)>& visit) {
    ForEachCarriedPar(document, visit);
    for (int slot = document->undoCount; slot >= 1; --slot) {
        const DynArray* spans = &document->undoStack[slot].unfolded;
        for (std::uint32_t i = 0; i < spans->count; ++i)
            VisitChain(DAAt<UnfoldedSpan>(spans, i)->formats, visit);
    }
}
