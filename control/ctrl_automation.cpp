// The automation interface of the control: every property and method by its dispatch number. Most
// entries are one request to the engine entry; the control keeps the member properties itself.
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "control/control_icon.h"
#include "control/ctrl_registry.h"
#include "control/ryx32_ctrl.h"
#include "engine/engine_entry.h"
#include "engine/private_messages.h"
#include "engine/prop_code.h"
#include "platform/ole/bstr.h"
#include "platform/ole/type_library.h"
#include "platform/ole/variant.h"
#include "platform/win/icon.h"
#include "platform/win/message_box.h"

namespace {

using ole::DispatchCall;
using ole::HRESULT;
using ole::LONG;
using ole::VARTYPE;

// Guarded getters answer only at run time, through RunTimeGuard. Unguarded ones ask the engine in
// any mode. None registers no getter, and DRyx32Members then lists the property as put-only.
enum class Get { Guarded, Unguarded, None };
// Both kinds hand the value to the engine; SetModified also marks the control modified afterwards.
enum class Put { Set, SetModified, None };

// A property that is one engine request each way.
struct EngineRow {
    DISPID id;
    const char* name;
    VARTYPE vt;
    // The engine's code for the property, passed as wParam through Code.
    PropCode code;
    Get get;
    Put put;
};

// Each row yields a dispatch entry in AddEngineProperties and a type-info entry in DRyx32Members,
// so a row added here appears in both. VT_BSTR selects the text path, and VT_I2 selects 16-bit
// reading and sign extension.
constexpr EngineRow kEngineRows[] = {
    {DISPID_RYX_Border, "Border", ole::VT_I4, PropCode::Border, Get::Guarded, Put::Set},
    {DISPID_RYX_BottomIndent, "BottomIndent", ole::VT_I4, PropCode::BottomIndent, Get::Guarded, Put::Set},
    {DISPID_RYX_CurChar, "CurChar", ole::VT_I2, PropCode::CurChar, Get::Guarded, Put::Set},
    {DISPID_RYX_CurPar, "CurPar", ole::VT_I4, PropCode::CurPar, Get::Guarded, Put::Set},
    {DISPID_RYX_DPLeftIndent, "DPLeftIndent", ole::VT_I4, PropCode::DPLeftIndent, Get::Guarded, Put::Set},
    {DISPID_RYX_DPRightIndent, "DPRightIndent", ole::VT_I4, PropCode::DPRightIndent, Get::Guarded, Put::Set},
    {DISPID_RYX_ExtDataType, "ExtDataType", ole::VT_I2, PropCode::ExtDataType, Get::Guarded, Put::Set},
    {DISPID_RYX_ExtObjParam, "ExtObjParam", ole::VT_BSTR, PropCode::ExtObjParam, Get::Guarded, Put::Set},
    {DISPID_RYX_ExtObjValue, "ExtObjValue", ole::VT_BSTR, PropCode::ExtObjValue, Get::Guarded, Put::Set},
    {DISPID_RYX_FText, "FText", ole::VT_BSTR, PropCode::FText, Get::Guarded, Put::Set},
    {DISPID_RYX_FileLoad, "FileLoad", ole::VT_I2, PropCode::FileLoad, Get::Guarded, Put::Set},
    {DISPID_RYX_FileSave, "FileSave", ole::VT_I2, PropCode::FileSave, Get::Guarded, Put::Set},
    {DISPID_RYX_FirstLineIndent, "FirstLineIndent", ole::VT_I2, PropCode::FirstLineIndent, Get::Guarded,
     Put::Set},
    {DISPID_RYX_FontBold, "FontBold", ole::VT_I2, PropCode::FontBold, Get::Guarded, Put::Set},
    {DISPID_RYX_FontCharSet, "FontCharSet", ole::VT_I2, PropCode::FontCharSet, Get::Guarded, Put::Set},
    {DISPID_RYX_FontFamily, "FontFamily", ole::VT_I2, PropCode::FontFamily, Get::Unguarded, Put::Set},
    {DISPID_RYX_FontHidden, "FontHidden", ole::VT_I2, PropCode::FontHidden, Get::Unguarded, Put::SetModified},
    {DISPID_RYX_FontIndex, "FontIndex", ole::VT_I2, PropCode::FontIndex, Get::Guarded, Put::Set},
    {DISPID_RYX_FontItalic, "FontItalic", ole::VT_I2, PropCode::FontItalic, Get::Guarded, Put::Set},
    {DISPID_RYX_FontName, "FontName", ole::VT_BSTR, PropCode::FontName, Get::Guarded, Put::Set},
    {DISPID_RYX_FontShadow, "FontShadow", ole::VT_I2, PropCode::FontShadow, Get::Guarded, Put::Set},
    {DISPID_RYX_FontSize, "FontSize", ole::VT_I2, PropCode::FontSize, Get::Guarded, Put::Set},
    {DISPID_RYX_FontStrike, "FontStrike", ole::VT_I2, PropCode::FontStrike, Get::Guarded, Put::Set},
    {DISPID_RYX_FontSubSup, "FontSubSup", ole::VT_I2, PropCode::FontSubSup, Get::Guarded, Put::Set},
    {DISPID_RYX_FontTableSize, "FontTableSize", ole::VT_I2, PropCode::FontTableSize, Get::Guarded, Put::Set},
    {DISPID_RYX_FontUnder, "FontUnder", ole::VT_I2, PropCode::FontUnder, Get::Guarded, Put::Set},
    {DISPID_RYX_FontWidth, "FontWidth", ole::VT_I2, PropCode::FontWidth, Get::Guarded, Put::Set},
    {DISPID_RYX_HTag, "HTag", ole::VT_I4, PropCode::HTag, Get::Guarded, Put::Set},
    {DISPID_RYX_HTagL, "HTagL", ole::VT_I4, PropCode::HTagL, Get::Guarded, Put::Set},
    {DISPID_RYX_LeftIndent, "LeftIndent", ole::VT_I4, PropCode::LeftIndent, Get::Guarded, Put::Set},
    {DISPID_RYX_LineNumber, "LineNumber", ole::VT_I4, PropCode::LineNumber, Get::Guarded, Put::Set},
    {DISPID_RYX_LineSpacing, "LineSpacing", ole::VT_I2, PropCode::LineSpacing, Get::Guarded, Put::Set},
    {DISPID_RYX_NTag, "NTag", ole::VT_I4, PropCode::NTag, Get::Guarded, Put::Set},
    {DISPID_RYX_NTagL, "NTagL", ole::VT_I4, PropCode::NTagL, Get::Guarded, Put::Set},
    {DISPID_RYX_OleObject, "OleObject", ole::VT_BSTR, PropCode::OleObject, Get::Guarded, Put::Set},
    {DISPID_RYX_PTag, "PTag", ole::VT_I4, PropCode::PTag, Get::Guarded, Put::Set},
    {DISPID_RYX_PageHeight, "PageHeight", ole::VT_I4, PropCode::PageHeight, Get::Guarded, Put::Set},
    {DISPID_RYX_PageLineNumber, "PageLineNumber", ole::VT_I4, PropCode::PageLineNumber, Get::Guarded,
     Put::Set},
    {DISPID_RYX_PageNumber, "PageNumber", ole::VT_I2, PropCode::PageNumber, Get::Guarded, Put::Set},
    {DISPID_RYX_RightIndent, "RightIndent", ole::VT_I4, PropCode::RightIndent, Get::Guarded, Put::Set},
    {DISPID_RYX_ScrollHorz, "ScrollHorz", ole::VT_I4, PropCode::ScrollHorz, Get::Guarded, Put::Set},
    {DISPID_RYX_ScrollVert, "ScrollVert", ole::VT_I4, PropCode::ScrollVert, Get::Guarded, Put::Set},
    {DISPID_RYX_SelFText, "SelFText", ole::VT_BSTR, PropCode::SelFText, Get::Guarded, Put::Set},
    {DISPID_RYX_SelLength, "SelLength", ole::VT_I4, PropCode::SelLength, Get::Guarded, Put::Set},
    {DISPID_RYX_SelStart, "SelStart", ole::VT_I4, PropCode::SelStart, Get::Guarded, Put::Set},
    {DISPID_RYX_SelText, "SelText", ole::VT_BSTR, PropCode::SelText, Get::Guarded, Put::Set},
    {DISPID_RYX_SelToChar, "SelToChar", ole::VT_I2, PropCode::SelToChar, Get::Guarded, Put::Set},
    {DISPID_RYX_SelToPar, "SelToPar", ole::VT_I4, PropCode::SelToPar, Get::Guarded, Put::Set},
    {DISPID_RYX_Select, "Select", ole::VT_I2, PropCode::Select, Get::Guarded, Put::Set},
    {DISPID_RYX_TabAdd, "TabAdd", ole::VT_I4, PropCode::TabAdd, Get::Guarded, Put::Set},
    {DISPID_RYX_TabCount, "TabCount", ole::VT_I2, PropCode::TabCount, Get::Guarded, Put::Set},
    {DISPID_RYX_TabDel, "TabDel", ole::VT_I4, PropCode::TabDel, Get::Guarded, Put::Set},
    {DISPID_RYX_TabStep, "TabStep", ole::VT_I2, PropCode::TabStep, Get::Guarded, Put::Set},
    {DISPID_RYX_TextFormatted, "TextFormatted", ole::VT_I4, PropCode::TextFormatted, Get::Guarded, Put::Set},
    {DISPID_RYX_TopIndent, "TopIndent", ole::VT_I4, PropCode::TopIndent, Get::Guarded, Put::Set},
    {DISPID_RYX_UnDoAction, "UnDoAction", ole::VT_I2, PropCode::UnDoAction, Get::Guarded, Put::SetModified},
    {DISPID_RYX_dpBorder, "dpBorder", ole::VT_I4, PropCode::dpBorder, Get::Guarded, Put::Set},
    {DISPID_RYX_dpTabAdd, "dpTabAdd", ole::VT_I4, PropCode::dpTabAdd, Get::Guarded, Put::Set},
    {DISPID_RYX_dpTabCount, "dpTabCount", ole::VT_I2, PropCode::dpTabCount, Get::Guarded, Put::Set},
    {DISPID_RYX_dpTabDel, "dpTabDel", ole::VT_I4, PropCode::dpTabDel, Get::Guarded, Put::Set},
    {DISPID_RYX_dpTabStep, "dpTabStep", ole::VT_I2, PropCode::dpTabStep, Get::Guarded, Put::Set},
    {DISPID_RYX_dpTopIndent, "dpTopIndent", ole::VT_I4, PropCode::dpTopIndent, Get::Guarded, Put::Set},
    {DISPID_RYX_Alignment, "Alignment", ole::VT_I2, PropCode::Alignment, Get::Guarded, Put::Set},
    {DISPID_RYX_LimitFontColors, "LimitFontColors", ole::VT_I2, PropCode::LimitFontColors, Get::Guarded,
     Put::SetModified},
    {DISPID_RYX_TagReadSelect, "TagReadSelect", ole::VT_I2, PropCode::TagReadSelect, Get::Guarded,
     Put::SetModified},
    {DISPID_RYX_ClipboardAction, "ClipboardAction", ole::VT_I2, PropCode::ClipboardAction, Get::None,
     Put::SetModified},
    {DISPID_RYX_TableStatus, "TableStatus", ole::VT_I2, PropCode::TableStatus, Get::Guarded,
     Put::SetModified},
    {ole::DISPID_TEXT, "Text", ole::VT_BSTR, PropCode::Text, Get::Guarded, Put::Set},
};

// A member property whose getter lets the engine refresh the member and whose setter echoes the
// value to the engine.
struct MemberRow {
    DISPID id;
    const char* name;
    VARTYPE vt;
    PropCode code;
    // Applies to the getter only; the setter works in every mode.
    bool guarded;
    bool scrollStyle;  // values outside 0..2 are ignored
    // Returns the address of the row's field inside the property block. The field's width must
    // match vt, because the getter reads VT_I4 as 32 bits, VT_I2 as 16 bits and VT_BOOL as
    // ole::BOOL.
    void* (*member)(CtrlPropBlock&);
};

// A capture-free lambda, so it converts to the plain function pointer that MemberRow::member
// holds.
#define KV_MEMBER(field) [](CtrlPropBlock& p) -> void* { return &p.field; }

// Unlike the engine rows, each value here also lives in the control's property block. That lets
// the getter hand the engine the current member value and keep whatever comes back.
const MemberRow kMemberRows[] = {
    {DISPID_RYX_BackPictureX, "BackPictureX", ole::VT_I4, PropCode::BackPictureX, false, false,
     KV_MEMBER(BackPictureX)},
    {DISPID_RYX_BackPictureY, "BackPictureY", ole::VT_I4, PropCode::BackPictureY, false, false,
     KV_MEMBER(BackPictureY)},
    {DISPID_RYX_BackStyle, "BackStyle", ole::VT_I2, PropCode::BackStyle, false, false, KV_MEMBER(BackStyle)},
    {DISPID_RYX_CaretWidth, "CaretWidth", ole::VT_I2, PropCode::CaretWidth, false, false,
     KV_MEMBER(CaretWidth)},
    {DISPID_RYX_ChangeEventMask, "ChangeEventMask", ole::VT_I4, PropCode::ChangeEventMask, false, false,
     KV_MEMBER(ChangeEventMask)},
    {DISPID_RYX_DPAdd, "DPAdd", ole::VT_I4, PropCode::DPAdd, true, false, KV_MEMBER(DPAdd)},
    {DISPID_RYX_DPBottomIndent, "DPBottomIndent", ole::VT_I4, PropCode::DPBottomIndent, true, false,
     KV_MEMBER(DPBottomIndent)},
    {DISPID_RYX_DPFirstLineIndent, "DPFirstLineIndent", ole::VT_I2, PropCode::DPFirstLineIndent, true, false,
     KV_MEMBER(DPFirstLineIndent)},
    {DISPID_RYX_DPLineSpacing, "DPLineSpacing", ole::VT_I2, PropCode::DPLineSpacing, true, false,
     KV_MEMBER(DPLineSpacing)},
    {DISPID_RYX_DPtoParF, "DPtoParF", ole::VT_I4, PropCode::DPtoParF, true, false, KV_MEMBER(DPtoParF)},
    {DISPID_RYX_DPtoParP, "DPtoParP", ole::VT_I4, PropCode::DPtoParP, true, false, KV_MEMBER(DPtoParP)},
    {DISPID_RYX_DataType, "DataType", ole::VT_I2, PropCode::DataType, false, false, KV_MEMBER(DataType)},
    {DISPID_RYX_DocWidth, "DocWidth", ole::VT_I4, PropCode::DocWidth, false, false, KV_MEMBER(DocWidth)},
    {DISPID_RYX_DropFileMode, "DropFileMode", ole::VT_I2, PropCode::DropFileMode, false, false,
     KV_MEMBER(DropFileMode)},
    {DISPID_RYX_F2ON, "F2ON", ole::VT_BOOL, PropCode::F2ON, false, false, KV_MEMBER(F2ON)},
    {DISPID_RYX_FormatPaste, "FormatPaste", ole::VT_BOOL, PropCode::FormatPaste, false, false,
     KV_MEMBER(FormatPaste)},
    {DISPID_RYX_MouseHPointer, "MouseHPointer", ole::VT_I2, PropCode::MouseHPointer, false, false,
     KV_MEMBER(MouseHPointer)},
    {DISPID_RYX_OleCode, "OleCode", ole::VT_I2, PropCode::OleCode, false, false, KV_MEMBER(OleCode)},
    {DISPID_RYX_Overtype, "Overtype", ole::VT_BOOL, PropCode::Overtype, false, false, KV_MEMBER(Overtype)},
    {DISPID_RYX_ParToDP, "ParToDP", ole::VT_I4, PropCode::ParToDP, true, false, KV_MEMBER(ParToDP)},
    {DISPID_RYX_ParToDPF, "ParToDPF", ole::VT_I4, PropCode::ParToDPF, true, false, KV_MEMBER(ParToDPF)},
    {DISPID_RYX_ParToDPP, "ParToDPP", ole::VT_I4, PropCode::ParToDPP, true, false, KV_MEMBER(ParToDPP)},
    {DISPID_RYX_PrinterDC, "PrinterDC", ole::VT_BOOL, PropCode::PrinterDC, false, false,
     KV_MEMBER(PrinterDC)},
    {DISPID_RYX_ScrollBarH, "ScrollBarH", ole::VT_I2, PropCode::ScrollBarH, false, true,
     KV_MEMBER(ScrollBarH)},
    {DISPID_RYX_ScrollBarV, "ScrollBarV", ole::VT_I2, PropCode::ScrollBarV, false, true,
     KV_MEMBER(ScrollBarV)},
    {DISPID_RYX_TabEnabled, "TabEnabled", ole::VT_BOOL, PropCode::TabEnabled, false, false,
     KV_MEMBER(TabEnabled)},
    {DISPID_RYX_WriteProtect, "WriteProtect", ole::VT_I2, PropCode::WriteProtect, false, false,
     KV_MEMBER(WriteProtect)},
    {DISPID_RYX_dpAlignment, "dpAlignment", ole::VT_I2, PropCode::dpAlignment, true, false,
     KV_MEMBER(dpAlignment)},
};

#undef KV_MEMBER

// A method without arguments that answers the engine's value for its code.
struct MethodRow {
    DISPID id;
    const char* name;
    VARTYPE vt;
    PropCode code;
};

// AddMethods registers these without the run-time guard, and DRyx32Members lists them as
// functions.
constexpr MethodRow kMethodRows[] = {
    {DISPID_RYX_About, "About", ole::VT_BSTR, PropCode::About},
    {DISPID_RYX_ClearAll, "ClearAll", ole::VT_I2, PropCode::ClearAll},
    {DISPID_RYX_DocHeight, "DocHeight", ole::VT_I4, PropCode::DocHeight},
    {DISPID_RYX_IsHidden, "IsHidden", ole::VT_BOOL, PropCode::IsHidden},
    {DISPID_RYX_NewHTag, "NewHTag", ole::VT_I4, PropCode::NewHTag},
    {DISPID_RYX_NewNTag, "NewNTag", ole::VT_I4, PropCode::NewNTag},
    {DISPID_RYX_TextLength, "TextLength", ole::VT_I4, PropCode::TextLength},
    {DISPID_RYX_numParagraphs, "numParagraphs", ole::VT_I4, PropCode::numParagraphs},
};

// A property with an index argument, exchanged through the engine's indexed record.
struct IndexedRow {
    DISPID id;
    const char* name;
    VARTYPE vt;
    PropCode code;
    // Only GetIndexed checks it; PutIndexed sets the value in any mode.
    bool guarded;
    // Text rows move a string through IndexedPropArg::text; the others move a number through
    // value.
    bool text;
};

constexpr IndexedRow kIndexedRows[] = {
    {DISPID_RYX_FooterFText, "FooterFText", ole::VT_BSTR, PropCode::FooterFText, false, true},
    {DISPID_RYX_HeaderFText, "HeaderFText", ole::VT_BSTR, PropCode::HeaderFText, false, true},
    {DISPID_RYX_TabAlignment, "TabAlignment", ole::VT_I2, PropCode::TabAlignment, true, false},
    {DISPID_RYX_TabLocations, "TabLocations", ole::VT_I4, PropCode::TabLocations, true, false},
    {DISPID_RYX_dpTabAlignment, "dpTabAlignment", ole::VT_I2, PropCode::dpTabAlignment, true, false},
    {DISPID_RYX_dpTabLocations, "dpTabLocations", ole::VT_I4, PropCode::dpTabLocations, true, false},
};

// The engine writes 16 bits for short and boolean values, 32 for the others.
LONG ValueOf(VARTYPE vt, std::int32_t raw) {
    // The memcpy of the first two bytes takes the low half on this little-endian platform and
    // sign-extends it. For example, raw 0x0001FFFF gives -1 as VT_I2 but 131071 as VT_I4.
    if (vt == ole::VT_I2 || vt == ole::VT_BOOL) {
        std::int16_t low;
        std::memcpy(&low, &raw, sizeof low);
        return low;
    }
    return raw;
}

win::WPARAM Code(PropCode code) {
    return static_cast<win::WPARAM>(code);
}

// Values reach the engine sign-extended from their width.
win::LPARAM Arg(VARTYPE vt, LONG value) {
    // For example, 65535 written to a VT_I2 property reaches the engine as -1; VT_I4 and VT_BOOL
    // values pass unchanged.
    return vt == ole::VT_I2 ? static_cast<std::int16_t>(value) : value;
}

// A bad index argument fails the call before the guard is checked. At design time the guard
// reports the refusal, and the call returns S_OK with no value set.
HRESULT GetIndexed(CRyx32Ctrl& control, const IndexedRow& row, DispatchCall& call) {
    LONG index = 0;
    if (const HRESULT hr = call.LongArg(0, &index); ole::FAILED(hr)) return hr;
    if (row.guarded && !control.RunTimeGuard()) return ole::S_OK;
    // The index is cut to 16 bits. The text and value fields start empty, so if the engine leaves
    // them untouched the caller gets 0 or a null BSTR.
    IndexedPropArg arg{0, 0, static_cast<std::int16_t>(index), nullptr};
    MCTRCtlProc(&control, control.GetHwnd(), MSG_GET_PROP, Code(row.code),
                reinterpret_cast<win::LPARAM>(&arg));
    if (row.text)
        call.ReturnBstr(static_cast<ole::BSTR>(arg.text));
    else
        call.ReturnLong(row.vt, row.vt == ole::VT_I2 ? static_cast<std::int16_t>(arg.value) : arg.value);
    return ole::S_OK;
}

HRESULT PutIndexed(CRyx32Ctrl& control, const IndexedRow& row, DispatchCall& call) {
    LONG index = 0;
    if (const HRESULT hr = call.LongArg(0, &index); ole::FAILED(hr)) return hr;
    IndexedPropArg arg{0, 0, static_cast<std::int16_t>(index), nullptr};
    ole::VARIANT value;
    ole::VariantInit(&value);
    std::string text;
    // The new value is coerced to a string for text rows and to a 32-bit number otherwise.
    if (const HRESULT hr = call.PutValue(row.text ? ole::VT_BSTR : ole::VT_I4, &value); ole::FAILED(hr))
        return hr;
    if (row.text) {
        // The text is copied out before VariantClear frees the BSTR. arg.text then points into the
        // local string, which lives until the engine call below has returned.
        text = ole::AnsiFromBstr(value.bstrVal);
        arg.text = text.data();
    } else {
        arg.value = Arg(row.vt, value.lVal);
    }
    ole::VariantClear(&value);
    // Only text rows mark the control modified, and they do it before the engine sees the value.
    if (row.text) control.SetModifiedFlag();
    MCTRCtlProc(&control, control.GetHwnd(), MSG_SET_PROP, Code(row.code),
                reinterpret_cast<win::LPARAM>(&arg));
    // Data-changed is reported only when the engine's set raised no error.
    if (row.text && !control.ErrorPending()) control.SetExtenderDataChanged(-1);
    return ole::S_OK;
}

}  // namespace

