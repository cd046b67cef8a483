// TF1Book's late-bound interface: properties by name and number, methods by the numbers the host
// calls, errors as OLE errors carrying the workbook's message.
#include <QString>
#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <string>

#include "platform/ole/bstr.h"
#include "platform/workbook/format/number_format.h"
#include "platform/workbook/model/text_case.h"
#include "platform/workbook/model/workbook_error.h"
#include "platform/workbook/view/tf1book.h"

namespace workbook {
namespace {

using namespace ole;

// Workbook errors reach the host under one control error number; the host tells them apart by text.
constexpr SCODE kWorkbookErrorCode = CtlError(20000);

// A bad argument from the host: its type could not be converted, or it is missing.
struct ArgumentFault {
    // Invoke returns this code as it stands. ArgumentFault is caught before WorkbookError, so it
    // never fills the exception info.
    HRESULT hr;
};

// Wraps one Invoke's arguments and result slot for the handlers. It reads positional arguments by
// index, counted from the first one the host wrote, and writes the return value and the
// by-reference out arguments. Every failed conversion or missing argument becomes an
// ArgumentFault.
class Call {
  public:
    // A null result makes each Return do nothing, because Set, SetBool and SetText all return
    // early on a null slot.
    Call(DISPPARAMS* params, VARIANT* result) : params_(params), result_(result) {}

    // Named arguments are left out of the count: with 3 arguments of which 1 is named, positions 0
    // and 1 are usable.
    UINT Positional() const { return params_ ? params_->cArgs - params_->cNamedArgs : 0; }

    // DispGetParam coerces the argument to VT_I4, so a double from the host still arrives here as
    // an int. A failed coercion or an absent position throws ArgumentFault.
    int Int(UINT position) const { return Get(position, VT_I4).lVal; }
    // Any nonzero VARIANT_BOOL counts as true, not only VARIANT_TRUE.
    bool Bool(UINT position) const { return Get(position, VT_BOOL).boolVal != VARIANT_FALSE; }
    std::string Text(UINT position) const {
        // The coerced BSTR is a copy owned here, and VariantClear releases it below.
        VARIANT v = Get(position, VT_BSTR);
        const std::u16string_view view = BstrView(v.bstrVal);
        // Converted from UTF-16 to UTF-8 through QString before the BSTR is freed, because the
        // view points into that BSTR.
        std::string text = QString::fromUtf16(view.data(), static_cast<qsizetype>(view.size())).toStdString();
        VariantClear(&v);
        return text;
    }
    // The value of a property put.
    static constexpr UINT kPutValue = static_cast<UINT>(DISPID_PROPERTYPUT);

    // Invoke has already set result to VT_EMPTY, so Set takes its default branch and stores a
    // plain VT_I4.
    void Return(int value) const { Set(result_, value); }
    void Return(bool value) const { SetBool(result_, value); }
    void Return(const std::string& text) const { SetText(result_, text); }

    // Writes an out argument, passed by reference as the host's own variable.
    void Out(UINT position, int value) const { Set(OutSlot(position), value); }
    void OutBool(UINT position, bool value) const { SetBool(OutSlot(position), value); }
    void OutText(UINT position, const std::string& text) const { SetText(OutSlot(position), text); }

  private:
    // Fetches the argument at a position, coerced to vt. The argErr index that DispGetParam fills
    // is not passed on; only the HRESULT reaches the host.
    VARIANT Get(UINT position, VARTYPE vt) const {
        VARIANT v;
        VariantInit(&v);
        UINT argErr = 0;
        const HRESULT hr = DispGetParam(params_, position, vt, &v, &argErr);
        if (FAILED(hr)) throw ArgumentFault{hr};
        return v;
    }

