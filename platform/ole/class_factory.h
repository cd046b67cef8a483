// Class factories and the in-process server: a server library exports DllGetClassObject and
// DllCanUnloadNow (and DllRegisterServer, DllUnregisterServer for its registry entries), and answers
// the first two through a ServerModule that knows its classes and counts its live objects.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ole/unknown.h"

namespace ole {

inline constexpr IID IID_IClassFactory{
    0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

class IClassFactory : public IUnknown {
  public:
    // CLASS_E_NOAGGREGATION for an outer object: no class here can be aggregated. *object receives a
    // new reference to the interface asked for.
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
    // A lock keeps the server loaded while no object lives.
    virtual HRESULT LockServer(BOOL lock) = 0;

  protected:
    ~IClassFactory() = default;
};

// The shapes of a server library's exports, for binding them by name.
using DllGetClassObjectProc = HRESULT (*)(REFCLSID clsid, REFIID iid, void** object);
using DllCanUnloadNowProc = HRESULT (*)();
using DllRegisterServerProc = HRESULT (*)();

// What one server library serves. Its objects tell it when they are made and freed (ObjectCreated,
// ObjectDestroyed), so the library is known to be unused when none is left and nothing locks it.
class ServerModule {
  public:
    // Makes one object with one reference owned by the caller, or nullptr when it cannot.
    using CreateFunction = std::function<IUnknown*()>;
    struct ClassEntry {
        CLSID clsid;
        CreateFunction create;
    };

    explicit ServerModule(std::vector<ClassEntry> classes);
    ~ServerModule();
    ServerModule(const ServerModule&) = delete;
    ServerModule& operator=(const ServerModule&) = delete;

    // DllGetClassObject: CLASS_E_CLASSNOTAVAILABLE for a class this module does not serve.
    HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** object);
    // DllCanUnloadNow: S_OK when no object lives and no lock is held, else S_FALSE.
    HRESULT CanUnloadNow() const;

    void ObjectCreated() { ++objects_; }
    void ObjectDestroyed() { --objects_; }
    void Lock() { ++locks_; }
    void Unlock() { --locks_; }

  private:
    class Factory;

    std::vector<std::unique_ptr<Factory>> factories_;
    LONG objects_ = 0;
    LONG locks_ = 0;
};

}  // namespace ole
