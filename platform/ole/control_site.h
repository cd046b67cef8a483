// The widget a program places on a form to host an OLE control by class id or ProgID. It creates the
// control as a child window of itself, answers its ambient properties, initialises or loads its
// properties through a property bag, gets, puts and calls by dispatch number with the OLE error
// handed back, passes the control's events to handlers that may change by-reference arguments and
// call back into the control, offers keys to the control before the form's shortcuts, and destroys
// the control's window before it lets the control go. Qt-side header.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ole/connection_point.h"
#include "platform/ole/ole_control.h"

namespace ole {

// The arguments of one event as a handler sees them, first to last.
class EventArgs {
  public:
    explicit EventArgs(DISPPARAMS* params) : params_(params) {}

    UINT Count() const { return params_ ? params_->cArgs : 0; }
    // The argument itself (a by-reference one still points at the control's variable).
    VARIANT& At(UINT position);
    // An integer kind (short, long, boolean), by value or by reference; 0 for anything else.
    LONG Long(UINT position);
    // A by-reference integer kind takes a new value; false for any other argument.
    bool SetLong(UINT position, LONG value);
    // A string argument as 8-bit Windows-1252 text.
    std::string Text(UINT position);
    // A by-reference string takes a new text (the old string is freed); false for any other.
    bool SetText(UINT position, std::string_view text);

  private:
    DISPPARAMS* params_;  // the control's
};

// An OLE error as the control raised it: its SCODE and text.
struct OleError {
    SCODE scode = S_OK;
    std::string description;
};

class ControlSite : public QWidget {
  public:
    using EventHandler = std::function<void(EventArgs& args)>;

    explicit ControlSite(QWidget* parent = nullptr);
    ~ControlSite() override;
    ControlSite(const ControlSite&) = delete;
    ControlSite& operator=(const ControlSite&) = delete;

    // A class id in braces or a ProgID. With stored properties the control loads them; without, it
    // starts as a new control. A control that exists is destroyed first. Handlers set before
    // creation see the events fired while the control is made.
    HRESULT CreateControl(std::string_view classIdOrProgId, IPropertyBag* stored = nullptr);
    HRESULT CreateControl(REFCLSID clsid, IPropertyBag* stored = nullptr);
    // Closes the control (its window first) and releases it.
    void DestroyControl();
    // The control's dispatch interface, borrowed; null without a control.
    IDispatch* Control() const { return dispatch_; }
    win::HWND ControlWindow() const;
    // Whether the control is the UI-active one: it took the focus last, and no other since. The
    // programs never ask; it is the tests' way to see which control the focus activated.
    bool IsUIActive() const { return uiActive_; }

    // Ambient properties. Run mode by default; the display name is the widget's object name; the
    // colours and the font are the widget's own. The programs host their controls in run mode under
    // their own names: the setters are the tests' way in to design mode, a dead user interface and
    // another display name, each announced to the control as a container announces a change.
    void SetUserMode(bool userMode);
    bool UserMode() const { return userMode_; }
    void SetUIDead(bool uiDead);
    void SetDisplayName(const std::string& name);

    // Saves the control's properties into bag, as a container saves a form. The programs keep no
    // form files: this is the tests' way to drive the control's persistence.
    HRESULT SaveProperties(IPropertyBag* bag, bool clearDirty = true);

    // Calls by dispatch number. Arguments are first to last and stay the caller's. On failure the
    // answer is the HRESULT (DISP_E_EXCEPTION when the control raised an error) and *error, when
    // given, holds the error's SCODE and text.
    HRESULT GetProperty(DISPID id, VARIANT* result, OleError* error = nullptr,
                        std::vector<VARIANT> index = {});
    HRESULT PutProperty(DISPID id, const VARIANT& value, OleError* error = nullptr,
                        std::vector<VARIANT> index = {});
    HRESULT CallMethod(DISPID id, std::vector<VARIANT> args, VARIANT* result, OleError* error = nullptr);
    // Short forms for the common kinds; text is 8-bit Windows-1252.
    HRESULT GetLong(DISPID id, LONG* value, OleError* error = nullptr);
    HRESULT PutLong(DISPID id, VARTYPE vt, LONG value, OleError* error = nullptr);
    HRESULT PutText(DISPID id, std::string_view text, OleError* error = nullptr);
    // The dispatch number of a member name, DISPID_UNKNOWN when the control has none.
    DISPID IdOfName(std::string_view name) const;

    // One handler per event number; an empty one removes it.
    void SetEventHandler(DISPID id, EventHandler handler);

    // The form's enabled action with this shortcut, or nullptr.
    QAction* FormShortcut(const QKeySequence& keys) const;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class SiteObject;
    class EventSink;
    friend class SiteObject;
    friend class EventSink;

    static win::BOOL PreviewKey(win::MSG* msg, void* context);
    HRESULT Call(DISPID id, WORD flags, std::vector<VARIANT>& args, bool put, VARIANT* result,
                 OleError* error);
    void Connect();
    void Disconnect();
    void Ambient(DISPID id);
    QAction* FormShortcut(int virtualKey) const;
    void DispatchEvent(DISPID id, DISPPARAMS* params);
    void UIActivated();
    void UIDeactivated();

    SiteObject* site_;             // one reference held
    EventSink* sink_;              // one reference held
    IUnknown* control_ = nullptr;  // one reference held on each of these
    IDispatch* dispatch_ = nullptr;
    IOleObject* oleObject_ = nullptr;
    IOleInPlaceActiveObject* activeObject_ = nullptr;
    IConnectionPoint* eventPoint_ = nullptr;
    IConnectionPoint* notifyPoint_ = nullptr;
    DWORD eventCookie_ = 0;
    DWORD notifyCookie_ = 0;
    QPointer<QWidget> watched_;  // the control's window widget, filtered for shortcut overrides
    bool userMode_ = true;
    bool uiDead_ = false;
    bool uiActive_ = false;
    std::string displayName_;
    std::map<DISPID, EventHandler> handlers_;
};

}  // namespace ole
