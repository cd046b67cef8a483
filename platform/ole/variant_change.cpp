// Conversions between variant types, with the automation rules: text reads and writes numbers,
// bools are -1 and 0, integers round half to even and refuse values out of their range.
#include <locale.h>

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/ole/bstr.h"
#include "platform/ole/dispatch.h"
#include "platform/ole/variant.h"
#include "platform/ole/variant_kinds.h"

namespace ole {
namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

// Only spaces and tabs are stripped, at both ends; any other white space stays and makes the text
// fail to read as a number or a bool.
std::u16string_view Trimmed(std::u16string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Accepts [+|-] digits [. digits] [e|E [+|-] digits] with at least one mantissa digit, so that the
// C library never sees hex, "inf" or "nan", which automation does not read as numbers.
bool IsDecimalNumber(const std::string& text) {
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        return i - start;
    };
    // Examples: "5.", ".5" and "-1.5E+3" pass; "." and "+" have no mantissa digit, "1e" has no
    // exponent digit, and "0x10" stops at 'x' before the end.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == text.size();
}

// Numbers in text always use the invariant form, whatever locale the process runs in.
locale_t InvariantLocale() {
    // Created on first use and kept for the life of the process; the static makes the creation
    // happen once even when threads race to it.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

HRESULT ParseNumber(BSTR bstr, double* value) {
    std::string text;
    for (char16_t c : Trimmed(BstrView(bstr))) {
        // Text outside ASCII cannot be a number here, so it is refused before the narrowing to
        // char below.
        if (c > 0x7F) return DISP_E_TYPEMISMATCH;
        text += static_cast<char>(c);
    }
    if (!IsDecimalNumber(text)) return DISP_E_TYPEMISMATCH;
    // errno is reset because strtod_l reports a range error only by setting it.
    errno = 0;
    *value = strtod_l(text.c_str(), nullptr, InvariantLocale());
    // Too small a number reads as zero; too large a one does not fit a double.
    if (errno == ERANGE && std::isinf(*value)) return DISP_E_OVERFLOW;
    return S_OK;
}

bool EqualsNoCase(std::u16string_view text, std::u16string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        // Only the text is folded, and only A-Z, so word must be given in lower case.
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != word[i]) return false;
    }
    return true;
}

// Empty counts as 0 and a bool as -1 or 0; VT_NULL, VT_ERROR and interfaces have no number. A
// VT_DISPATCH never gets here, as ConvertValue sends it through its value property first.
HRESULT NumberOf(const VARIANT& value, double* number) {
    switch (value.vt) {
        case VT_EMPTY:
            *number = 0;
            return S_OK;
        case VT_I2:
            *number = value.iVal;
            return S_OK;
        case VT_I4:
            *number = value.lVal;
            return S_OK;
        case VT_R4:
            *number = value.fltVal;
            return S_OK;
        case VT_R8:
            *number = value.dblVal;
            return S_OK;
        case VT_BOOL:
            *number = value.boolVal;
            return S_OK;
        case VT_BSTR:
            return ParseNumber(value.bstrVal, number);
        default:
            return DISP_E_TYPEMISMATCH;
    }
}

double RoundHalfEven(double x) {
    const double below = std::floor(x);
    const double fraction = x - below;
    // Examples: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2 (below is -3, which is odd). An
    // infinite x makes fraction NaN, so x comes back unchanged and the caller's range check
    // refuses it.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0)) return below + 1;
    return below;
}

HRESULT IntegerOf(const VARIANT& value, double low, double high, double* integer) {
    double number;
    const HRESULT hr = NumberOf(value, &number);
    if (FAILED(hr)) return hr;
    // NaN has no integer, and the range test below would let it through, since every comparison
    // with NaN is false.
    if (std::isnan(number)) return DISP_E_OVERFLOW;
    *integer = RoundHalfEven(number);
    // The range is tested after rounding: for VT_I2, 32767.4 becomes 32767 and fits, while 32767.5
    // becomes 32768 and overflows.
    if (*integer < low || *integer > high) return DISP_E_OVERFLOW;
    return S_OK;
}

