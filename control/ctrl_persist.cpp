// Saving and loading the control's persisted properties, and the reset of a new control.
#include <vector>

#include "control/ryx32_ctrl.h"
#include "engine/document.h"
#include "engine/engine_entry.h"
#include "engine/private_messages.h"
#include "platform/ole/bstr.h"
#include "platform/ole/variant.h"

namespace {

using ole::PropExchange;

enum class Kind { Bool, Short, Long, Color, String, Picture };
// How a loaded value takes effect: through the property's own setter, only stored in the member,
// or (the back picture) announced to the engine.
enum class Apply { Setter, Store, Announce };

struct PersistRow {
    const char* name;
    Kind kind;
    Apply apply;
    DISPID setter;
    void* (*member)(CtrlPropBlock&);
};

#define KV_MEMBER(field) [](CtrlPropBlock& p) -> void* { return &p.field; }

const PersistRow kPersisted[] = {
    {"DirectScreenOut", Kind::Bool, Apply::Setter, 25, KV_MEMBER(DirectScreenOut)},
    {"BufferedKbd", Kind::Bool, Apply::Setter, 111, KV_MEMBER(BufferedKbd)},
    {"BorderStyle", Kind::Short, Apply::Setter, ole::DISPID_BORDERSTYLE, KV_MEMBER(BorderStyle)},
    {"FontColor", Kind::Color, Apply::Setter, 40, KV_MEMBER(FontColor)},
    {"ObjectRefreshMethod", Kind::Short, Apply::Setter, 106, KV_MEMBER(ObjectRefreshMethod)},
    {"WriteProtect", Kind::Short, Apply::Setter, 95, KV_MEMBER(WriteProtect)},
    {"DocWidth", Kind::Long, Apply::Setter, 26, KV_MEMBER(DocWidth)},
    {"BackPicture", Kind::Picture, Apply::Announce, 0, KV_MEMBER(BackPicture)},
    {"BackPictureX", Kind::Long, Apply::Setter, 7, KV_MEMBER(BackPictureX)},
    {"BackPictureY", Kind::Long, Apply::Setter, 8, KV_MEMBER(BackPictureY)},
    {"ScrollBarV", Kind::Short, Apply::Setter, 77, KV_MEMBER(ScrollBarV)},
    {"ScrollBarH", Kind::Short, Apply::Setter, 76, KV_MEMBER(ScrollBarH)},
    {"F2ON", Kind::Bool, Apply::Setter, 32, KV_MEMBER(F2ON)},
    {"FormatPaste", Kind::Bool, Apply::Setter, 53, KV_MEMBER(FormatPaste)},
    {"Overtype", Kind::Bool, Apply::Setter, 65, KV_MEMBER(Overtype)},
    {"BackStyle", Kind::Short, Apply::Setter, 9, KV_MEMBER(BackStyle)},
    {"FileName", Kind::String, Apply::Setter, 35, KV_MEMBER(FileName)},
    {"CaretWidth", Kind::Short, Apply::Setter, 12, KV_MEMBER(CaretWidth)},
    {"TabEnabled", Kind::Bool, Apply::Setter, 90, KV_MEMBER(TabEnabled)},
    {"MouseHPointer", Kind::Short, Apply::Setter, 60, KV_MEMBER(MouseHPointer)},
    {"MousePointer", Kind::Short, Apply::Store, 0, KV_MEMBER(MousePointer)},
    {"OleVerb", Kind::Short, Apply::Store, 0, KV_MEMBER(OleVerb)},
    {"DataType", Kind::Short, Apply::Setter, 24, KV_MEMBER(DataType)},
    {"F3ON", Kind::Bool, Apply::Store, 0, KV_MEMBER(F3ON)},
    {"OleCode", Kind::Short, Apply::Setter, 63, KV_MEMBER(OleCode)},
    {"ChangeEventMask", Kind::Long, Apply::Setter, 13, KV_MEMBER(ChangeEventMask)},
    {"DropFileMode", Kind::Short, Apply::Setter, 27, KV_MEMBER(DropFileMode)},
    {"PrinterDC", Kind::Bool, Apply::Setter, 74, KV_MEMBER(PrinterDC)},
    {"SelFType", Kind::Short, Apply::Store, 0, KV_MEMBER(SelFType)},
    {"Palette", Kind::Picture, Apply::Store, 0, KV_MEMBER(Palette)},
};

#undef KV_MEMBER

// The member's value as its setter takes it.
void MemberValue(const PersistRow& row, const void* member, ole::VARIANT* value) {
    ole::VariantInit(value);
    switch (row.kind) {
        case Kind::Bool:
            value->vt = ole::VT_BOOL;
            value->boolVal =
                *static_cast<const ole::BOOL*>(member) != 0 ? ole::VARIANT_TRUE : ole::VARIANT_FALSE;
            return;
        case Kind::Short:
            value->vt = ole::VT_I2;
            value->iVal = *static_cast<const ole::SHORT*>(member);
            return;
        case Kind::Long:
        case Kind::Color:
            value->vt = ole::VT_I4;
            value->lVal = *static_cast<const ole::LONG*>(member);
            return;
        default:
            value->vt = ole::VT_BSTR;
            value->bstrVal = ole::BstrFromAnsi(*static_cast<const std::string*>(member));
            return;
    }
}

// Exchanges one value; loading, *loaded is the setter's argument: the stored value, or the member's
// own when nothing is stored, since every setter runs on a load.
void ExchangeScalar(PropExchange& px, const PersistRow& row, void* member, ole::VARIANT* loaded) {
    switch (row.kind) {
        case Kind::Bool:
            ole::PX_Bool(px, row.name, *static_cast<ole::BOOL*>(member));
            break;
        case Kind::Short:
            ole::PX_Short(px, row.name, *static_cast<ole::SHORT*>(member));
            break;
        case Kind::Long:
        case Kind::Color:
            ole::PX_Long(px, row.name, *static_cast<ole::LONG*>(member));
            break;
        default:
            ole::PX_String(px, row.name, *static_cast<std::string*>(member));
            break;
    }
    MemberValue(row, member, loaded);
}

// A picture holder that holds nothing is saved as an empty picture.
void SavePicture(PropExchange& px, const char* name, ole::PictureHolder& holder) {
    ole::VARIANT value;
    ole::VariantInit(&value);
    value.vt = ole::VT_DISPATCH;
    value.pdispVal = holder.GetType() > ole::PICTYPE_NONE ? holder.GetPictureDispatch() : nullptr;
    if (value.pdispVal == nullptr) {
        ole::IPictureDisp* empty = nullptr;
        ole::OleCreatePictureIndirect(nullptr, ole::IID_IPictureDisp, win::TRUE,
                                      reinterpret_cast<void**>(&empty));
        value.pdispVal = empty;
    }
    px.ExchangeValue(name, ole::VT_DISPATCH, &value);
    ole::VariantClear(&value);
}

bool LoadPicture(PropExchange& px, const char* name, ole::PictureHolder& holder) {
    ole::VARIANT value;
    ole::VariantInit(&value);
    if (!px.ExchangeValue(name, ole::VT_DISPATCH, &value)) return false;
    ole::IPictureDisp* disp =
        value.pdispVal != nullptr
            ? ole::PictureDispFromAddress(reinterpret_cast<std::uintptr_t>(value.pdispVal))
            : nullptr;
    ole::VariantClear(&value);
    if (disp == nullptr) {
        holder.CreateEmpty();
        return true;
    }
    holder.SetPictureDispatch(disp);
    disp->Release();
    return true;
}

}  // namespace