// The dispatch map is built from the tables above and the handlers that do more below.
void CRyx32Ctrl::AddAutomation() {
    // Registration order: stock properties first, then member, engine and special properties, then
    // methods. Every Add call registers into the map that Dispatch returns.
    AddStockBackColor();
    AddStockEnabled();
    AddMemberProperties();
    AddEngineProperties();
    AddSpecialProperties();
    AddMethods();
}

// Returns true in user mode. At design time GetNotSupported reports the refusal, and callers
// return 0, null or no value instead of asking the engine.
bool CRyx32Ctrl::RunTimeGuard() {
    if (UserMode()) return true;
    GetNotSupported();
    return false;
}

// The engine writes into raw through the lParam pointer. raw starts at 0, so 0 is the answer when
// nothing is written, and ValueOf trims the result to the property's width.
LONG CRyx32Ctrl::EngineGet(PropCode code, VARTYPE vt, bool guarded) {
    if (guarded && !RunTimeGuard()) return 0;
    std::int32_t raw = 0;
    MCTRCtlProc(this, GetHwnd(), MSG_GET_PROP, Code(code), reinterpret_cast<win::LPARAM>(&raw));
    return ValueOf(vt, raw);
}

// The BSTR comes back from the engine as is. It is null when the guard refuses or the engine
// writes nothing.
ole::BSTR CRyx32Ctrl::EngineGetText(PropCode code, bool guarded) {
    if (guarded && !RunTimeGuard()) return nullptr;
    ole::BSTR text = nullptr;
    MCTRCtlProc(this, GetHwnd(), MSG_GET_PROP, Code(code), reinterpret_cast<win::LPARAM>(&text));
    return text;
}

