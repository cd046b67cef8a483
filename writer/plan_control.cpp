/*
 * Loads the rich-text control's library once and keeps it in a file-level handle, which
 * RegisterRichTextControl fills and ControlExport searches. PlanControl reaches the control in two
 * ways: properties and methods by name through its control site, and the library's C exports,
 * which take the address of the control's automation pointer. Handle rereads that pointer before
 * each export call.
 */
#include "writer/plan_control.h"

#include "platform/ole/bstr.h"
#include "platform/ole/class_factory.h"
#include "platform/ole/control_site.h"
#include "platform/ole/variant.h"
#include "platform/win/modules.h"

namespace writer {
namespace {

using ole::HRESULT;
using ole::S_OK;
using ole::VT_BSTR;
using ole::VT_I4;
using win::LONG;

using FindTagProc = std::int32_t (*)(ole::IUnknown* const*, std::int32_t, std::int32_t);
using CurToXYProc = std::int16_t (*)(ole::IUnknown* const*, std::int32_t, std::int16_t, std::int32_t*,
                                     std::int32_t*);
using FindPhraseProc = std::int32_t (*)(ole::IUnknown* const*, const char*, std::int32_t, std::int32_t);
using UndoGroupProc = std::int32_t (*)(ole::IUnknown* const*, std::int32_t);
using WriteProtectProc = std::int16_t (*)(ole::IUnknown* const*, std::int16_t);

// Null until RegisterRichTextControl loads the library, so ControlExport answers nullptr before
// then.
win::HMODULE controlModule = nullptr;  // loaded for the life of the program

// appDir is joined to the name as it stands, so it must end with a separator; the library beside
// the program comes first, then ../lib, then the build-time path.
win::HMODULE LoadControlModule(const std::string& appDir) {
    const std::string name = win::ModuleLibraryName("Ryx32");
    if (win::HMODULE module = win::LoadLibrary((appDir + name).c_str())) return module;
    if (win::HMODULE module = win::LoadLibrary((appDir + "../lib/" + name).c_str())) return module;
#ifdef RYX32_LIBRARY_PATH
    return win::LoadLibrary(RYX32_LIBRARY_PATH);
#else
    return nullptr;
#endif
}

}  // namespace

bool RegisterRichTextControl(const std::string& appDir) {
    // A failed load leaves the handle null, so the next call tries again.
    if (controlModule == nullptr) controlModule = LoadControlModule(appDir);
    if (controlModule == nullptr) return false;
    auto doRegister =
        reinterpret_cast<ole::DllRegisterServerProc>(win::GetProcAddress(controlModule, "DllRegisterServer"));
    // Only S_OK counts; any other answer, success codes included, is a failure.
    return doRegister != nullptr && doRegister() == S_OK;
}

void* ControlExport(const char* name) {
    return controlModule != nullptr ? reinterpret_cast<void*>(win::GetProcAddress(controlModule, name))
                                    : nullptr;
}

bool PlanControl::Set(std::string_view name, long value) {
    ole::OleError error;
    // The error text is taken from every call, so LastError describes only the latest Set, SetText
    // or Call.
    const HRESULT hr = site_.PutLong(site_.IdOfName(name), VT_I4, static_cast<LONG>(value), &error);
    lastError_ = error.description;
    return hr == S_OK;
}

bool PlanControl::SetText(std::string_view name, std::string_view text) {
    ole::OleError error;
    const HRESULT hr = site_.PutText(site_.IdOfName(name), text, &error);
    lastError_ = error.description;
    return hr == S_OK;
}

// A property that cannot be read answers 0, and lastError_ is left as it was.
long PlanControl::Get(std::string_view name) {
    LONG value = 0;
    site_.GetLong(site_.IdOfName(name), &value);
    return value;
}

std::string PlanControl::GetText(std::string_view name) {
    ole::VARIANT value;
    ole::VariantInit(&value);
    std::string text;
    // Only a string result is taken; any other type gives "". VariantClear frees the string in
    // both cases.
    if (site_.GetProperty(site_.IdOfName(name), &value) == S_OK && value.vt == VT_BSTR)
        text = ole::BytesFromBstr(value.bstrVal);
    ole::VariantClear(&value);
    return text;
}

bool PlanControl::Call(std::string_view name) {
    ole::VARIANT result;
    ole::VariantInit(&result);
    ole::OleError error;
    const HRESULT hr = site_.CallMethod(site_.IdOfName(name), {}, &result, &error);
    // The method's result is not used but is cleared so that what it holds is freed.
    ole::VariantClear(&result);
    lastError_ = error.description;
    return hr == S_OK;
}

ole::IUnknown** PlanControl::Handle() {
    // The pointer is kept in a member so that the address handed out stays valid after the return.
    handle_ = site_.Control();
    return &handle_;
}

bool PlanControl::SaveSelection() {
    if (!Set("FileSave", 1)) return false;
    const std::string raised = lastError_;
    // The control can also report a failed write by leaving FileSave nonzero when it is read back,
    // so success needs both a good set and a 0 read back.
    const bool written = Get("FileSave") == 0;
    lastError_ = raised;
    return written;
}

std::int32_t PlanControl::TagSearch(const char* exportName, std::int32_t value, std::int32_t count) {
    auto find = reinterpret_cast<FindTagProc>(ControlExport(exportName));
    // A missing export answers 0, the same as a search that answers 0.
    return find != nullptr ? find(Handle(), value, count) : 0;
}

bool PlanControl::ParagraphXY(std::int32_t paragraph, std::int32_t& x, std::int32_t& y) {
    return PositionXY(paragraph, 0, x, y);
}

bool PlanControl::PositionXY(std::int32_t paragraph, std::int16_t character, std::int32_t& x,
                             std::int32_t& y) {
    auto toXY = reinterpret_cast<CurToXYProc>(ControlExport("RYX_CURTOXY"));
    if (toXY == nullptr) return false;
    // The conversion's own answer is not checked: true means only that the export exists.
    toXY(Handle(), paragraph, character, &x, &y);
    return true;
}

std::int32_t PlanControl::FindPhrase(const std::string& text, bool down, bool matchCase) {
    auto find = reinterpret_cast<FindPhraseProc>(ControlExport("find_phrase"));
    // The library takes -1 for true and 0 for false.
    return find != nullptr ? find(Handle(), text.c_str(), down ? -1 : 0, matchCase ? -1 : 0)
                           : kPhraseNotFound;
}

bool PlanControl::UndoGroup(bool open) {
    auto group = reinterpret_cast<UndoGroupProc>(ControlExport("RYX_UNDO_GROUP"));
    // 1 opens the group and 0 closes it; true only when the export exists and answers nonzero.
    return group != nullptr && group(Handle(), open ? 1 : 0) != 0;
}

std::int16_t PlanControl::SetWriteProtectQuietly(std::int16_t level) {
    auto protect = reinterpret_cast<WriteProtectProc>(ControlExport("RYX_SETWRITEPROTECT"));
    // A missing export answers 0, which is also a level the control can have.
    return protect != nullptr ? protect(Handle(), level) : 0;
}

bool PlanControl::FindHTag(std::int32_t value) {
    // The search steps from a run that starts at the caret to the next one, so a run at the caret
    // is asked for first: a search of no steps selects it, and answers below 0 when there is none.
    if (TagSearch("FIND_HTAG", value, 0) >= 0 && Get("SelLength") > 0) return true;
    // One step moves to the next run; only an answer above 0 counts as found.
    return TagSearch("FIND_HTAG", value, 1) > 0;
}

}  // namespace writer