    // Finds the host's own VARIANT for an out argument. Positional arguments sit in rgvarg in
    // reverse, so with cArgs 3 and nothing named, position 0 is rgvarg[2]. The slot must be by
    // reference with a non-null pointer.
    VARIANT* OutSlot(UINT position) const {
        if (position >= Positional()) throw ArgumentFault{DISP_E_PARAMNOTFOUND};
        VARIANT* arg = &params_->rgvarg[params_->cArgs - 1 - position];
        if (!(arg->vt & VT_BYREF)) throw ArgumentFault{DISP_E_TYPEMISMATCH};
        if (!arg->byref) throw ArgumentFault{E_INVALIDARG};
        // A variant passed by reference points at the host's variant, which is returned so Set can
        // check and retype it.
        if (arg->vt == (VT_VARIANT | VT_BYREF)) return arg->pvarVal;
        return arg;
    }

    // A by-reference slot keeps its own type; a plain or variant slot takes the natural one.
    static void Set(VARIANT* slot, int value) {
        // A null slot, meaning no result was asked for, drops the value.
        if (!slot) return;
        switch (slot->vt) {
            // The int is narrowed to SHORT, so values outside that range do not survive.
            case VT_I2 | VT_BYREF:
                *slot->piVal = static_cast<SHORT>(value);
                return;
            case VT_I4 | VT_BYREF:
                *slot->plVal = value;
                return;
            case VT_R8 | VT_BYREF:
                *slot->pdblVal = value;
                return;
            // A boolean target stores any nonzero value as VARIANT_TRUE, so 5 becomes -1.
            case VT_BOOL | VT_BYREF:
                *slot->pboolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
                return;
            default:
                // Any other by-reference type, such as a BSTR reference, is refused rather than
                // overwritten. A plain slot is cleared first, so a string or interface it held is
                // released before it becomes VT_I4.
                if (slot->vt & VT_BYREF) throw ArgumentFault{DISP_E_TYPEMISMATCH};
                VariantClear(slot);
                slot->vt = VT_I4;
                slot->lVal = value;
        }
    }
    // Booleans go as VT_BOOL into plain slots and into bool references. Any other reference gets
    // -1 or 0 through Set, so an I4 reference receives -1 for true, which is VARIANT_TRUE's
    // integer value.
    static void SetBool(VARIANT* slot, bool value) {
        if (!slot) return;
        if (slot->vt == (VT_BOOL | VT_BYREF) || !(slot->vt & VT_BYREF)) {
            if (slot->vt & VT_BYREF) {
                *slot->pboolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
                return;
            }
            VariantClear(slot);
            slot->vt = VT_BOOL;
            slot->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
            return;
        }
        Set(slot, value ? -1 : 0);
    }
    // Converts UTF-8 to UTF-16 and allocates the new BSTR before touching the slot. A BSTR
    // reference has its old string freed and takes ownership of the new one. Any other reference
    // is refused, freeing the unused copy first.
    static void SetText(VARIANT* slot, const std::string& text) {
        if (!slot) return;
        const std::u16string wide = QString::fromStdString(text).toStdU16String();
        BSTR bstr = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
        if (slot->vt == (VT_BSTR | VT_BYREF)) {
            SysFreeString(*slot->pbstrVal);
            *slot->pbstrVal = bstr;
            return;
        }
        if (slot->vt & VT_BYREF) {
            SysFreeString(bstr);
            throw ArgumentFault{DISP_E_TYPEMISMATCH};
        }
        VariantClear(slot);
        slot->vt = VT_BSTR;
        slot->bstrVal = bstr;
    }

