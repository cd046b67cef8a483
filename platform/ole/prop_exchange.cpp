/*
 * Puts each property through ExchangeValue, the one place that talks to the bag. The integer kinds
 * (BOOL, SHORT, LONG, OLE_COLOR) share a template that carries them in a VARIANT as a short or a
 * long, and strings cross as a BSTR made from 8-bit text. The bag answers a missing name with
 * E_INVALIDARG, and ExchangeValue keeps that apart from real failures. Only real failures set the
 * exchange's first error. Once End has been called, every PX_ function answers false and leaves
 * its member untouched, default included.
 */
#include "platform/ole/prop_exchange.h"

#include "platform/ole/bstr.h"
#include "platform/win/codepage.h"

namespace ole {
namespace {

// Exchanges an integer kind through a LONG; T is the member's type.
template <class T>
bool ExchangeInteger(PropExchange& px, const char* name, VARTYPE vt, T& value, const T* defaultValue) {
    // An ended exchange returns before a default can be applied, so the member keeps whatever it
    // held.
    if (px.Ended()) return false;
    VARIANT var;
    VariantInit(&var);
    if (px.IsLoading()) {
        // A short is read as one, so a stored value out of its range is refused, not cut.
        if (!px.ExchangeValue(name, vt == VT_I2 ? VT_I2 : VT_I4, &var)) {
            // Any false answer takes the default when one was passed, whether nothing is stored,
            // the bag is null or the stored value would not convert.
            if (defaultValue) value = *defaultValue;
            return false;
        }
        // A boolean is read as VT_I4, so a stored VARIANT_TRUE arrives as -1, and any nonzero
        // value becomes win::TRUE (1) rather than staying -1.
        if (vt == VT_I2)
            value = static_cast<T>(var.iVal);
        else
            value = vt == VT_BOOL ? static_cast<T>(var.lVal != 0 ? win::TRUE : win::FALSE)
                                  : static_cast<T>(var.lVal);
        return true;
    }
    var.vt = vt;
    // On save a nonzero BOOL is written as VARIANT_TRUE (-1), the form VT_BOOL expects.
    if (vt == VT_BOOL)
        var.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    else if (vt == VT_I2)
        var.iVal = static_cast<SHORT>(value);
    else
        var.lVal = static_cast<LONG>(value);
    return px.ExchangeValue(name, vt, &var);
}

bool ExchangeText(PropExchange& px, const char* name, std::string& value, const std::string* defaultValue) {
    if (px.Ended()) return false;
    VARIANT var;
    VariantInit(&var);
    if (px.IsLoading()) {
        if (!px.ExchangeValue(name, VT_BSTR, &var)) {
            if (defaultValue) value = *defaultValue;
            return false;
        }
        // The BSTR read into var is the caller's to free, so it is cleared once converted.
        value = AnsiFromBstr(var.bstrVal);
        VariantClear(&var);
        return true;
    }
    var.vt = VT_BSTR;
    var.bstrVal = BstrFromAnsi(value);
    const bool written = px.ExchangeValue(name, VT_BSTR, &var);
    // The BSTR made for the write is freed here, whatever the bag answered.
    VariantClear(&var);
    return written;
}

}  // namespace

bool PropExchange::ExchangeValue(const char* name, VARTYPE vt, VARIANT* value) {
    // A null bag or an ended exchange answers false without setting the result, so loading from
    // nothing reads as nothing stored.
    if (!bag_ || ended_) return false;
    const std::u16string wide = win::AnsiToWide(name);
    HRESULT hr;
    if (loading_) {
        // The requested type travels in value->vt, which the bag's Read uses to choose the
        // conversion.
        value->vt = vt;
        hr = bag_->Read(wide.c_str(), value, nullptr);
        // After a failed read the VARIANT is reset to VT_EMPTY, so callers never see a type tag
        // over an unset value.
        if (FAILED(hr)) VariantInit(value);
        // A missing property is normal; anything else is a stored value that is not usable.
        if (hr == E_INVALIDARG) return false;
    } else {
        hr = bag_->Write(wide.c_str(), value);
    }
    // Only the first failure is kept; later ones leave result_ as it was.
    if (FAILED(hr) && SUCCEEDED(result_)) result_ = hr;
    return SUCCEEDED(hr);
}

bool PX_Bool(PropExchange& px, const char* name, BOOL& value) {
    return ExchangeInteger<BOOL>(px, name, VT_BOOL, value, nullptr);
}
bool PX_Bool(PropExchange& px, const char* name, BOOL& value, BOOL defaultValue) {
    return ExchangeInteger<BOOL>(px, name, VT_BOOL, value, &defaultValue);
}
bool PX_Short(PropExchange& px, const char* name, SHORT& value) {
    return ExchangeInteger<SHORT>(px, name, VT_I2, value, nullptr);
}
bool PX_Short(PropExchange& px, const char* name, SHORT& value, SHORT defaultValue) {
    return ExchangeInteger<SHORT>(px, name, VT_I2, value, &defaultValue);
}
bool PX_Long(PropExchange& px, const char* name, LONG& value) {
    return ExchangeInteger<LONG>(px, name, VT_I4, value, nullptr);
}
bool PX_Long(PropExchange& px, const char* name, LONG& value, LONG defaultValue) {
    return ExchangeInteger<LONG>(px, name, VT_I4, value, &defaultValue);
}
// Colors travel as VT_I4, through the same LONG path as PX_Long.
bool PX_Color(PropExchange& px, const char* name, OLE_COLOR& value) {
    return ExchangeInteger<OLE_COLOR>(px, name, VT_I4, value, nullptr);
}
bool PX_Color(PropExchange& px, const char* name, OLE_COLOR& value, OLE_COLOR defaultValue) {
    return ExchangeInteger<OLE_COLOR>(px, name, VT_I4, value, &defaultValue);
}
bool PX_String(PropExchange& px, const char* name, std::string& value) {
    return ExchangeText(px, name, value, nullptr);
}
bool PX_String(PropExchange& px, const char* name, std::string& value, const std::string& defaultValue) {
    return ExchangeText(px, name, value, &defaultValue);
}

}  // namespace ole
