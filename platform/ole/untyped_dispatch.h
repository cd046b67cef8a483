// The IDispatch of an object without type information, such as an event sink or a site's ambient
// properties: it knows no names, only dispatch numbers.
#pragma once

#include "platform/ole/dispatch.h"

namespace ole {

class UntypedDispatch : public IDispatch {
  public:
    // No type info: *count is 0.
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    // Every name is unknown.
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;

  protected:
    virtual ~UntypedDispatch() = default;
};

}  // namespace ole