// The value is a number or a pointer, depending on the code, and is passed exactly as the caller
// prepared it.
void CRyx32Ctrl::EngineSet(PropCode code, win::LPARAM value) {
    MCTRCtlProc(this, GetHwnd(), MSG_SET_PROP, Code(code), value);
}

void CRyx32Ctrl::AddEngineProperties() {
    for (const EngineRow& row : kEngineRows) {
        const bool guarded = row.get == Get::Guarded;
        const bool modifies = row.put == Put::SetModified;
        // Text setters pass the engine a pointer into the setter's own string argument, for the
        // length of the engine call.
        if (row.vt == ole::VT_BSTR) {
            Dispatch().AddTextProperty(
                row.id, row.name, [this, row, guarded] { return EngineGetText(row.code, guarded); },
                [this, row, modifies](const std::string& text) {
                    EngineSet(row.code, reinterpret_cast<win::LPARAM>(text.c_str()));
                    if (modifies) SetModifiedFlag();
                });
            continue;
        }
        // Long rows share one path. The getter captures guarded, so Get::Unguarded rows skip the
        // design-time check.
        std::function<LONG()> get;
        // For Get::None rows get stays empty, so AddLongProperty receives no getter.
        if (row.get != Get::None) get = [this, row, guarded] { return EngineGet(row.code, row.vt, guarded); };
        Dispatch().AddLongProperty(row.id, row.name, row.vt, get, [this, row, modifies](LONG value) {
            // The setter sign-extends VT_I2 values and marks the control modified only after the
            // engine call.
            EngineSet(row.code, Arg(row.vt, value));
            if (modifies) SetModifiedFlag();
        });
    }
    for (const IndexedRow& row : kIndexedRows) {
        // Indexed rows take the whole DispatchCall because they need the index argument as well as
        // the value.
        Dispatch().AddProperty(
            row.id, row.name, row.vt,
            [this, row](DispatchCall& call) { return GetIndexed(*this, row, call); },
            [this, row](DispatchCall& call) { return PutIndexed(*this, row, call); });
    }
}

