// The module object: what the Ryx32 library sets up once when it is loaded and takes down when it is
// unloaded, for every control it will host.
#include "control/ctrl_registry.h"
#include "engine/font_record.h"
#include "engine/module_instance.h"
#include "engine/null_pen.h"
#include "engine/units.h"
#include "platform/win/gdi.h"
#include "render/clipboard.h"

namespace {

class CRyx32App {
  public:
    CRyx32App() { InitInstance(); }
    ~CRyx32App() { ExitInstance(); }
    CRyx32App(const CRyx32App&) = delete;
    CRyx32App& operator=(const CRyx32App&) = delete;

  private:
    static void InitInstance() {
        RyxInstance();
        CreateModuleNullPen();
        RtfClipboardFormat();
        // A memory DC reports the screen's resolution without needing a window system yet.
        win::HDC screen = win::CreateCompatibleDC(nullptr);
        InitScreenUnits(win::GetDeviceCaps(screen, win::LOGPIXELSX),
                        win::GetDeviceCaps(screen, win::LOGPIXELSY));
        win::DeleteDC(screen);
        FontPointsPerPixel();
        CtrlRegistryInit();
    }
    static void ExitInstance() {
        CtrlRegistryDone();
        DeleteModuleNullPen();
    }
};

// Made when the library is loaded, destroyed when it is unloaded.
const CRyx32App theApp;

}  // namespace
