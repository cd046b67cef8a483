// IDispatch: late-bound access to an object's properties and methods by dispatch number, as hosts
// drive a control and as a control fires events into its host's sink.
#pragma once

#include <string_view>

#include "platform/ole/unknown.h"
#include "platform/ole/variant.h"

namespace ole {

class ITypeInfo;

inline constexpr IID IID_IDispatch{
    0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_VALUE = 0;
constexpr DISPID DISPID_PROPERTYPUT = -3;
constexpr DISPID DISPID_NEWENUM = -4;
constexpr DISPID DISPID_EVALUATE = -5;

constexpr WORD DISPATCH_METHOD = 0x1;
constexpr WORD DISPATCH_PROPERTYGET = 0x2;
constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;

// The arguments of one Invoke. rgvarg holds the arguments last to first: the named ones come first,
// in the order of rgdispidNamedArgs, then the positional ones with the last argument at index
// cNamedArgs and the first at cArgs - 1. A property put passes its value as the named argument
// DISPID_PROPERTYPUT. The caller owns every array.
struct DISPPARAMS {
    VARIANTARG* rgvarg;
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
};

// What an Invoke that answers DISP_E_EXCEPTION reports. Either wCode or scode is set. The caller
// passes it zeroed and owns the strings it gets back (FreeExcepInfo frees them).
struct EXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    void* pvReserved;
    // When set, the caller calls it to fill in the rest before reading the other fields.
    HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
    SCODE scode;
};

class IDispatch : public IUnknown {
  public:
    // *count: 1 when GetTypeInfo can answer, else 0.
    virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
    // *typeInfo receives a new reference, owned by the caller.
    virtual HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** typeInfo) = 0;
    // Names are matched without regard to case. rgszNames[0] names the member; the others name its
    // parameters. Unknown names get DISPID_UNKNOWN and the answer DISP_E_UNKNOWNNAME.
    virtual HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                  DISPID* rgDispId) = 0;
    // result and excepInfo may be null. An argument that cannot be used is named in *argErr by its
    // index in rgvarg.
    virtual HRESULT Invoke(DISPID dispIdMember, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                           VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) = 0;

  protected:
    ~IDispatch() = default;
};

// Fetches the argument at position (0 = first, or a named argument whose number equals position,
// such as DISPID_PROPERTYPUT), converted to vt, into *result, which the caller then owns (the
// previous content is not freed). Answers DISP_E_PARAMNOTFOUND when it is not given; a failed
// conversion answers its error and names the argument's index in *argErr.
HRESULT DispGetParam(DISPPARAMS* params, UINT position, VARTYPE vt, VARIANT* result, UINT* argErr);

// For a dispatch implementation that raises an error: fills *excepInfo with scode, the 8-bit
// Windows-1252 description and source as wide strings (empty text gives no string) and the help
// context, and answers DISP_E_EXCEPTION for Invoke to return. Without an EXCEPINFO it answers
// scode itself.
HRESULT SetDispException(EXCEPINFO* excepInfo, SCODE scode, std::string_view description,
                         std::string_view source = {}, DWORD helpContext = 0);
// For the caller of Invoke: frees the strings of *excepInfo and zeroes it.
void FreeExcepInfo(EXCEPINFO* excepInfo);

}  // namespace ole
