/*
 * Keeps a control's saved properties as name and VARIANT pairs in a vector. Write stores its own
 * copy of each value, and Read hands back a copy or a converted value. A missing name is reported
 * as E_INVALIDARG.
 */
#include "platform/ole/property_bag.h"

#include "platform/win/codepage.h"

namespace ole {
namespace {

bool SameName(std::u16string_view a, std::u16string_view b) {
    // Names are compared as 8-bit text without regard to case.
    return win::CompareNoCase(win::WideToAnsi(a), win::WideToAnsi(b)) == 0;
}

}  // namespace

PropertyBag::~PropertyBag() {
    for (Entry& entry : entries_) VariantClear(&entry.value);
}

std::vector<std::u16string> PropertyBag::Names() const {
    std::vector<std::u16string> names;
    for (const Entry& entry : entries_) names.push_back(entry.name);
    return names;
}

const VARIANT* PropertyBag::Find(std::u16string_view name) const {
    for (const Entry& entry : entries_)
        if (SameName(entry.name, name)) return &entry.value;
    return nullptr;
}

HRESULT PropertyBag::Read(LPCOLESTR name, VARIANT* value, IErrorLog*) {
    if (!name || !value) return E_POINTER;
    const VARIANT* held = Find(name);
    if (!held) return E_INVALIDARG;
    // The caller's vt on entry is the type wanted; VT_EMPTY asks for the value as held.
    const VARTYPE wanted = value->vt;
    VariantInit(value);
    if (wanted == VT_EMPTY) return VariantCopy(value, held);
    return VariantChangeType(value, held, 0, wanted);
}

HRESULT PropertyBag::Write(LPCOLESTR name, VARIANT* value) {
    if (!name || !value) return E_POINTER;
    VARIANT copy;
    VariantInit(&copy);
    // VariantCopyInd follows a by-reference VARIANT, so the bag holds the value itself, not a
    // pointer into the caller's memory.
    const HRESULT hr = VariantCopyInd(&copy, value);
    if (FAILED(hr)) return hr;
    for (Entry& entry : entries_) {
        // A name already held, in any case, keeps its first spelling and place, and only the value
        // is replaced.
        if (!SameName(entry.name, name)) continue;
        VariantClear(&entry.value);
        entry.value = copy;
        return S_OK;
    }
    entries_.push_back({name, copy});
    return S_OK;
}

}  // namespace ole
