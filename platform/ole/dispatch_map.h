// The dispatch map of an automation object: for each dispatch number its name, the type of its value
// and the handlers that get, put or call it. Invoke finds the entry and converts arguments and results.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ole/dispatch.h"

namespace ole {

// One call through the map, as a handler sees it.
class DispatchCall {
  public:
    DispatchCall(DISPPARAMS* params, VARIANT* result, UINT* argErr)
        : params_(params), result_(result), argErr_(argErr) {}

    // The argument at position (0 the first) converted to vt into *value, owned by the caller.
    HRESULT Arg(UINT position, VARTYPE vt, VARIANT* value);
    HRESULT LongArg(UINT position, LONG* value);
    // The value of a property put, converted to vt.
    HRESULT PutValue(VARTYPE vt, VARIANT* value);

    // The result: an integer kind (VT_I2, VT_I4, VT_BOOL), a string (owned from now on by the
    // result) or an interface (a new reference, owned by the result).
    void ReturnLong(VARTYPE vt, LONG value);
    void ReturnBstr(BSTR value);
    void ReturnDispatch(IDispatch* value);

  private:
    DISPPARAMS* params_;
    VARIANT* result_;  // may be null
    UINT* argErr_;     // may be null
};

using DispatchHandler = std::function<HRESULT(DispatchCall&)>;

struct DispatchEntry {
    DISPID id;
    std::string name;
    VARTYPE vt;
    DispatchHandler get;  // property get, or the method
    DispatchHandler put;  // property put; empty for a method or a read-only property
    bool isMethod = false;
};

class DispatchMap {
  public:
    // An integer kind: VT_I2, VT_I4 (colours too) or VT_BOOL (the getter's nonzero reads as true).
    // An empty getter or setter answers CTL_E_GETNOTSUPPORTED or CTL_E_SETNOTSUPPORTED.
    void AddLongProperty(DISPID id, const char* name, VARTYPE vt, std::function<LONG()> get,
                         std::function<void(LONG)> put);
    // The getter answers a new string that the caller then owns (it may hold 8-bit bytes, as the
    // control's texts do); the setter receives the text as 8-bit Windows-1252.
    void AddTextProperty(DISPID id, const char* name, std::function<BSTR()> get,
                         std::function<void(const std::string&)> put);
    // The getter answers a new reference (or null); the setter's argument is borrowed.
    void AddDispatchProperty(DISPID id, const char* name, std::function<IDispatch*()> get,
                             std::function<void(IDispatch*)> put);
    void AddMethod(DISPID id, const char* name, VARTYPE resultVt, DispatchHandler method);
    // Any property, parametrised ones included; the handlers read their own arguments.
    void AddProperty(DISPID id, const char* name, VARTYPE vt, DispatchHandler get, DispatchHandler put);

    const DispatchEntry* Find(DISPID id) const;
    // DISPID_UNKNOWN when no entry has the name; names compare without regard to case.
    DISPID FindName(std::u16string_view name) const;
    const std::vector<DispatchEntry>& Entries() const { return entries_; }

    // DISP_E_MEMBERNOTFOUND for a number not in the map; a handler's failure is answered as it is.
    HRESULT Invoke(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, UINT* argErr) const;

  private:
    void Add(DispatchEntry entry);
    void IndexName(const DispatchEntry& entry);

    std::vector<DispatchEntry> entries_;
    // A host asks by name and calls by number for every property it touches, so both are looked up
    // by hash: the entry's place by its number, and the number by its name in upper case (the first
    // entry added under a name answers, as a walk in order would find it).
    std::unordered_map<DISPID, std::size_t> byId_;
    std::unordered_map<std::string, DISPID> byName_;
};

}  // namespace ole
