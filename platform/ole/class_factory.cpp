/*
 * Gives each class a server library serves its own factory, made and owned by the ServerModule.
 * GetClassObject finds the factory by class id and hands out its IClassFactory. CreateInstance
 * then calls the class's create function and returns the interface asked for. LockServer feeds the
 * module's lock count, which CanUnloadNow reads together with its object count.
 */
#include "platform/ole/class_factory.h"

namespace ole {

// One class's factory. It lives as long as its module, so its references count nothing.
class ServerModule::Factory final : public IClassFactory {
  public:
    Factory(ServerModule& module, ClassEntry entry) : module_(module), entry_(std::move(entry)) {}
    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;
    ~Factory() = default;

    REFCLSID Clsid() const { return entry_.clsid; }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
        *object = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }

    // The new object's one reference is dropped after QueryInterface, so on success the caller
    // holds only the reference QueryInterface added, and on failure the object loses its only
    // reference.
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        IUnknown* made = entry_.create ? entry_.create() : nullptr;
        if (!made) return E_OUTOFMEMORY;
        const HRESULT hr = made->QueryInterface(iid, object);
        made->Release();
        return hr;
    }
    HRESULT LockServer(BOOL lock) override {
        if (lock)
            module_.Lock();
        else
            module_.Unlock();
        return S_OK;
    }

  private:
    ServerModule& module_;
    ClassEntry entry_;
};

// Each factory keeps a reference to this module, so the module must outlive every factory it hands
// out.
ServerModule::ServerModule(std::vector<ClassEntry> classes) {
    for (ClassEntry& entry : classes)
        factories_.push_back(std::make_unique<Factory>(*this, std::move(entry)));
}

ServerModule::~ServerModule() = default;

HRESULT ServerModule::GetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    // The first entry with a matching class id answers; a later duplicate is never reached.
    for (const auto& factory : factories_)
        if (factory->Clsid() == clsid) return factory->QueryInterface(iid, object);
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT ServerModule::CanUnloadNow() const {
    return objects_ == 0 && locks_ == 0 ? S_OK : S_FALSE;
}

}  // namespace ole