void CRyx32Ctrl::DoPropExchange(ole::PropExchange& px) {
    // The framework's exchange is made twice around the run-mode query; stored data carries it twice.
    ExchangeVersion(px, 0x00010000);
    ExchangeExtent(px);
    ExchangeStockProps(px);
    const int runMode = GetRunMode();
    ExchangeVersion(px, 0x00010000);
    ExchangeExtent(px);
    ExchangeStockProps(px);
    const bool loading = px.IsLoading();
    // The setters below need the document. In run mode a window's creation makes it, and a control
    // on a form (one with a client site) gets its window once loaded: its document is made then, once.
    // A control that has neither, as a C host keeps it, gets the engine's creation here, so that it
    // has the same empty document, with its first paragraph, as a windowed one (its window, if one
    // comes, creates it again and the loaded values are put back).
    const bool windowless = GetHwnd() == nullptr && !HasClientSite();
    if (loading && (runMode != 2 || windowless)) MCTRCtlProc(this, GetHwnd(), win::WM_CREATE, 0, 0);
    ExchangeProperties(px);
    if (!loading) return;
    // An error that a setter raised ends the load quietly; what was loaded so far stays.
    ClearError();
    MCTRCtlProc(this, GetHwnd(), MSG_POST_CREATE, 0, 0);
    if (block_.document != nullptr) block_.document->window = GetHwnd();
}