HRESULT ToI2(const VARIANT& value, VARIANT* out) {
    double integer;
    const HRESULT hr = IntegerOf(value, -32768.0, 32767.0, &integer);
    // The cast cannot overflow, as IntegerOf has already held the value to the type's range.
    if (SUCCEEDED(hr)) out->iVal = static_cast<SHORT>(integer);
    return hr;
}

HRESULT ToI4(const VARIANT& value, VARIANT* out) {
    double integer;
    const HRESULT hr = IntegerOf(value, -2147483648.0, 2147483647.0, &integer);
    if (SUCCEEDED(hr)) out->lVal = static_cast<LONG>(integer);
    return hr;
}

HRESULT ToR4(const VARIANT& value, VARIANT* out) {
    double number;
    const HRESULT hr = NumberOf(value, &number);
    if (FAILED(hr)) return hr;
    // Finite values beyond float's range overflow; infinities and NaN are stored as they are.
    if (std::isfinite(number) && std::fabs(number) > FLT_MAX) return DISP_E_OVERFLOW;
    out->fltVal = static_cast<float>(number);
    return S_OK;
}

HRESULT ToR8(const VARIANT& value, VARIANT* out) {
    // A failure may still have written dblVal, but ConvertValue sets vt only on success, so out
    // stays empty.
    return NumberOf(value, &out->dblVal);
}

HRESULT ToBool(const VARIANT& value, VARIANT* out) {
    if (value.vt == VT_BSTR) {
        const std::u16string_view text = Trimmed(BstrView(value.bstrVal));
        // The words are tried first, trimmed and in any letter case, so " TRUE " is true; other
        // text must read as a number, and any non-zero number is true.
        if (EqualsNoCase(text, u"true") || EqualsNoCase(text, u"false")) {
            out->boolVal = EqualsNoCase(text, u"true") ? VARIANT_TRUE : VARIANT_FALSE;
            return S_OK;
        }
    }
    double number;
    const HRESULT hr = NumberOf(value, &number);
    if (SUCCEEDED(hr)) out->boolVal = number != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    return hr;
}

// Reals print with the digits their type holds (7 and 15), in exponent form beyond them.
template <typename Real>
std::string RealText(Real value, int precision) {
    char buffer[64];
    // With general format and precision 7, 0.1f prints as "0.1", and 1E+20 as "1e+20" before the
    // loop below raises the exponent letter.
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision).ptr;
    std::string text(buffer, end);
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

std::string TextOf(const VARIANT& value, USHORT flags) {
    switch (value.vt) {
        case VT_I2:
            return std::to_string(value.iVal);
        case VT_I4:
            return std::to_string(value.lVal);
        case VT_R4:
            return RealText(value.fltVal, 7);
        case VT_R8:
            return RealText(value.dblVal, 15);
        case VT_BOOL:
            // Any non-zero boolVal counts as true here.
            if (flags & VARIANT_ALPHABOOL) return value.boolVal ? "True" : "False";
            return value.boolVal ? "-1" : "0";
        default:
            // VT_EMPTY falls here and becomes text with no characters.
            return {};
    }
}

HRESULT ToBstr(const VARIANT& value, USHORT flags, VARIANT* out) {
    // These types have no text form; a VT_DISPATCH source never reaches here, and a VT_BSTR source
    // is copied by ConvertValue instead.
    if (value.vt == VT_NULL || value.vt == VT_ERROR || value.vt == VT_UNKNOWN) return DISP_E_TYPEMISMATCH;
    out->bstrVal = BstrFromAnsi(TextOf(value, flags));
    // A null string from BstrFromAnsi is taken as out of memory.
    return out->bstrVal ? S_OK : E_OUTOFMEMORY;
}

// An interface converts to another of the same object when the object has it.
HRESULT ToInterface(const VARIANT& value, VARTYPE vt, VARIANT* out) {
    if (value.vt != VT_DISPATCH && value.vt != VT_UNKNOWN) return DISP_E_TYPEMISMATCH;
    IUnknown* held = InterfaceOf(value);
    void* object = nullptr;
    // A null interface converts to a null one of the other kind without error; a live one must
    // answer QueryInterface, whose new reference then belongs to out.
    if (held && FAILED(held->QueryInterface(vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown, &object)))
        return DISP_E_TYPEMISMATCH;
    if (vt == VT_DISPATCH)
        out->pdispVal = static_cast<IDispatch*>(object);
    else
        out->punkVal = static_cast<IUnknown*>(object);
    return S_OK;
}

