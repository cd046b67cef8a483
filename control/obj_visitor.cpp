/*
 * Runs parameter operations over the embedded objects of the selection. VisitSelObjects cuts the
 * selection into one range per paragraph, VisitRange walks that paragraph's items, building them
 * when needed, and hands each one to ObjParamVisitor::Visit, which acts by the visitor's mode. The
 * visitor keeps state from object to object: the type and name lists, the first value read, and
 * whether a value was set or an object changed size. The first nonzero answer of Visit ends the
 * walk; -3 means an object aborted it.
 */
#include "control/obj_visitor.h"

#include <algorithm>
#include <cstring>

#include "engine/call_context.h"
#include "engine/control_link.h"
#include "engine/document.h"
#include "engine/error_box.h"
#include "engine/notify.h"
#include "engine/paragraph.h"
#include "engine/repaint.h"
#include "platform/ole/bstr.h"
#include "platform/win/codepage.h"
#include "render/item_record.h"
#include "render/items.h"

namespace {

// An object's answer that ends the whole walk and is handed up unchanged.
constexpr int kAborted = -3;
constexpr int kMaxParams = 100;
constexpr std::size_t kMaxParamName = 100;

// Entries are compared without case, so "Width" after "width" adds nothing and the first spelling
// stays.
void AddOnce(std::vector<std::string>& list, const std::string& entry) {
    for (const std::string& held : list) {
        if (win::CompareNoCase(held, entry) == 0) return;
    }
    list.push_back(entry);
}

// The paragraph's items, built when they are not yet: none for a paragraph without text.
ItemRecord* Items(CallContext* context, ParRecord* par, std::int32_t* count) {
    // On nullptr the count is left untouched, so callers start it at 0 and their loops run zero
    // times.
    if (par == nullptr || par->text == nullptr || par->length == 0) return nullptr;
    if (par->items.count == 0 && ParRebuildItems(context, par) != 1) return nullptr;
    *count = static_cast<std::int32_t>(par->items.count);
    return static_cast<ItemRecord*>(par->items.data);
}

// Visits the items of [from, to) of one paragraph (to below 0: its length); a range that is one
// position also takes the item that starts there.
int VisitRange(CallContext* context, ObjParamVisitor* visitor, std::int32_t index, std::int32_t from,
               std::int32_t to) {
    ParRecord* par = DocPar(context->document, index);
    std::int32_t count = 0;
    ItemRecord* items = Items(context, par, &count);
    if (items == nullptr) return 0;
    // An item is visited when it starts inside [from, to); with item lengths 2, 1, 4 and the range
    // [2, 5), the items at offsets 2 and 3 are visited, and at a caret at 3 only the one at 3.
    if (to < 0) to = par->length;
    const bool caret = from == to;
    std::int32_t offset = 0;
    int answer = 0;
    for (std::int32_t i = 0; i < count && answer == 0; ++i) {
        if ((offset >= from && offset < to) || (caret && offset == from))
            answer = visitor->Visit(context->document, par, &items[i]);
        offset += ItemLength(items[i]);
    }
    // Checked after each paragraph, so only a paragraph whose own objects changed size is laid out
    // again; anyChanged keeps the mark for the repaint.
    if (visitor->TakeChanged()) ParInvalidateLines(context->document, par, index);
    return answer;
}

}  // namespace

int ObjParamVisitor::Visit(RYXTEXT* document, ParRecord* par, ItemRecord* item) {
    ExtObject* object = ItemObject(par, *item);
    if (object == nullptr) return 0;
    switch (mode) {
        case ObjParamMode::Names:
            return CollectNames(object);
        case ObjParamMode::Get:
            return GetValue(object);
        case ObjParamMode::Set:
            return SetValue(document, object);
        case ObjParamMode::Type: {
            // The first object that answers 0 has filled the record, and returning 1 ends the walk
            // there.
            if (typeRecord == nullptr || done) return 1;
            const std::int32_t answer = object->GetParamType(typeName, paramName, typeRecord);
            if (answer == kAborted) return kAborted;
            return answer == 0 ? 1 : 0;
        }
        case ObjParamMode::Check:
            // The first fragment switches the visitor to Names and stops the walk, which
            // SelObjectsCheck turns into -1.
            if (object->kind != kExtObjectKindFragment) return 0;
            mode = ObjParamMode::Names;
            return 1;
    }
    return 0;
}

bool ObjParamVisitor::TakeChanged() {
    const bool was = changed;
    changed = false;
    if (was) anyChanged = true;
    return was;
}

int ObjParamVisitor::CollectNames(ExtObject* object) {
    const char* name = object->GetName();
    // The name must hold a blank: the text before it is the object's type, and objects without one
    // add no names.
    if (name == nullptr || name[0] == '\0' || name[0] == ' ') return 0;
    const char* blank = std::strchr(name, ' ');
    if (blank == nullptr) return 0;
    const std::string type(name, blank);
    const std::size_t before = typeList.size();
    AddOnce(typeList, type);
    // Types count without case, so two objects of the same type give their names once.
    if (typeList.size() == before) return 0;  // each object type contributes once
    // Stops at a negative answer or an empty name; names that open with a blank are skipped, and
    // names of 100 bytes or more are reported and skipped.
    for (int index = 0; index < kMaxParams; ++index) {
        ole::BSTR text = nullptr;
        const std::int32_t answer = object->GetParamName(typeName, index, &text);
        if (answer == kAborted) {
            ole::SysFreeString(text);
            return kAborted;
        }
        const std::string param = text != nullptr ? ole::BytesFromBstr(text) : std::string();
        ole::SysFreeString(text);
        if (answer < 0 || text == nullptr || param.empty()) break;
        if (param[0] == ' ') continue;
        if (param.size() >= kMaxParamName) {
            ErrorBox("Too large Parameter Name", nullptr, nullptr);
            continue;
        }
        AddOnce(nameList, param);
    }
    return 0;
}

