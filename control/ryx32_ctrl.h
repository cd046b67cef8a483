// The OLE control that hosts one rich-text engine: it holds the engine's data and its member
// properties, hands its window's messages to the engine entry, answers persistence and automation,
// and fires the engine's events through its connection point.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "control/ctrl_prop_block.h"
#include "control/events.h"
#include "engine/engine_block.h"
#include "engine/prop_code.h"
#include "platform/ole/control_base.h"
#include "platform/win/types.h"

class CtrlDataSource;
class CtrlDropTarget;

class CRyx32Ctrl final : public ole::ControlBase {
  public:
    // One reference, owned by the maker: Release it, or delete it when nothing else took one.
    CRyx32Ctrl();
    ~CRyx32Ctrl() override;

    // The run-mode query: 1 design, 3 run with the user interface dead, else 2.
    int GetRunMode();
    // The site's ambient user mode; run mode without a site.
    bool UserMode();

    // The one routine through which every event goes: the arguments go to the container by
    // reference and come back as it left them. Answers true when the control was destroyed during
    // the event: the caller must not touch it again.
    bool FireEvent(DISPID dispid, std::initializer_list<EventArg> args);

    // Raises the OLE error that ends the current call.
    void ThrowError(std::int32_t scode, const char* description);

    EngineBlock& Block() { return block_; }
    CtrlPropBlock& Props() { return props_; }

    // The idle duties of the shared timer's tick (the registry calls it directly).
    win::LRESULT OnIdleTick(win::WPARAM wParam, win::LPARAM lParam);
    // The defaults of a new control's member properties.
    void ResetPropertyValues();

    // Raises the framework's get-not-supported error in design mode; true in run mode.
    bool RunTimeGuard();
    // One property request to the engine entry: a value of the type's width, a text the caller
    // then owns, or a set with its value.
    ole::LONG EngineGet(PropCode code, ole::VARTYPE vt, bool guarded);
    ole::BSTR EngineGetText(PropCode code, bool guarded);
    void EngineSet(PropCode code, win::LPARAM value);
    // The data-changed mark, kept by the container's extended control when it has one; the setter
    // is the engine's change notification.
    ole::LONG GetDataChanged();
    void SetExtenderDataChanged(ole::LONG value);

  protected:
    void PreCreateWindow(ole::ControlWindowStyle& style) override;
    win::LRESULT WindowProc(win::UINT message, win::WPARAM wParam, win::LPARAM lParam) override;
    void OnDraw(win::HDC dc, const win::RECT& bounds, const win::RECT& invalid) override;
    void DoPropExchange(ole::PropExchange& px) override;
    void OnResetState() override;
    bool PreTranslateMessage(win::MSG* msg) override;
    void OnBorderStyleChanged() override;
    std::vector<ole::CLSID> GetPropPageIDs() override;

  private:
    // Builds the dispatch map of the automation interface.
    void AddAutomation();
    void AddMemberProperties();
    void AddEngineProperties();
    void AddSpecialProperties();
    void AddMethods();
    void AddPictureProperty(DISPID id, const char* name, ole::PictureHolder& holder,
                            std::function<void()> announce);
    static void StoreMember(ole::VARTYPE vt, void* member, ole::LONG value);
    static ole::IPictureDisp* AsPicture(ole::IDispatch* picture);
    void SetDataChanged(ole::LONG value);
    ole::BSTR GetInternalBound();
    void PutInternalBound(const std::string& text);

    win::LRESULT Engine(win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
    win::LRESULT Framework(win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
    win::LRESULT OnCreate(win::WPARAM wParam, win::LPARAM lParam);
    void OnDestroy();
    void ArmDrag(win::LPARAM lParam);
    void OnMouseMove(win::WPARAM wParam, win::LPARAM lParam);
    void OnDropFiles(win::WPARAM drop);
    bool RouteKey(const win::MSG& msg);
    void ExchangeProperties(ole::PropExchange& px);
    // Loaded before the window existed, the stored values are put again once the window's creation
    // has set the engine's defaults: the values to put, taken before that creation.
    std::vector<ole::VARIANT> TakeStoredValues();
    // A loaded value through its setter (0: only stored in the member).
    void PutLoaded(DISPID setter, bool isShort, void* member, ole::VARIANT* value);
    void PutStoredValues(std::vector<ole::VARIANT>& values);

    EngineBlock block_{};
    CtrlPropBlock props_;
    int runModeCache_ = 1;
    CtrlDropTarget* dropTarget_ = nullptr;  // one reference, from WM_CREATE to WM_DESTROY
    CtrlDataSource* dataSource_ = nullptr;  // one reference
    bool loadedWithoutWindow_ = false;
};
