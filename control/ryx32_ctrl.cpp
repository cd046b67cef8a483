/*
 * Implements the control's life cycle, run-mode query, window style, event firing and design-time
 * drawing. Construction builds the dispatch map, resets the member properties, caches the run mode
 * and registers the extension module. Destruction destroys any window, frees the engine document,
 * calls CtrlDropHandle and releases the data source. FireEvent is the single path for events: it
 * packs the arguments by reference, turning texts into OLE strings, and copies the texts back only
 * while the control still exists.
 */
#include "control/ryx32_ctrl.h"

#include "control/ctrl_registry.h"
#include "control/ext_modules.h"
#include "control/ryx32_ids.h"
#include "engine/doc_setup.h"
#include "engine/engine_entry.h"
#include "platform/ole/bstr.h"
#include "platform/win/gdi.h"
#include "platform/win/user.h"
#include "render/ctrl_data_source.h"

namespace {

constexpr int kDesignMode = 1;
constexpr int kRunMode = 2;
constexpr int kRunModeUIDead = 3;

ole::ControlClassInfo Ryx32ClassInfo() {
    ole::ControlClassInfo info{CLSID_Ryx32, IID_DRyx32, IID_DRyx32Events};
    info.miscStatus = kRyx32MiscStatus;
    info.module = &Ryx32Module();
    info.typeLibrary = &Ryx32TypeLibrary();
    return info;
}

// Wide OLE strings for the text arguments of an event, copied back after it.
struct TextArgs {
    // One string per text argument, in the order of the arguments. Add answers the address of the
    // string it just appended.
    std::vector<ole::BSTR> strings;

    // Frees every string it allocated, whether or not the event was fired.
    ~TextArgs() {
        for (ole::BSTR text : strings) ole::SysFreeString(text);
    }
    ole::BSTR* Add(const std::u16string& text) {
        strings.push_back(ole::SysAllocStringLen(text.data(), static_cast<ole::UINT>(text.size())));
        return &strings.back();
    }
};

// One type character per argument for the base class's FireEvent. Any type not listed gives 'K'.
char TypeByte(EventArgType type) {
    switch (type) {
        case EventArgType::Short:
            return 'B';
        case EventArgType::Long:
            return 'C';
        case EventArgType::Text:
            return 'H';
        default:
            return 'K';
    }
}

}  // namespace

CRyx32Ctrl::CRyx32Ctrl() : ole::ControlBase(Ryx32ClassInfo()), dataSource_(new CtrlDataSource(this)) {
    AddAutomation();
    props_.DataChanged = 0;
    ResetPropertyValues();
    GetRunMode();
    RegisterOleExtModule();
}

CRyx32Ctrl::~CRyx32Ctrl() {
    GetRunMode();
    if (GetHwnd() != nullptr) win::DestroyWindow(GetHwnd());
    // A document made while no window existed has no WM_DESTROY to free it.
    EngineFreeDocument(this, &block_);
    CtrlDropHandle(this);
    dataSource_->Release();
}

void CRyx32Ctrl::ResetPropertyValues() {
    // Only the CtrlPropValues part of the block is reset. The three pictures are then made empty
    // on their own.
    static_cast<CtrlPropValues&>(props_) = CtrlPropValues{};
    props_.BackPicture.CreateEmpty();
    props_.Palette.CreateEmpty();
    props_.ExtObjPicture.CreateEmpty();
}

bool CRyx32Ctrl::UserMode() {
    return AmbientUserMode();
}

// Answers kDesignMode, kRunModeUIDead or kRunMode, and sets runModeCache_ to 0, 2 or 1 to match.
int CRyx32Ctrl::GetRunMode() {
    if (!UserMode()) {
        runModeCache_ = 0;
        return kDesignMode;
    }
    if (AmbientUIDead()) {
        runModeCache_ = 2;
        return kRunModeUIDead;
    }
    runModeCache_ = 1;
    return kRunMode;
}