void CRyx32Ctrl::AddMemberProperties() {
    for (const MemberRow& row : kMemberRows) {
        Dispatch().AddLongProperty(
            row.id, row.name, row.vt,
            [this, row]() -> LONG {
                // At design time a guarded member getter returns 0 without asking the engine or
                // touching the member.
                if (row.guarded && !RunTimeGuard()) return 0;
                void* member = row.member(props_);
                const bool wide = row.vt == ole::VT_I4;
                std::int32_t raw =
                    wide ? *static_cast<std::int32_t*>(member) : *static_cast<std::int16_t*>(member);
                // A VT_BOOL member is read at full ole::BOOL width, replacing the 16-bit read
                // above; ValueOf still keeps only its low 16 bits.
                if (row.vt == ole::VT_BOOL) raw = *static_cast<ole::BOOL*>(member);
                MCTRCtlProc(this, GetHwnd(), MSG_GET_PROP, Code(row.code),
                            reinterpret_cast<win::LPARAM>(&raw));
                const LONG value = ValueOf(row.vt, raw);
                StoreMember(row.vt, member, value);
                return value;
            },
            [this, row](LONG value) {
                // An out-of-range scroll value reaches neither the member nor the engine, and no
                // error is raised.
                if (row.scrollStyle && (value < 0 || value > 2)) return;
                // The member is updated before the engine is told.
                StoreMember(row.vt, row.member(props_), value);
                EngineSet(row.code, Arg(row.vt, value));
            });
    }
    // Plain members without an engine of their own.
    auto shortMember = [this](DISPID id, const char* name, ole::SHORT CtrlPropBlock::*field, bool modifies) {
        // These members are kept by the control alone, with no engine call either way. Of them,
        // only MousePointer marks the control modified when set.
        Dispatch().AddLongProperty(
            id, name, ole::VT_I2, [this, field] { return static_cast<LONG>(props_.*field); },
            [this, field, modifies](LONG value) {
                props_.*field = static_cast<ole::SHORT>(value);
                if (modifies) SetModifiedFlag();
            });
    };
    shortMember(1, "OleVerb", &CtrlPropBlock::OleVerb, false);
    shortMember(2, "SelFType", &CtrlPropBlock::SelFType, false);
    shortMember(5, "MousePointer", &CtrlPropBlock::MousePointer, true);
    // F3ON is stored as given, with no engine call and no modified mark. ShowHidden, below, also
    // tells the engine and marks the control modified.
    Dispatch().AddLongProperty(
        3, "F3ON", ole::VT_BOOL, [this] { return static_cast<LONG>(props_.F3ON); },
        [this](LONG value) { props_.F3ON = value; });
    Dispatch().AddLongProperty(
        4, "ShowHidden", ole::VT_BOOL, [this] { return static_cast<LONG>(props_.ShowHidden); },
        [this](LONG value) {
            props_.ShowHidden = value;
            EngineSet(PropCode::ShowHidden, props_.ShowHidden);
            SetModifiedFlag();
        });
    // BorderStyle stores the value and leaves the rest to OnBorderStyleChanged.
    Dispatch().AddLongProperty(
        ole::DISPID_BORDERSTYLE, "BorderStyle", ole::VT_I2,
        [this] { return static_cast<LONG>(props_.BorderStyle); },
        [this](LONG value) {
            props_.BorderStyle = static_cast<ole::SHORT>(value);
            OnBorderStyleChanged();
        });
}

