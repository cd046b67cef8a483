// The control object that hosts one rich-text engine: it holds the engine's data, owns the window the
// engine works in, hands the window's messages to the engine entry and fires the engine's events.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "control/events.h"
#include "engine/engine_block.h"
#include "platform/win/types.h"

class CtrlDataSource;
class CtrlDropTarget;

class CRyx32Ctrl {
  public:
    // An OLE error raised by the engine during a call, for the container.
    struct RaisedError {
        std::int32_t scode;
        std::string description;
    };

    CRyx32Ctrl();
    ~CRyx32Ctrl();
    CRyx32Ctrl(const CRyx32Ctrl&) = delete;
    CRyx32Ctrl& operator=(const CRyx32Ctrl&) = delete;

    // Creates the control's window with the styles the engine needs, as a child of the parent when
    // one is given. None when creation failed.
    win::HWND CreateControlWindow(win::HWND parent, const win::RECT& bounds);
    win::HWND GetHwnd() const { return window_; }
    // The window's drop target while the window exists, else none.
    CtrlDropTarget* DropTarget() const { return dropTarget_; }
    // What a drag of the selection offers; lives as long as the control.
    CtrlDataSource* DataSource() const { return dataSource_; }

    // The run-mode query: 1 design, 3 run with the user interface dead, else 2.
    int GetRunMode();
    // The container's ambient properties behind the run mode.
    void SetAmbientUserMode(bool userMode) { ambientUserMode_ = userMode; }
    void SetAmbientUIDead(bool uiDead) { ambientUIDead_ = uiDead; }

    // The one routine through which every event goes. Answers true when the control was destroyed
    // during the event: the caller must not touch it again.
    bool FireEvent(DISPID dispid, std::initializer_list<EventArg> args);
    // The container's event sink, not owned; none fires into nothing.
    void SetEventSink(RyxEventSink* sink) { sink_ = sink; }

    // Records the OLE error that ends the current call; the container takes it.
    void ThrowError(std::int32_t scode, const char* description);
    std::optional<RaisedError> TakeError();

    EngineBlock& Block() { return block_; }

    // Member properties the engine reads.
    std::int16_t SelFType = 4;
    std::int32_t F2ON = 1;
    std::int32_t F3ON = 1;
    std::int32_t TabEnabled = 1;
    std::int16_t MousePointer = 0;
    win::COLORREF BackColor = 0x00FFFFFF;
    std::int32_t DataChanged = 0;

  private:
    static win::LRESULT WindowProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                                   win::LPARAM lParam);
    win::LRESULT OnMessage(win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
    win::LRESULT Engine(win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
    void OnDraw();
    void OnDestroy();

    EngineBlock block_{};
    win::HWND window_ = nullptr;
    int runModeCache_ = 1;
    bool ambientUserMode_ = true;
    bool ambientUIDead_ = false;
    RyxEventSink* sink_ = nullptr;          // not owned
    CtrlDropTarget* dropTarget_ = nullptr;  // one reference, from WM_CREATE to WM_DESTROY
    CtrlDataSource* dataSource_;            // one reference
    std::optional<RaisedError> raised_;
};
