// The reference counting and QueryInterface of an object that answers one interface (and IUnknown).
#pragma once

#include "platform/ole/unknown.h"

namespace ole {

// The object starts with one reference, owned by its maker; the last Release deletes it.
template <class Interface, const IID& kInterfaceId>
class SimpleObject : public Interface {
  public:
    SimpleObject(const SimpleObject&) = delete;
    SimpleObject& operator=(const SimpleObject&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (iid != IID_IUnknown && iid != kInterfaceId) return E_NOINTERFACE;
        *object = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

  protected:
    SimpleObject() = default;
    virtual ~SimpleObject() = default;

  private:
    ULONG refs_ = 1;
};

}  // namespace ole
