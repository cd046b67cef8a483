// A property bag held in memory: named values, in the order they were first written, as a control
// saves its properties into it and loads them back.
#pragma once

#include <string>
#include <vector>

#include "platform/ole/ole_control.h"
#include "platform/ole/simple_object.h"

namespace ole {

class PropertyBag final : public SimpleObject<IPropertyBag, IID_IPropertyBag> {
  public:
    // Starts with one reference, owned by the caller.
    PropertyBag() = default;

    // The names held, as written; names compare without regard to case.
    std::vector<std::u16string> Names() const;
    // The value held under a name, or null; valid until the next Write.
    const VARIANT* Find(std::u16string_view name) const;

    HRESULT Read(LPCOLESTR name, VARIANT* value, IErrorLog* log) override;
    HRESULT Write(LPCOLESTR name, VARIANT* value) override;

  private:
    struct Entry {
        std::u16string name;
        VARIANT value;
    };
    ~PropertyBag() override;

    std::vector<Entry> entries_;
};

}  // namespace ole