// VT_I2 writes 16 bits and truncates; every other type, VT_BOOL included, writes 32 bits.
void CRyx32Ctrl::StoreMember(VARTYPE vt, void* member, LONG value) {
    if (vt == ole::VT_I2)
        *static_cast<ole::SHORT*>(member) = static_cast<ole::SHORT>(value);
    else
        *static_cast<std::int32_t*>(member) = value;
}

void CRyx32Ctrl::AddSpecialProperties() {
    ole::DispatchMap& map = Dispatch();
    // Reading is guarded. Writing sends the engine 0, whatever value was written.
    map.AddLongProperty(
        6, "BackPictureRefresh", ole::VT_BOOL,
        [this] { return EngineGet(PropCode::BackPictureRefresh, ole::VT_BOOL, true); },
        [this](LONG) { EngineSet(PropCode::BackPictureRefresh, 0); });
    // Switches whose set marks the control modified, tells the engine and then keeps the value.
    auto addSwitch = [this, &map](DISPID id, const char* name, PropCode code,
                                  ole::BOOL CtrlPropBlock::*field) {
        // The map is captured by reference only while the switches are added; the getter and
        // setter keep just this, the code and the field. Reads ask the engine, not the stored
        // field.
        map.AddLongProperty(
            id, name, ole::VT_BOOL, [this, code] { return EngineGet(code, ole::VT_BOOL, false); },
            [this, code, field](LONG value) {
                // The order is: modified mark, then the engine, then the stored field.
                SetModifiedFlag();
                EngineSet(code, value);
                props_.*field = value;
            });
    };
    addSwitch(25, "DirectScreenOut", PropCode::DirectScreenOut, &CtrlPropBlock::DirectScreenOut);
    addSwitch(111, "BufferedKbd", PropCode::BufferedKbd, &CtrlPropBlock::BufferedKbd);
    // After the engine takes the colour, the member is refilled with the engine's own answer, so
    // it holds what the engine kept. On a pending error the member is left as it was.
    map.AddLongProperty(
        40, "FontColor", ole::VT_I4, [this] { return EngineGet(PropCode::FontColor, ole::VT_I4, false); },
        [this](LONG value) {
            EngineSet(PropCode::FontColor, value);
            if (!ErrorPending())
                props_.FontColor =
                    static_cast<ole::OLE_COLOR>(EngineGet(PropCode::FontColor, ole::VT_I4, false));
        });
    // Marks the control modified and stores the member before the engine gets the sign-extended
    // value.
    map.AddLongProperty(
        106, "ObjectRefreshMethod", ole::VT_I2,
        [this] { return EngineGet(PropCode::ObjectRefreshMethod, ole::VT_I2, false); },
        [this](LONG value) {
            SetModifiedFlag();
            props_.ObjectRefreshMethod = static_cast<ole::SHORT>(value);
            EngineSet(PropCode::ObjectRefreshMethod, Arg(ole::VT_I2, value));
        });
    // Reads come from the member, not the engine. The engine gets a pointer into the member, which
    // stays valid after the setter returns, unlike the setter's argument.
    map.AddTextProperty(
        35, "FileName", [this] { return ole::BstrFromBytes(props_.FileName); },
        [this](const std::string& text) {
            props_.FileName = text;
            EngineSet(PropCode::FileName, reinterpret_cast<win::LPARAM>(props_.FileName.c_str()));
        });
    // dpText keeps its text in the member the same way as FileName; only its getter is guarded.
    map.AddTextProperty(
        102, "dpText",
        [this]() -> ole::BSTR { return RunTimeGuard() ? ole::BstrFromBytes(props_.dpText) : nullptr; },
        [this](const std::string& text) {
            props_.dpText = text;
            EngineSet(PropCode::dpText, reinterpret_cast<win::LPARAM>(props_.dpText.c_str()));
        });
    // BackPicture only tells the engine, with 0; Palette passes the holder's address.
    AddPictureProperty(73, "BackPicture", props_.BackPicture, [this] {
        SetModifiedFlag();
        EngineSet(PropCode::BackPicture, 0);
    });
    AddPictureProperty(105, "Palette", props_.Palette, [this] {
        SetModifiedFlag();
        EngineSet(PropCode::Palette, reinterpret_cast<win::LPARAM>(&props_.Palette));
    });
    // Reads ask the engine for the picture. A written picture goes through AsPicture, so one it
    // does not recognise is passed to the holder as null, while the engine still receives the
    // original pointer.
    map.AddDispatchProperty(
        30, "ExtObjPicture",
        [this]() -> ole::IDispatch* {
            // The engine writes an IDispatch pointer into picture, and it is returned as is.
            if (!RunTimeGuard()) return nullptr;
            ole::IDispatch* picture = nullptr;
            MCTRCtlProc(this, GetHwnd(), MSG_GET_PROP, Code(PropCode::ExtObjPicture),
                        reinterpret_cast<win::LPARAM>(&picture));
            return picture;
        },
        [this](ole::IDispatch* picture) {
            props_.ExtObjPicture.SetPictureDispatch(AsPicture(picture));
            EngineSet(PropCode::ExtObjPicture, reinterpret_cast<win::LPARAM>(picture));
        });
    map.AddLongProperty(
        107, "DataChanged", ole::VT_BOOL, [this] { return GetDataChanged(); },
        [this](LONG value) { SetDataChanged(value); });
    map.AddTextProperty(
        56, "InternalBound", [this] { return GetInternalBound(); },
        [this](const std::string& text) { PutInternalBound(text); });
    // Read-only, with a null setter. At design time the guard refuses and 0 is returned.
    map.AddLongProperty(
        ole::DISPID_HWND, "hWnd", ole::VT_I4,
        [this]() -> LONG { return RunTimeGuard() ? CtrlHandleOf(GetHwnd()) : 0; }, nullptr);
}