void CRyx32Ctrl::ExchangeProperties(ole::PropExchange& px) {
    for (const PersistRow& row : kPersisted) {
        if (px.Ended()) return;
        void* member = row.member(props_);
        if (row.kind == Kind::Picture) {
            auto& holder = *static_cast<ole::PictureHolder*>(member);
            if (!px.IsLoading())
                SavePicture(px, row.name, holder);
            else if (LoadPicture(px, row.name, holder) && row.apply == Apply::Announce)
                EngineSet(PropCode::BackPicture, 0);
            continue;
        }
        ole::VARIANT loaded;
        ExchangeScalar(px, row, member, &loaded);
        if (!px.IsLoading()) {
            ole::VariantClear(&loaded);
            continue;
        }
        PutLoaded(row.apply == Apply::Setter ? row.setter : 0, row.kind == Kind::Short, member, &loaded);
        ole::VariantClear(&loaded);
    }
    if (px.IsLoading() && GetHwnd() == nullptr) loadedWithoutWindow_ = true;
}

void CRyx32Ctrl::PutLoaded(DISPID setter, bool isShort, void* member, ole::VARIANT* value) {
    if (setter != 0) {
        ole::DISPID named = ole::DISPID_PROPERTYPUT;
        ole::DISPPARAMS params{value, &named, 1, 1};
        Dispatch().Invoke(setter, ole::DISPATCH_PROPERTYPUT, &params, nullptr, nullptr);
    } else {
        StoreMember(isShort ? ole::VT_I2 : ole::VT_I4, member,
                    isShort ? value->iVal : (value->boolVal != 0 ? 1 : 0));
    }
}

std::vector<ole::VARIANT> CRyx32Ctrl::TakeStoredValues() {
    std::vector<ole::VARIANT> values;
    for (const PersistRow& row : kPersisted) {
        if (row.kind == Kind::Picture) continue;
        values.emplace_back();
        MemberValue(row, row.member(props_), &values.back());
    }
    return values;
}

void CRyx32Ctrl::PutStoredValues(std::vector<ole::VARIANT>& values) {
    std::size_t next = 0;
    for (const PersistRow& row : kPersisted) {
        void* member = row.member(props_);
        if (row.kind == Kind::Picture) {
            const auto& holder = *static_cast<ole::PictureHolder*>(member);
            if (row.apply == Apply::Announce && holder.GetType() > ole::PICTYPE_NONE)
                EngineSet(PropCode::BackPicture, 0);
            continue;
        }
        if (next >= values.size()) break;
        PutLoaded(row.apply == Apply::Setter ? row.setter : 0, row.kind == Kind::Short, member,
                  &values[next]);
        ole::VariantClear(&values[next++]);
    }
    ClearError();
}

void CRyx32Ctrl::OnResetState() {
    ole::ControlBase::OnResetState();
    GetRunMode();
    ResetPropertyValues();
}