void CRyx32Ctrl::PreCreateWindow(ole::ControlWindowStyle& style) {
    style.style |= win::WS_TABSTOP | win::WS_HSCROLL | win::WS_VSCROLL | win::WS_CLIPCHILDREN;
    style.classStyle = win::CS_VREDRAW | win::CS_HREDRAW | win::CS_DBLCLKS | win::CS_OWNDC;
    // A transparent engine block adds WS_EX_TRANSPARENT to the window's extended style.
    if (block_.transparent != 0) style.exStyle |= win::WS_EX_TRANSPARENT;
}

bool CRyx32Ctrl::FireEvent(DISPID dispid, std::initializer_list<EventArg> args) {
    // With no one listening for the event, it answers false and builds no arguments.
    if (!EventHeard(dispid)) return false;
    // The count is taken before firing, so CtrlDestroyedSince can tell whether this control was
    // destroyed during the event.
    const win::DWORD destroyedBefore = DestroyedWindowCount();
    // The connection point takes every argument by reference; texts travel as OLE strings.
    std::string types;
    void* refs[8] = {};
    TextArgs texts;
    // Reserving one slot per argument keeps the addresses Add returns valid. A reallocation on a
    // later push_back would move the earlier strings.
    texts.strings.reserve(args.size());
    std::size_t count = 0;
    for (const EventArg& arg : args) {
        // Arguments past the eighth are dropped, and the unused refs stay null.
        if (count == std::size(refs)) break;
        types += TypeByte(arg.type);
        refs[count++] =
            arg.type == EventArgType::Text ? texts.Add(*static_cast<std::u16string*>(arg.ref)) : arg.ref;
    }
    // When the base call answers false, the texts are not copied back and the answer is false.
    if (!ole::ControlBase::FireEvent(dispid, types.c_str(), refs[0], refs[1], refs[2], refs[3], refs[4],
                                     refs[5], refs[6], refs[7]))
        return false;
    // The control was destroyed, so no argument is touched again and the caller is told to stop.
    if (CtrlDestroyedSince(this, destroyedBefore)) return true;
    std::size_t text = 0;
    for (const EventArg& arg : args) {
        if (arg.type != EventArgType::Text) continue;
        // Each text argument takes the next string in turn.
        if (text == texts.strings.size()) break;
        *static_cast<std::u16string*>(arg.ref) = std::u16string(ole::BstrView(texts.strings[text++]));
    }
    return false;
}

void CRyx32Ctrl::ThrowError(std::int32_t scode, const char* description) {
    // A null description is raised as an empty string.
    ole::ControlBase::ThrowError(scode, description != nullptr ? description : "");
}

void CRyx32Ctrl::OnBorderStyleChanged() {
    // The framework's setter notifies again; by then it holds the member's value.
    if (GetBorderStyle() != props_.BorderStyle) return ole::ControlBase::SetBorderStyle(props_.BorderStyle);
    SetModifiedFlag();
    InvalidateControl();
}

std::vector<ole::CLSID> CRyx32Ctrl::GetPropPageIDs() {
    return {CLSID_Ryx32PropPage, CLSID_StockColorPage};
}

// In run mode the engine paints; in design mode the control shows its back colour and the name the
// container gives it.
void CRyx32Ctrl::OnDraw(win::HDC dc, const win::RECT& bounds, const win::RECT&) {
    // In both run modes the engine paints, and the device context travels in wParam.
    if (GetRunMode() != kDesignMode) {
        Engine(win::WM_PAINT, reinterpret_cast<win::WPARAM>(dc), 0);
        return;
    }
    win::HBRUSH brush = win::CreateSolidBrush(TranslateColor(GetBackColor()));
    win::FillRect(dc, &bounds, brush);
    win::DeleteObject(brush);
    const std::string name = AmbientDisplayName();
    // SaveDC and RestoreDC undo the clip, the stock font and the background mode, and the name is
    // clipped to the bounds.
    const int saved = win::SaveDC(dc);
    win::IntersectClipRect(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
    win::HGDIOBJ font = SelectStockFont(dc);
    const int mode = win::SetBkMode(dc, win::TRANSPARENT);
    win::TextOut(dc, bounds.left, bounds.top, name.c_str(), static_cast<int>(name.size()));
    win::SetBkMode(dc, mode);
    ReleaseStockFont(dc, font);
    win::RestoreDC(dc, saved);
}