HRESULT ConvertValue(const VARIANT& value, USHORT flags, VARTYPE vt, VARIANT* out);

// An object stands for the value of its default property when a plain value is wanted.
HRESULT ConvertObjectValue(const VARIANT& value, USHORT flags, VARTYPE vt, VARIANT* out) {
    // A null object has no value property, so it is a mismatch rather than a call.
    if ((flags & VARIANT_NOVALUEPROP) || !value.pdispVal) return DISP_E_TYPEMISMATCH;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT property;
    VariantInit(&property);
    // DISPID_VALUE is read as a property with no arguments; its result lands in property, which is
    // cleared below whatever happens.
    HRESULT hr = value.pdispVal->Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET,
                                        &none, &property, nullptr, nullptr);
    // A property that is itself an object or a reference is refused, so the conversion below never
    // comes back here and the recursion stops after one step.
    if (FAILED(hr) || property.vt == VT_DISPATCH || property.vt == VT_UNKNOWN || (property.vt & VT_BYREF)) {
        hr = DISP_E_TYPEMISMATCH;
    } else {
        hr = ConvertValue(property, flags, vt, out);
    }
    VariantClear(&property);
    return hr;
}

HRESULT ConvertValue(const VARIANT& value, USHORT flags, VARTYPE vt, VARIANT* out) {
    // out starts empty, so a failed conversion leaves nothing in it to free.
    VariantInit(out);
    // The same type is a deep copy: strings are duplicated and interfaces gain a reference.
    if (value.vt == vt) return VariantCopy(out, &value);
    // Any source converts to VT_EMPTY, leaving out as VariantInit left it.
    if (vt == VT_EMPTY) return S_OK;
    // An object converting to VT_UNKNOWN keeps its own interface through ToInterface; every other
    // target goes through its value property.
    if (value.vt == VT_DISPATCH && vt != VT_UNKNOWN) return ConvertObjectValue(value, flags, vt, out);
    HRESULT hr = DISP_E_TYPEMISMATCH;
    switch (vt) {
        case VT_I2:
            hr = ToI2(value, out);
            break;
        case VT_I4:
            hr = ToI4(value, out);
            break;
        case VT_R4:
            hr = ToR4(value, out);
            break;
        case VT_R8:
            hr = ToR8(value, out);
            break;
        case VT_BOOL:
            hr = ToBool(value, out);
            break;
        case VT_BSTR:
            hr = ToBstr(value, flags, out);
            break;
        case VT_UNKNOWN:
            hr = ToInterface(value, vt, out);
            break;
        case VT_DISPATCH:
            hr = ToInterface(value, vt, out);
            break;
        default:
            // VT_NULL and VT_ERROR targets fall here and stay type mismatches.
            break;
    }
    // vt is set only on success, so a half-written union from a failure is never read or freed.
    if (SUCCEEDED(hr)) out->vt = vt;
    return hr;
}

}  // namespace

HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* src, USHORT flags, VARTYPE vt) {
    if (!dest || !src) return E_INVALIDARG;
    // The target must be a plain handled type; by-reference targets are refused here.
    if (!IsHandledValueType(vt)) return DISP_E_BADVARTYPE;
    // Work on a copy of the value, so dest may be src and stays as it was when the conversion fails.
    VARIANT value;
    VariantInit(&value);
    // VariantCopyInd reads through a by-reference source, so the conversions below only ever see
    // plain values.
    HRESULT hr = VariantCopyInd(&value, src);
    if (FAILED(hr)) return hr;
    VARIANT converted;
    hr = ConvertValue(value, flags, vt, &converted);
    // The copy is released before dest is touched, whether or not the conversion worked.
    VariantClear(&value);
    if (FAILED(hr)) return hr;
    // dest is cleared only now; when src is dest, its value was already copied into value.
    hr = VariantClear(dest);
    if (FAILED(hr)) {
        VariantClear(&converted);
        return hr;
    }
    *dest = converted;
    return S_OK;
}

}  // namespace ole
