// A property bag held in memory: named values, in the order they were first written, as a control
// saves its properties into it and loads them back.
#pragma once

#include <string>
#include <vector>

#include "platform/ole/ole_control.h"

namespace ole {

class PropertyBag final : public IPropertyBag {
  public:
    // Starts with one reference, owned by the caller.
    PropertyBag() = default;
    PropertyBag(const PropertyBag&) = delete;
    PropertyBag& operator=(const PropertyBag&) = delete;

    // The names held, as written; names compare without regard to case.
    std::vector<std::u16string> Names() const;
    // The value held under a name, or null; valid until the next Write.
    const VARIANT* Find(std::u16string_view name) const;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override;
    HRESULT Read(LPCOLESTR name, VARIANT* value, IErrorLog* log) override;
    HRESULT Write(LPCOLESTR name, VARIANT* value) override;

  private:
    struct Entry {
        std::u16string name;
        VARIANT value;
    };
    ~PropertyBag() override;

    ULONG refs_ = 1;
    std::vector<Entry> entries_;
};

}  // namespace ole