// A picture that is not one of the platform's is refused rather than taken on trust.
ole::IPictureDisp* CRyx32Ctrl::AsPicture(ole::IDispatch* picture) {
    // Null input, and any pointer the lookup does not recognise, both give null. The lookup's
    // added reference is dropped at once, so the result is borrowed.
    if (picture == nullptr) return nullptr;
    ole::IPictureDisp* disp = ole::PictureDispFromAddress(reinterpret_cast<std::uintptr_t>(picture));
    if (disp != nullptr) disp->Release();  // the caller's reference keeps it alive for the call
    return disp;
}

// The holder is captured by reference, so it must outlive the dispatch map; both callers pass a
// props_ member.
void CRyx32Ctrl::AddPictureProperty(DISPID id, const char* name, ole::PictureHolder& holder,
                                    std::function<void()> announce) {
    Dispatch().AddDispatchProperty(
        id, name, [&holder]() -> ole::IDispatch* { return holder.GetPictureDispatch(); },
        [this, &holder, announce](ole::IDispatch* picture) {
            ole::IPictureDisp* disp = AsPicture(picture);
            // A non-null picture that AsPicture refuses raises an error and leaves the holder and
            // engine untouched. A null picture empties the holder.
            if (picture != nullptr && disp == nullptr)
                return ThrowError(ole::CTL_E_INVALIDPROPERTYVALUE, "Invalid property value");
            if (disp == nullptr)
                holder.CreateEmpty();
            else
                holder.SetPictureDispatch(disp);
            // announce runs only after the holder has changed; for both picture properties it
            // marks the control modified and then tells the engine.
            announce();
        });
}

