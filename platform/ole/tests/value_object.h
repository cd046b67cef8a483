// A small automation object for the tests: one long property "Value" as its default member, which
// refuses values below zero with a control error, and a count of references that the tests watch.
#pragma once

#include <string>

#include "platform/ole/bstr.h"
#include "platform/ole/dispatch.h"

namespace ole::testing {

// The creator holds the first reference; the private destructor leaves Release as the only way to
// free the object.
class ValueObject final : public IDispatch {
  public:
    // DISPID_VALUE makes Value the default member, which property gets and conversions reach
    // without a name.
    static constexpr DISPID kValue = DISPID_VALUE;

    // withDispatch false makes an object that answers only IUnknown.
    explicit ValueObject(LONG value, bool withDispatch = true) : value_(value), withDispatch_(withDispatch) {}
    ValueObject(const ValueObject&) = delete;
    ValueObject& operator=(const ValueObject&) = delete;

    ULONG refs() const { return refs_; }
    LONG value() const { return value_; }

    // *object is cleared first so a refusal leaves it null; IDispatch is given only when the
    // object was built with it, and each success adds one reference.
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (iid == IID_IUnknown)
            *object = static_cast<IUnknown*>(this);
        else if (iid == IID_IDispatch && withDispatch_)
            *object = static_cast<IDispatch*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs_; }
    // Returns the count left. At zero the object deletes itself, so refs() must not be read after
    // the last Release.
    ULONG Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    // There is no type information: the count is 0 and GetTypeInfo is not implemented.
    HRESULT GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Every slot is set to DISPID_UNKNOWN first, so a refused lookup leaves no stale ids; only a
    // single name matching Value succeeds.
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
        if (count != 1 || !IsValueName(names[0])) return DISP_E_UNKNOWNNAME;
        ids[0] = kValue;
        return S_OK;
    }
    HRESULT Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excepInfo, UINT* argErr) override {
        // Any other member is unknown. A get, even one combined with a put flag, wins and returns
        // the value as VT_I4.
        if (member != kValue) return DISP_E_MEMBERNOTFOUND;
        if (flags & DISPATCH_PROPERTYGET) {
            if (!result) return E_POINTER;
            VariantInit(result);
            result->vt = VT_I4;
            result->lVal = value_;
            return S_OK;
        }
        // Everything else is a put: the new value is read as VT_I4 from the put argument. A
        // negative value raises the control error and leaves value_ unchanged, so putting -1 on an
        // object holding 5 keeps 5.
        VARIANT value;
        const HRESULT hr = DispGetParam(params, static_cast<UINT>(DISPID_PROPERTYPUT), VT_I4, &value, argErr);
        if (FAILED(hr)) return hr;
        if (value.lVal < 0)
            return SetDispException(excepInfo, CTL_E_INVALIDPROPERTYVALUE, "Invalid property value");
        value_ = value.lVal;
        return S_OK;
    }

  private:
    ~ValueObject() = default;

    // Automation names ignore case.
    static bool IsValueName(LPCOLESTR name) {
        std::u16string upper(name);
        for (char16_t& c : upper)
            if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
        return upper == u"VALUE";
    }

    ULONG refs_ = 1;
    LONG value_;
    bool withDispatch_;
};

}  // namespace ole::testing
