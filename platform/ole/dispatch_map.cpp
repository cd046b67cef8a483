/*
 * Builds and runs a dispatch map. The Add functions wrap typed getters and setters in
 * DispatchHandler closures that convert through DispatchCall. Add keeps each entry in insertion
 * order, with hash indexes by number and by upper-case name, and Invoke picks the entry's get or
 * put handler from the call's flags. A DispatchCall wraps one Invoke's parameters, result and
 * argErr, and its Return functions take over the string or reference they are given, freeing it
 * when the caller wanted no result.
 */
#include "platform/ole/dispatch_map.h"

#include "platform/ole/bstr.h"
#include "platform/win/codepage.h"

namespace ole {

HRESULT DispatchCall::Arg(UINT position, VARTYPE vt, VARIANT* value) {
    // Without any DISPPARAMS the argument reads as absent, instead of the E_INVALIDARG that
    // DispGetParam answers for a null pointer.
    if (!params_) return DISP_E_PARAMNOTFOUND;
    return DispGetParam(params_, position, vt, value, argErr_);
}

HRESULT DispatchCall::LongArg(UINT position, LONG* value) {
    VARIANT var;
    const HRESULT hr = Arg(position, VT_I4, &var);
    // A VT_I4 holds nothing to free, so the VARIANT is left uncleared.
    if (SUCCEEDED(hr)) *value = var.lVal;
    return hr;
}

HRESULT DispatchCall::PutValue(VARTYPE vt, VARIANT* value) {
    if (!params_) return DISP_E_PARAMNOTFOUND;
    return DispGetParam(params_, static_cast<UINT>(DISPID_PROPERTYPUT), vt, value, argErr_);
}

void DispatchCall::ReturnLong(VARTYPE vt, LONG value) {
    if (!result_) return;
    VariantClear(result_);
    result_->vt = vt;
    // The old result is cleared first. VT_I2 keeps only the low 16 bits, so 70000 becomes 4464,
    // and VT_BOOL turns any nonzero value into VARIANT_TRUE.
    if (vt == VT_I2)
        result_->iVal = static_cast<SHORT>(value);
    else if (vt == VT_BOOL)
        result_->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    else
        result_->lVal = value;
}

void DispatchCall::ReturnBstr(BSTR value) {
    // With no result wanted, the string handed over must still be freed here.
    if (!result_) {
        SysFreeString(value);
        return;
    }
    VariantClear(result_);
    result_->vt = VT_BSTR;
    result_->bstrVal = value;
}

void DispatchCall::ReturnDispatch(IDispatch* value) {
    if (!result_) {
        if (value) value->Release();
        return;
    }
    VariantClear(result_);
    result_->vt = VT_DISPATCH;
    result_->pdispVal = value;
}

void DispatchMap::IndexName(const DispatchEntry& entry) {
    // emplace leaves an existing name alone, so the first entry under a name, in entries_ order,
    // keeps it.
    byName_.emplace(win::ToUpperBytes(entry.name), entry.id);
}

void DispatchMap::Add(DispatchEntry entry) {
    const auto known = byId_.find(entry.id);
    if (known == byId_.end()) {
        // byId_ records the entry's position in entries_ rather than a pointer, since push_back
        // may move the entries.
        byId_.emplace(entry.id, entries_.size());
        entries_.push_back(std::move(entry));
        IndexName(entries_.back());
        return;
    }
    // A number given again takes the entry's place, under its new name: the names are indexed anew.
    entries_[known->second] = std::move(entry);
    // Clearing drops the replaced entry's old name; refilling in order keeps the first-added rule
    // for names that are shared.
    byName_.clear();
    for (const DispatchEntry& each : entries_) IndexName(each);
}

void DispatchMap::AddLongProperty(DISPID id, const char* name, VARTYPE vt, std::function<LONG()> get,
                                  std::function<void(LONG)> put) {
    DispatchHandler getter, setter;
    if (get)
        getter = [vt, get = std::move(get)](DispatchCall& call) {
            call.ReturnLong(vt, get());
            return S_OK;
        };
    if (put)
        setter = [vt, put = std::move(put)](DispatchCall& call) {
            VARIANT value;
            const HRESULT hr = call.PutValue(vt == VT_BOOL ? VT_BOOL : vt, &value);
            if (FAILED(hr)) return hr;
            // A boolean reaches the setter as TRUE or FALSE, not as VARIANT_TRUE's -1.
            put(vt == VT_I2     ? value.iVal
                : vt == VT_BOOL ? (value.boolVal ? win::TRUE : win::FALSE)
                                : value.lVal);
            return S_OK;
        };
    Add({id, name, vt, std::move(getter), std::move(setter)});
}

void DispatchMap::AddTextProperty(DISPID id, const char* name, std::function<BSTR()> get,
                                  std::function<void(const std::string&)> put) {
    DispatchHandler getter, setter;
    if (get)
        getter = [get = std::move(get)](DispatchCall& call) {
            call.ReturnBstr(get());
            return S_OK;
        };
    if (put)
        setter = [put = std::move(put)](DispatchCall& call) {
            VARIANT value;
            const HRESULT hr = call.PutValue(VT_BSTR, &value);
            if (FAILED(hr)) return hr;
            const std::string text = AnsiFromBstr(value.bstrVal);
            // The BSTR is freed before put runs; the setter only ever sees the 8-bit copy.
            VariantClear(&value);
            put(text);
            return S_OK;
        };
    Add({id, name, VT_BSTR, std::move(getter), std::move(setter)});
}

void DispatchMap::AddDispatchProperty(DISPID id, const char* name, std::function<IDispatch*()> get,
                                      std::function<void(IDispatch*)> put) {
    DispatchHandler getter, setter;
    if (get)
        getter = [get = std::move(get)](DispatchCall& call) {
            call.ReturnDispatch(get());
            return S_OK;
        };
    if (put)
        setter = [put = std::move(put)](DispatchCall& call) {
            VARIANT value;
            const HRESULT hr = call.PutValue(VT_DISPATCH, &value);
            if (FAILED(hr)) return hr;
            // The converted value holds its own reference, which is released right after put; this
            // is why the setter's pointer is only borrowed.
            put(value.pdispVal);
            VariantClear(&value);
            return S_OK;
        };
    Add({id, name, VT_DISPATCH, std::move(getter), std::move(setter)});
}

void DispatchMap::AddMethod(DISPID id, const char* name, VARTYPE resultVt, DispatchHandler method) {
    // A method keeps its handler in the get slot and has no put; isMethod sends Invoke down the
    // method branch.
    Add({id, name, resultVt, std::move(method), {}, true});
}

void DispatchMap::AddProperty(DISPID id, const char* name, VARTYPE vt, DispatchHandler get,
                              DispatchHandler put) {
    Add({id, name, vt, std::move(get), std::move(put)});
}

const DispatchEntry* DispatchMap::Find(DISPID id) const {
    const auto found = byId_.find(id);
    // The pointer stays good only until the next Add, which may grow entries_.
    return found != byId_.end() ? &entries_[found->second] : nullptr;
}

DISPID DispatchMap::FindName(std::u16string_view name) const {
    // The name is converted to Windows-1252 and upper-cased the same way IndexName builds its
    // keys, so names differing only in case meet.
    const auto found = byName_.find(win::ToUpperBytes(win::WideToAnsi(name)));
    return found != byName_.end() ? found->second : DISPID_UNKNOWN;
}

HRESULT DispatchMap::Invoke(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, UINT* argErr) const {
    const DispatchEntry* entry = Find(id);
    if (!entry) return DISP_E_MEMBERNOTFOUND;
    DispatchCall call(params, result, argErr);
    // Initialising the result first lets the Return functions clear it without reading leftover
    // bits.
    if (result) VariantInit(result);
    if (entry->isMethod) {
        // Automation callers may ask a method without arguments as a property get.
        if (!(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET))) return DISP_E_MEMBERNOTFOUND;
        return entry->get(call);
    }
    // Puts are tested before gets, so flags asking for both a put and a get run the setter.
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF))
        return entry->put ? entry->put(call) : CTL_E_SETNOTSUPPORTED;
    if (flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD))
        return entry->get ? entry->get(call) : CTL_E_GETNOTSUPPORTED;
    return DISP_E_MEMBERNOTFOUND;
}

}  // namespace ole