void CRyx32Ctrl::AddMethods() {
    // Each table method answers unguarded: text rows as a BSTR, the others as a number of their
    // vt.
    for (const MethodRow& row : kMethodRows) {
        Dispatch().AddMethod(row.id, row.name, row.vt, [this, row](DispatchCall& call) {
            if (row.vt == ole::VT_BSTR)
                call.ReturnBstr(EngineGetText(row.code, false));
            else
                call.ReturnLong(row.vt, EngineGet(row.code, row.vt, false));
            return ole::S_OK;
        });
    }
    Dispatch().AddMethod(124, "delPar", ole::VT_EMPTY, [this](DispatchCall& call) {
        LONG parnum = 0;
        // The paragraph number goes to the engine as is, and the method returns nothing.
        if (const HRESULT hr = call.LongArg(0, &parnum); ole::FAILED(hr)) return hr;
        EngineSet(PropCode::delPar, parnum);
        return ole::S_OK;
    });
    Dispatch().AddMethod(126, "RyxStruct", ole::VT_I4, [this](DispatchCall& call) {
        // At design time this returns S_OK with no value, after the guard reports the refusal.
        if (RunTimeGuard()) call.ReturnLong(ole::VT_I4, CtrlHandleOf(this));
        return ole::S_OK;
    });
    Dispatch().AddMethod(ole::DISPID_ABOUTBOX, "AboutBox", ole::VT_EMPTY, [this](DispatchCall&) {
        // The text is copied and its BSTR freed before the box is shown.
        ole::BSTR about = EngineGetText(PropCode::About, false);
        const std::string text = ole::BytesFromBstr(about);
        ole::SysFreeString(about);
        // The icon is destroyed after the modal box returns, as CreateControlIcon's caller must
        // do.
        const win::HICON icon = CreateControlIcon();
        const win::MSGBOXPARAMS box{sizeof(win::MSGBOXPARAMS),     GetHwnd(), text.c_str(), "About Ryx32",
                                    win::MB_OK | win::MB_USERICON, icon};
        win::MessageBoxIndirect(&box);
        win::DestroyIcon(icon);
        return ole::S_OK;
    });
}

// The container's extended control keeps the data-changed mark when it has one.
LONG CRyx32Ctrl::GetDataChanged() {
    // DataChanged is looked up by name on every call. A failed lookup or call, or an answer that
    // is not VT_BOOL, reads as 0, and a true answer reads as -1. Without an extended control the
    // stored mark is returned.
    ole::IDispatch* extended = GetExtendedControl();
    if (extended == nullptr) return props_.DataChanged;
    LONG answer = 0;
    std::u16string name = u"DataChanged";
    ole::LPOLESTR names[] = {name.data()};
    ole::DISPID id = ole::DISPID_UNKNOWN;
    ole::VARIANT value;
    ole::VariantInit(&value);
    ole::DISPPARAMS none{nullptr, nullptr, 0, 0};
    if (ole::SUCCEEDED(extended->GetIDsOfNames(ole::IID_NULL, names, 1, 0, &id)) &&
        ole::SUCCEEDED(extended->Invoke(id, ole::IID_NULL, 0, ole::DISPATCH_PROPERTYGET, &none, &value,
                                        nullptr, nullptr)) &&
        value.vt == ole::VT_BOOL)
        answer = value.boolVal != ole::VARIANT_FALSE ? -1 : 0;
    ole::VariantClear(&value);
    // The extended control is released on every path once it has been obtained; the same holds in
    // SetExtenderDataChanged.
    extended->Release();
    return answer;
}

// The modified flag follows whether the value is nonzero. The mark is then stored, and bound
// property 56, InternalBound, is announced.
void CRyx32Ctrl::SetDataChanged(LONG value) {
    SetModifiedFlag(value != 0);
    props_.DataChanged = value;
    BoundPropertyChanged(56);
}

// The engine's change notification: through the extended control's DataChanged when there is one.
void CRyx32Ctrl::SetExtenderDataChanged(LONG changed) {
    ole::IDispatch* extended = GetExtendedControl();
    // Without an extended control, the control's own mark is set, modified flag and bound notice
    // included.
    if (extended == nullptr) return SetDataChanged(changed);
    std::u16string name = u"DataChanged";
    ole::LPOLESTR names[] = {name.data()};
    ole::DISPID id = ole::DISPID_UNKNOWN;
    if (ole::SUCCEEDED(extended->GetIDsOfNames(ole::IID_NULL, names, 1, 0, &id))) {
        ole::VARIANT value;
        ole::VariantInit(&value);
        value.vt = ole::VT_BOOL;
        value.boolVal = changed != 0 ? ole::VARIANT_TRUE : ole::VARIANT_FALSE;
        // A property put must name its argument DISPID_PROPERTYPUT. A failed lookup or Invoke is
        // ignored, and the control's own mark is not touched.
        ole::DISPID named = ole::DISPID_PROPERTYPUT;
        ole::DISPPARAMS params{&value, &named, 1, 1};
        extended->Invoke(id, ole::IID_NULL, 0, ole::DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr);
    }
    extended->Release();
}

namespace {

// The writer's feature mask of InternalBound by DataType; 0 plain text, -1 nothing.
int BoundMask(int dataType, int extDataType) {
    constexpr int kMasks[] = {0, 4, 45, 63};
    // For example, DataType 2 gives 45, DataType 4 gives ExtDataType as is, and 5 or -1 gives -1.
    if (dataType >= 0 && dataType <= 3) return kMasks[dataType];
    return dataType == 4 ? extDataType : -1;
}

}  // namespace

