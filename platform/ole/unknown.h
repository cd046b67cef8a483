// The root interface. An object lives while references to it are held; the last Release frees it.
#pragma once

#include "platform/ole/guid.h"
#include "platform/ole/hresult.h"

namespace ole {

inline constexpr IID IID_IUnknown{
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

class IUnknown {
  public:
    // On success *object holds a new reference to the interface asked for; else it is nullptr and
    // the answer is E_NOINTERFACE (E_POINTER without a destination).
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    // Both answer the count of references left, for diagnostics only.
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

  protected:
    // Objects are freed through their own Release, never deleted through an interface. Not virtual:
    // the table holds the three slots above and then the interface's methods, as a C caller counts
    // them; an implementation that deletes itself from a base class gives that class the virtual
    // destructor, which lands after every interface slot.
    ~IUnknown() = default;
};

}  // namespace ole
