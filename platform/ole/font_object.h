// A font as automation passes it: the container's ambient font. Its properties have the standard font
// numbers; the size is in whole points.
#pragma once

#include <string>

#include "platform/ole/dispatch_map.h"
#include "platform/ole/simple_object.h"
#include "platform/ole/untyped_dispatch.h"
#include "platform/win/gdi.h"

namespace ole {

constexpr DISPID DISPID_FONT_NAME = 0;
constexpr DISPID DISPID_FONT_SIZE = 2;
constexpr DISPID DISPID_FONT_BOLD = 3;
constexpr DISPID DISPID_FONT_ITALIC = 4;
constexpr DISPID DISPID_FONT_UNDER = 5;
constexpr DISPID DISPID_FONT_STRIKE = 6;
constexpr DISPID DISPID_FONT_WEIGHT = 7;
constexpr DISPID DISPID_FONT_CHARSET = 8;

struct FontDesc {
    std::string name = "MS Sans Serif";
    LONG points = 8;
    SHORT weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    SHORT charset = 0;

    friend bool operator==(const FontDesc&, const FontDesc&) = default;
};

// The LOGFONT of a font at a resolution in pixels per inch.
win::LOGFONT LogFontOf(const FontDesc& font, int pixelsPerInch);

class FontObject final : public SimpleObject<UntypedDispatch, IID_IDispatch> {
  public:
    // One reference, owned by the caller.
    explicit FontObject(const FontDesc& desc);

    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excepInfo, UINT* argErr) override;

  private:
    ~FontObject() override = default;
    void AddFlag(DISPID id, const char* name, bool FontDesc::*flag);

    FontDesc desc_;
    DispatchMap map_;
};

}  // namespace ole