int ObjParamVisitor::GetValue(ExtObject* object) {
    // Once one object has given the value, the walk ends at the next object.
    if (hasValue) return 1;
    ParamTypeRecord record{0, 0, nullptr};
    const std::int32_t typed = object->GetParamType(typeName, paramName, &record);
    ole::SysFreeString(record.text);
    if (typed == kAborted) return kAborted;
    // Only the index of the type record is used; an object that lacks the parameter leaves the
    // walk going.
    if (typed != 0 || record.index < 0) return 0;
    ole::BSTR text = nullptr;
    const std::int32_t answer = object->GetParam(typeName, record.index, &text, kind);
    if (answer == 0) {
        value = ole::BytesFromBstr(text);
        hasValue = true;
    }
    ole::SysFreeString(text);
    if (answer == kAborted) return kAborted;
    return hasValue ? 1 : 0;
}

int ObjParamVisitor::SetValue(RYXTEXT*, ExtObject* object) {
    ParamTypeRecord record{0, 0, nullptr};
    const std::int32_t typed = object->GetParamType(typeName, paramName, &record);
    ole::SysFreeString(record.text);
    if (typed == kAborted) return kAborted;
    if (typed != 0 || record.index < 0) return 0;
    // The size is compared by descent and the extent's right and bottom, taken before and after
    // the write; a difference marks the paragraph for new layout.
    const std::int32_t descent = object->descent;
    win::RECT before{};
    object->GetExtent(&before);
    const std::int32_t answer = object->SetParam(typeName, record.index, value.c_str(), kind);
    // A refusing object ends the walk with its negative answer.
    if (answer < 0) return answer;
    valueSet = true;
    win::RECT after{};
    object->GetExtent(&after);
    if (object->descent != descent || after.right != before.right || after.bottom != before.bottom)
        changed = true;
    return 0;
}

int VisitSelObjects(CallContext* context, ObjParamVisitor* visitor) {
    RYXTEXT* document = context->document;
    if (document->parCount == 0) return 0;
    const TextPos start = document->selStart;
    // A selection from paragraph 2 offset 4 to paragraph 5 offset 1 visits 2 from 4 to its end, 3
    // and 4 whole, and 5 from 0 to 1; the end paragraph is clamped to the last one.
    const std::int32_t endPar = std::min(document->selEnd.par, document->parCount - 1);
    if (start.par == endPar)
        return VisitRange(context, visitor, start.par, start.offset, document->selEnd.offset);
    int answer = VisitRange(context, visitor, start.par, start.offset, -1);
    for (std::int32_t i = start.par + 1; i < endPar && answer == 0; ++i)
        answer = VisitRange(context, visitor, i, 0, -1);
    if (answer == 0) answer = VisitRange(context, visitor, endPar, 0, document->selEnd.offset);
    return answer;
}

bool FindObjectLocation(CallContext* context, ExtObject* object, std::int32_t* paragraph,
                        std::int32_t* offset) {
    if (object == nullptr) return false;
    for (std::int32_t index = 0; index < context->document->parCount; ++index) {
        ParRecord* par = DocPar(context->document, index);
        std::int32_t count = 0;
        ItemRecord* items = Items(context, par, &count);
        std::int32_t at = 0;
        for (std::int32_t i = 0; i < count; at += ItemLength(items[i]), ++i) {
            ExtObject* held = ItemObject(par, items[i]);
            if (held == nullptr || held->IsSame(object) == 0) continue;
            *paragraph = index;
            *offset = at;
            return true;
        }
    }
    return false;
}

int SelObjectsGetParam(CallContext* context, const char* typeName, const char* paramName, std::int32_t kind,
                       std::string* value) {
    ObjParamVisitor visitor;
    visitor.mode = ObjParamMode::Get;
    visitor.typeName = typeName;
    visitor.paramName = paramName;
    visitor.kind = kind;
    VisitSelObjects(context, &visitor);
    // 1 when no object in the selection gave the parameter.
    if (!visitor.hasValue) return 1;
    *value = visitor.value;
    return 0;
}

int SelObjectsSetParam(CallContext* context, const char* typeName, const char* paramName, const char* value,
                       std::int32_t kind) {
    ObjParamVisitor visitor;
    visitor.mode = ObjParamMode::Set;
    visitor.typeName = typeName;
    visitor.paramName = paramName;
    visitor.value = value != nullptr ? value : "";
    visitor.kind = kind;
    const int result = VisitSelObjects(context, &visitor);
    // Repaint and change notice come once, after the whole walk; SetValue answers only 0 or
    // negative, so only a refusal or abort is passed on.
    if (visitor.anyChanged) RepaintAll(context);
    if (visitor.valueSet) NotifyChange(context->control, kChangeData, -1);
    return result < 0 ? result : 0;
}

int SelObjectsCheck(CallContext* context) {
    ObjParamVisitor visitor;
    visitor.mode = ObjParamMode::Check;
    // Any object that stopped the walk, that is a fragment in the selection, gives -1.
    return VisitSelObjects(context, &visitor) != 0 ? -1 : 0;
}