    // Not owned: both belong to the Invoke call and live only as long as it does.
    DISPPARAMS* params_;
    VARIANT* result_;
};

// One late-bound property. DispIdOfName matches its name without regard to case, get writes the
// call's result, and put reads the put value.
struct Property {
    const char* name;
    std::function<void(TF1Book&, const Call&)> get;
    std::function<void(TF1Book&, const Call&)> put;  // empty: read-only
};

// Adapts a TF1Book getter and setter pair to Call. Whatever type the getter returns is cast to
// int, and the setter is handed an int.
template <typename Get, typename Put>
Property IntProperty(const char* name, Get get, Put put) {
    return {name, [get](TF1Book& b, const Call& c) { c.Return(static_cast<int>((b.*get)())); },
            [put](TF1Book& b, const Call& c) { (b.*put)(c.Int(Call::kPutValue)); }};
}

// The put value is read as VT_BOOL, so any nonzero value from the host becomes true.
template <typename Get, typename Put>
Property BoolProperty(const char* name, Get get, Put put) {
    return {name, [get](TF1Book& b, const Call& c) { c.Return(static_cast<bool>((b.*get)())); },
            [put](TF1Book& b, const Call& c) { (b.*put)(c.Bool(Call::kPutValue)); }};
}

// Text passes both ways as std::string, and Call converts it to and from BSTR.
template <typename Get, typename Put>
Property TextProperty(const char* name, Get get, Put put) {
    return {name, [get](TF1Book& b, const Call& c) { c.Return((b.*get)()); },
            [put](TF1Book& b, const Call& c) { (b.*put)(c.Text(Call::kPutValue)); }};
}

// Properties take the dispatch numbers 1, 2, ... in this order.
const std::vector<Property>& Properties() {
    // Built once, on first use, as a function-local static, so it is initialised before
    // DispIdOfName or Dispatch first reads it. Inserting an entry renumbers every property after
    // it.
    static const std::vector<Property> properties = {
        IntProperty("Col", &TF1Book::Col, &TF1Book::SetCol),
        IntProperty("Row", &TF1Book::Row, &TF1Book::SetRow),
        TextProperty("Text", &TF1Book::Text, &TF1Book::SetText),
        IntProperty("TopRow", &TF1Book::TopRow, &TF1Book::SetTopRow),
        IntProperty("LeftCol", &TF1Book::LeftCol, &TF1Book::SetLeftCol),
        {"MaxRow", [](TF1Book& b, const Call& c) { c.Return(b.MaxRow()); }, {}},
        {"MaxCol", [](TF1Book& b, const Call& c) { c.Return(b.MaxCol()); }, {}},
        IntProperty("SelStartRow", &TF1Book::SelStartRow, &TF1Book::SetSelStartRow),
        IntProperty("SelStartCol", &TF1Book::SelStartCol, &TF1Book::SetSelStartCol),
        IntProperty("SelEndRow", &TF1Book::SelEndRow, &TF1Book::SetSelEndRow),
        IntProperty("SelEndCol", &TF1Book::SelEndCol, &TF1Book::SetSelEndCol),
        TextProperty("Selection", &TF1Book::Selection, &TF1Book::SetSelection),
        TextProperty("PrintArea", &TF1Book::PrintArea, &TF1Book::SetPrintArea),
        IntProperty("Sheet", &TF1Book::SheetNumber, &TF1Book::SetSheetNumber),
        IntProperty("NumSheets", &TF1Book::NumSheets, &TF1Book::SetNumSheets),
        IntProperty("ViewScale", &TF1Book::ViewScale, &TF1Book::SetViewScale),
        BoolProperty("ShowEditBar", &TF1Book::ShowEditBar, &TF1Book::SetShowEditBar),
        BoolProperty("EnableProtection", &TF1Book::EnableProtection, &TF1Book::SetEnableProtection),
        BoolProperty("AutoRecalc", &TF1Book::AutoRecalc, &TF1Book::SetAutoRecalc),
        BoolProperty("PrintGridLines", &TF1Book::PrintGridLines, &TF1Book::SetPrintGridLines),
        BoolProperty("PrintLandscape", &TF1Book::PrintLandscape, &TF1Book::SetPrintLandscape),
        {"CanEditPaste", [](TF1Book& b, const Call& c) { c.Return(b.CanEditPaste()); }, {}},
        IntProperty("Mode", &TF1Book::Mode, &TF1Book::SetMode),
        IntProperty("MousePointer", &TF1Book::MousePointer, &TF1Book::SetMousePointer),
    };
    return properties;
}

using Method = std::function<void(TF1Book&, const Call&, WORD flags)>;

// Wraps an action that takes no host arguments; any arguments the host passes are ignored.
template <typename Action>
Method NoArguments(Action action) {
    return [action](TF1Book& b, const Call&, WORD) { action(b); };
}

// Writes into the host's by-reference arguments in the order name, size, bold, italic, underline,
// strike, colour. The flags go through the int overload, so an int slot gets 1 or 0, not
// VARIANT_TRUE. A missing or non-reference argument throws from OutSlot, and the values already
// written stay written.
void ReadFontInto(TF1Book& b, const Call& c) {
    const FontState f = b.ReadFont();
    c.OutText(0, f.name);
    c.Out(1, f.size);
    c.Out(2, f.bold);
    c.Out(3, f.italic);
    c.Out(4, f.underline);
    c.Out(5, f.strike);
    c.Out(6, static_cast<int>(f.colour));
    // The two flags after the colour say nothing here: every value above is the active cell's own.
    if (c.Positional() > 7) c.Out(7, 0);
    if (c.Positional() > 8) c.Out(8, 0);
}

// Reads back the same seven arguments in the same order, and any nonzero integer sets a flag. A
// missing or unconvertible argument throws before WriteFont runs, so the book is left unchanged.
void WriteFontFrom(TF1Book& b, const Call& c) {
    FontState f;
    f.name = c.Text(0);
    f.size = c.Int(1);
    f.bold = c.Int(2) != 0;
    f.italic = c.Int(3) != 0;
    f.underline = c.Int(4) != 0;
    f.strike = c.Int(5) != 0;
    f.colour = static_cast<Colour>(c.Int(6));
    b.WriteFont(f);
}

// Reads five border styles from positions 0 to 4 and five colours from positions 6 to 10. Position
// 5 is never read, but 11 arguments must still be present.
void SetBorderFrom(TF1Book& b, const Call& c) {
    int styles[5];
    Colour colours[5];
    for (UINT i = 0; i < 5; ++i) styles[i] = c.Int(i);
    for (UINT i = 0; i < 5; ++i) colours[i] = static_cast<Colour>(c.Int(6 + i));
    b.SetBorder(styles, colours);
}

// The indexed get-and-put methods take their new value as a property put or, called as a method,
// as the argument after the index.
bool IsPut(WORD flags, const Call& call) {
    // Without the put flag, a second positional argument still makes the call a put: SheetName(2)
    // reads the name, while SheetName(2, "Totals") renames sheet 2.
    return (flags & DISPATCH_PROPERTYPUT) || call.Positional() >= 2;
}

UINT PutPosition(WORD flags) {
    // A property put carries its value as the put argument; a method call carries it at position
    // 1, after the index.
    return flags & DISPATCH_PROPERTYPUT ? Call::kPutValue : 1;
}

// Maps each method's dispatch number to a handler that reads its arguments by position and hands
// back any result through Return or the out arguments.
const std::map<DISPID, Method>& Methods() {
    namespace d = dispid;
    static const std::map<DISPID, Method> methods = {
        {d::ReadFile, [](TF1Book& b, const Call& c, WORD) { c.Out(1, b.ReadFile(c.Text(0))); }},
        {d::WriteFile, [](TF1Book& b, const Call& c, WORD) { b.WriteFile(c.Text(0), c.Int(1)); }},
        {d::EditClear, [](TF1Book& b, const Call& c, WORD) { b.EditClear(c.Int(0)); }},
        {d::EditInsert, [](TF1Book& b, const Call& c, WORD) { b.EditInsert(c.Int(0)); }},
        {d::EditDelete, [](TF1Book& b, const Call& c, WORD) { b.EditDelete(c.Int(0)); }},
        {d::InsertSheets, [](TF1Book& b, const Call& c, WORD) { b.InsertSheets(c.Int(0), c.Int(1)); }},
        {d::DeleteSheets, [](TF1Book& b, const Call& c, WORD) { b.DeleteSheets(c.Int(0), c.Int(1)); }},
        {d::SheetName,
         [](TF1Book& b, const Call& c, WORD flags) {
             if (IsPut(flags, c))
                 b.SetSheetName(c.Int(0), c.Text(PutPosition(flags)));
             else
                 c.Return(b.SheetName(c.Int(0)));
         }},
        {d::NameCount, [](TF1Book& b, const Call& c, WORD) { c.Return(b.NameCount()); }},
        {d::NameAt, [](TF1Book& b, const Call& c, WORD) { c.Return(b.NameAt(c.Int(0))); }},
        {d::NameDefinition,
         [](TF1Book& b, const Call& c, WORD flags) {
             // Here the index is the name itself, read as text at position 0.
             if (IsPut(flags, c))
                 b.SetNameDefinition(c.Text(0), c.Text(PutPosition(flags)));
             else
                 c.Return(b.NameDefinition(c.Text(0)));
         }},
        {d::DeleteName, [](TF1Book& b, const Call& c, WORD) { b.DeleteName(c.Text(0)); }},
        {d::CellTextGet, [](TF1Book& b, const Call& c, WORD) { c.Return(b.CellText(c.Int(0), c.Int(1))); }},
        {d::CellTextPut,
         [](TF1Book& b, const Call& c, WORD) { b.SetCellText(c.Int(0), c.Int(1), c.Text(2)); }},
        {d::SetActiveCell, [](TF1Book& b, const Call& c, WORD) { b.SetActiveCell(c.Int(0), c.Int(1)); }},
        {d::HideColumns,
         [](TF1Book& b, const Call& c, WORD) { b.HideColumns(c.Int(0), c.Int(1), c.Bool(2)); }},
        {d::ReadFont, [](TF1Book& b, const Call& c, WORD) { ReadFontInto(b, c); }},
        {d::WriteFont, [](TF1Book& b, const Call& c, WORD) { WriteFontFrom(b, c); }},
        {d::ReadAlignment,
         [](TF1Book& b, const Call& c, WORD) {
             // The four values go to positions 0 to 3. Only wrap is written as a boolean, so a
             // bool reference receives VARIANT_TRUE; the other three are written as integers.
             const AlignmentState a = b.ReadAlignment();
             c.Out(0, a.horizontal);
             c.OutBool(1, a.wrap);
             c.Out(2, a.vertical);
             c.Out(3, a.fourth);
         }},
        {d::WriteAlignment,
         [](TF1Book& b, const Call& c, WORD) {
             // Read in the same order that ReadAlignment writes them, with wrap coerced to bool.
             b.WriteAlignment({c.Int(0), c.Bool(1), c.Int(2), c.Int(3)});
         }},
        {d::SetBorder, [](TF1Book& b, const Call& c, WORD) { SetBorderFrom(b, c); }},
        {d::PrintScale,
         [](TF1Book& b, const Call& c, WORD) { b.SetPrintScale(c.Int(0), c.Bool(1), c.Int(2), c.Int(3)); }},
        {d::FilePrint, [](TF1Book& b, const Call& c, WORD) { b.FilePrint(c.Bool(0)); }},
        {d::EditCopy, NoArguments([](TF1Book& b) { b.EditCopy(); })},
        {d::EditPaste, NoArguments([](TF1Book& b) { b.EditPaste(); })},
        {d::Recalc, NoArguments([](TF1Book& b) { b.Recalc(); })},
        {d::FormatCurrency, NoArguments([](TF1Book& b) { b.FormatSelection(kCurrencyFormat); })},
        {d::FormatFixed, NoArguments([](TF1Book& b) { b.FormatSelection(kFixedFormat); })},
        {d::FormatFraction, NoArguments([](TF1Book& b) { b.FormatSelection(kFractionFormat); })},
        {d::FormatPercent, NoArguments([](TF1Book& b) { b.FormatSelection(kPercentFormat); })},
        {d::SetPrintArea, NoArguments([](TF1Book& b) { b.SetPrintAreaFromSelection(); })},
    };
    return methods;
}

// Dispatch numbers handled by ShowDialog. Dispatch checks this list before the method map, so a
// number listed here never reaches Methods.
constexpr std::array kDialogs = {dispid::PageSetupDlg,  dispid::PrintSetupDlg,  dispid::ColWidthDlg,
                                 dispid::RowHeightDlg,  dispid::DefineNameDlg,  dispid::AlignmentDlg,
                                 dispid::BorderDlg,     dispid::DefaultFontDlg, dispid::FontDlg,
                                 dispid::NumberDlg,     dispid::PatternDlg,     dispid::GotoDlg,
                                 dispid::ProtectionDlg, dispid::FindDlg,        dispid::ReplaceDlg};

bool IsDialog(DISPID id) {
    return std::find(kDialogs.begin(), kDialogs.end(), id) != kDialogs.end();
}

// Rejects an argument block whose counts do not match its arrays: more named arguments than
// arguments, or a nonzero count with a null array. A null block is accepted, and the handlers then
// see no positional arguments.
bool WellFormed(const DISPPARAMS* params) {
    return !params || (params->cNamedArgs <= params->cArgs && (params->cArgs == 0 || params->rgvarg) &&
                       (params->cNamedArgs == 0 || params->rgdispidNamedArgs));
}

// Tries properties first by number, then dialogs, then methods.
void Dispatch(TF1Book& book, DISPID id, WORD flags, const Call& call) {
    const auto& properties = Properties();
    if (id >= 1 && id <= static_cast<DISPID>(properties.size())) {
        const Property& property = properties[id - 1];
        // Any call without DISPATCH_PROPERTYPUT reads, so calling Row as a method returns the row.
        if (!(flags & DISPATCH_PROPERTYPUT)) return property.get(book, call);
        // A read-only entry, such as MaxRow, refuses a put.
        if (!property.put) throw ArgumentFault{CTL_E_SETNOTSUPPORTED};
        return property.put(book, call);
    }
    if (IsDialog(id)) return book.ShowDialog(id);
    const auto method = Methods().find(id);
    if (method == Methods().end()) throw ArgumentFault{DISP_E_MEMBERNOTFOUND};
    // Methods get the raw flags so the indexed get-and-put entries can tell a put from a read.
    method->second(book, call, flags);
}

}  // namespace

// Case-insensitive linear search over the property names. The number returned is the index plus
// one, matching Dispatch. Method and dialog names are not listed, so they give DISPID_UNKNOWN.
DISPID TF1Book::DispIdOfName(std::string_view name) {
    const auto& properties = Properties();
    for (size_t i = 0; i < properties.size(); ++i)
        if (EqualNoCase(properties[i].name, name)) return static_cast<DISPID>(i + 1);
    return DISPID_UNKNOWN;
}

HRESULT TF1Book::Invoke(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo) {
    // Resets result to VT_EMPTY first, so each Return finds an empty slot.
    if (result) VariantInit(result);
    if (!WellFormed(params)) return E_INVALIDARG;
    // Argument faults return their own code, and workbook errors fill excepInfo under
    // kWorkbookErrorCode with the error's text. Allocation failure becomes E_OUTOFMEMORY and any
    // other standard exception E_FAIL. bad_alloc must come before std::exception, or it would end
    // as E_FAIL.
    try {
        Dispatch(*this, id, flags, Call(params, result));
        return S_OK;
    } catch (const ArgumentFault& fault) {
        return fault.hr;
    } catch (const WorkbookError& error) {
        return SetDispException(excepInfo, kWorkbookErrorCode, error.what(), "TF1Book");
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const std::exception&) {
        return E_FAIL;
    }
}

}  // namespace workbook