// The whole document in the format DataType names, through the engine's text transfer.
ole::BSTR CRyx32Ctrl::GetInternalBound() {
    if (!RunTimeGuard()) return nullptr;
    // ExtDataType is read from the engine unguarded, since the guard has already passed.
    const int mask = BoundMask(props_.DataType, EngineGet(PropCode::ExtDataType, ole::VT_I2, false));
    // A negative mask gives an empty, non-null BSTR rather than null.
    if (mask < 0) return ole::SysAllocStringByteLen("", 0);
    if (mask == 0) return EngineGetText(PropCode::Text, false);
    const ole::SHORT selFType = props_.SelFType;
    // SelFType holds the mask only for the FText read and is restored after it. DataType 1, for
    // example, reads FText with SelFType 4, then SelFType returns to its old value.
    props_.SelFType = static_cast<ole::SHORT>(mask);
    ole::BSTR text = EngineGetText(PropCode::FText, false);
    props_.SelFType = selFType;
    return text;
}

// Replaces the document; every kind of change is reported once on the next poll.
void CRyx32Ctrl::PutInternalBound(const std::string& text) {
    // ChangeEventMask is pushed to the engine before the new text is set.
    EngineSet(PropCode::ChangeEventMask, props_.ChangeEventMask);
    // This is the same choice BoundMask makes. DataType 1 to 3, or 4 with a nonzero ExtDataType,
    // is formatted text set through FText with SelFType 1; otherwise plain Text is set with
    // SelFType 0.
    const bool rtf = (props_.DataType >= 1 && props_.DataType <= 3) ||
                     (props_.DataType == 4 && EngineGet(PropCode::ExtDataType, ole::VT_I2, false) != 0);
    const ole::SHORT selFType = props_.SelFType;
    props_.SelFType = rtf ? 1 : 0;
    // The engine gets a pointer into the caller's string for the length of this call.
    EngineSet(rtf ? PropCode::FText : PropCode::Text, reinterpret_cast<win::LPARAM>(text.c_str()));
    props_.SelFType = selFType;
    // A bound value is a new document: nothing before it is the user's to undo.
    EngineSet(PropCode::UnDoAction, 0);
    SetModifiedFlag();
}

// Type information comes in the order engine, member, method and indexed rows, then the fixed
// list. Get::None rows are put-only, and each indexed row takes one 16-bit argument whose name
// depends on its kind.
std::vector<ole::MemberDesc> DRyx32Members() {
    constexpr ole::WORD kReadWrite = ole::INVOKE_PROPERTYGET | ole::INVOKE_PROPERTYPUT;
    std::vector<ole::MemberDesc> members;
    for (const EngineRow& row : kEngineRows)
        members.push_back(
            {row.id, row.name,
             static_cast<ole::WORD>(row.get == Get::None ? ole::INVOKE_PROPERTYPUT : kReadWrite), row.vt});
    for (const MemberRow& row : kMemberRows) members.push_back({row.id, row.name, kReadWrite, row.vt});
    for (const MethodRow& row : kMethodRows) members.push_back({row.id, row.name, ole::INVOKE_FUNC, row.vt});
    for (const IndexedRow& row : kIndexedRows)
        members.push_back(
            {row.id,
             row.name,
             kReadWrite,
             row.vt,
             {{row.text ? (row.id == 127 ? "whatFooter" : "whatHeader") : "index", ole::VT_I2}}});
    // These rows describe handlers registered by hand earlier in this file, so their ids, names
    // and types must be kept in step with those registrations.
    const ole::MemberDesc special[] = {
        {DISPID_RYX_OleVerb, "OleVerb", kReadWrite, ole::VT_I2},
        {DISPID_RYX_SelFType, "SelFType", kReadWrite, ole::VT_I2},
        {DISPID_RYX_F3ON, "F3ON", kReadWrite, ole::VT_BOOL},
        {DISPID_RYX_ShowHidden, "ShowHidden", kReadWrite, ole::VT_BOOL},
        {DISPID_RYX_MousePointer, "MousePointer", kReadWrite, ole::VT_I2},
        {DISPID_RYX_BackPictureRefresh, "BackPictureRefresh", kReadWrite, ole::VT_BOOL},
        {DISPID_RYX_DirectScreenOut, "DirectScreenOut", kReadWrite, ole::VT_BOOL},
        {DISPID_RYX_ExtObjPicture, "ExtObjPicture", kReadWrite, ole::VT_DISPATCH},
        {DISPID_RYX_FileName, "FileName", kReadWrite, ole::VT_BSTR},
        {DISPID_RYX_FontColor, "FontColor", kReadWrite, ole::VT_I4},
        {DISPID_RYX_InternalBound, "InternalBound", kReadWrite, ole::VT_BSTR},
        {DISPID_RYX_BackPicture, "BackPicture", kReadWrite, ole::VT_DISPATCH},
        {DISPID_RYX_dpText, "dpText", kReadWrite, ole::VT_BSTR},
        {DISPID_RYX_Palette, "Palette", kReadWrite, ole::VT_DISPATCH},
        {DISPID_RYX_ObjectRefreshMethod, "ObjectRefreshMethod", kReadWrite, ole::VT_I2},
        {DISPID_RYX_DataChanged, "DataChanged", kReadWrite, ole::VT_BOOL},
        {DISPID_RYX_BufferedKbd, "BufferedKbd", kReadWrite, ole::VT_BOOL},
        {DISPID_RYX_delPar, "delPar", ole::INVOKE_FUNC, ole::VT_EMPTY, {{"parnum", ole::VT_I4}}},
        {DISPID_RYX_RyxStruct, "RyxStruct", ole::INVOKE_FUNC, ole::VT_I4},
        {ole::DISPID_BACKCOLOR, "BackColor", kReadWrite, ole::VT_I4},
        {ole::DISPID_BORDERSTYLE, "BorderStyle", kReadWrite, ole::VT_I2},
        {ole::DISPID_ENABLED, "Enabled", kReadWrite, ole::VT_BOOL},
        {ole::DISPID_HWND, "hWnd", ole::INVOKE_PROPERTYGET, ole::VT_I4},
        {ole::DISPID_ABOUTBOX, "AboutBox", ole::INVOKE_FUNC, ole::VT_EMPTY},
    };
    members.insert(members.end(), std::begin(special), std::end(special));
    return members;
}
