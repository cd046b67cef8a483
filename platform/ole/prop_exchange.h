// Property exchange: one routine of a control (DoPropExchange) both saves its properties into a
// property bag and loads them back, property by property, through the PX_ functions.
#pragma once

#include <string>

#include "platform/ole/ole_control.h"

namespace ole {

class PropExchange {
  public:
    // Loading from a null bag is a load with nothing stored, as for a new control.
    PropExchange(IPropertyBag* bag, bool loading) : bag_(bag), loading_(loading) {}
    PropExchange(const PropExchange&) = delete;
    PropExchange& operator=(const PropExchange&) = delete;

    bool IsLoading() const { return loading_; }
    // The first failure of the exchange: a stored value of the wrong kind, or a bag that refused a
    // write. The exchange goes on past it; the property concerned keeps its value.
    HRESULT Result() const { return result_; }

    // Loading: reads the value as vt into *value (owned by the caller) and answers true; false when
    // nothing is stored under the name or it does not convert. Saving: writes *value, answers true.
    bool ExchangeValue(const char* name, VARTYPE vt, VARIANT* value);

    // An error raised during a load ends the exchange: the properties after it are left alone.
    void End() { ended_ = true; }
    // A stored value that was read but cannot be used; the property keeps its value.
    void Fail(HRESULT hr) {
        if (SUCCEEDED(result_)) result_ = hr;
    }
    bool Ended() const { return ended_; }

  private:
    IPropertyBag* bag_;  // not owned
    bool loading_;
    HRESULT result_ = S_OK;
    bool ended_ = false;
};

// Each exchanges one property under its name. Without a default a property that is not stored
// keeps its value; with one it takes the default. The answer says whether a value was stored or
// loaded.
bool PX_Bool(PropExchange& px, const char* name, BOOL& value);
bool PX_Bool(PropExchange& px, const char* name, BOOL& value, BOOL defaultValue);
bool PX_Short(PropExchange& px, const char* name, SHORT& value);
bool PX_Short(PropExchange& px, const char* name, SHORT& value, SHORT defaultValue);
bool PX_Long(PropExchange& px, const char* name, LONG& value);
bool PX_Long(PropExchange& px, const char* name, LONG& value, LONG defaultValue);
bool PX_Color(PropExchange& px, const char* name, OLE_COLOR& value);
bool PX_Color(PropExchange& px, const char* name, OLE_COLOR& value, OLE_COLOR defaultValue);
// 8-bit Windows-1252 text, stored as wide text.
bool PX_String(PropExchange& px, const char* name, std::string& value);
bool PX_String(PropExchange& px, const char* name, std::string& value, const std::string& defaultValue);

}  // namespace ole
