// The OLE control framework: the base of a control object. It answers the interfaces a site uses
// (dispatch, in-place window, keys, persistence through a property bag, connection points for
// events and bound-property notes), owns the control's window, keeps the stock properties and asks
// the site for the ambient ones. A control derives from it, fills its dispatch map and overrides
// the handlers it needs.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ole/class_factory.h"
#include "platform/ole/connection_point.h"
#include "platform/ole/dispatch_map.h"
#include "platform/ole/font_object.h"
#include "platform/ole/ole_control.h"
#include "platform/ole/prop_exchange.h"
#include "platform/ole/type_library.h"

namespace ole {

// What the framework must know of a control class.
struct ControlClassInfo {
    CLSID clsid;
    IID dispatchIid;
    IID eventIid;
    DWORD miscStatus = 0;
    ServerModule* module = nullptr;      // counts the live objects; may be null
    TypeLibrary* typeLibrary = nullptr;  // describes dispatchIid; may be null
};

// The window the framework creates for the control; PreCreateWindow may change it.
struct ControlWindowStyle {
    DWORD style;
    DWORD exStyle;
    UINT classStyle;
};

// The standard texts of the framework's errors.
inline constexpr char kGetNotSupportedText[] = "Property is write-only";
inline constexpr char kSetNotSupportedText[] = "Property is read-only";

class ControlBase : public IDispatch,
                    public IOleObject,
                    public IOleInPlaceObject,
                    public IOleInPlaceActiveObject,
                    public IOleControl,
                    public IPersistPropertyBag,
                    public IConnectionPointContainer,
                    public IProvideClassInfo2,
                    public ISpecifyPropertyPages {
  public:
    ControlBase(const ControlBase&) = delete;
    ControlBase& operator=(const ControlBase&) = delete;

    // IUnknown. The object starts with one reference, owned by its maker.
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override;
    // Whether the pointer is one of the interfaces QueryInterface hands out. Decided from addresses
    // alone, so the pointer may be anything, freed or foreign: it is never read.
    bool IsOwnInterface(const void* pointer) const;

    // IDispatch. Errors raised by ThrowError in a handler reach the caller as DISP_E_EXCEPTION with
    // the error's SCODE and text in the EXCEPINFO; the handler's result is then dropped.
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excepInfo, UINT* argErr) override;

    // IOleObject.
    HRESULT SetClientSite(IOleClientSite* site) override;
    HRESULT GetClientSite(IOleClientSite** site) override;
    HRESULT DoVerb(LONG verb, win::MSG* msg, IOleClientSite* site, LONG index, win::HWND parent,
                   const win::RECT* bounds) override;
    HRESULT Close(DWORD saveOption) override;
    HRESULT GetUserClassID(CLSID* clsid) override;
    HRESULT GetMiscStatus(DWORD aspect, DWORD* status) override;

    // IOleInPlaceObject and IOleInPlaceActiveObject.
    HRESULT GetWindow(win::HWND* window) override;
    HRESULT InPlaceDeactivate() override;
    HRESULT UIDeactivate() override;
    HRESULT SetObjectRects(const win::RECT* position, const win::RECT* clip) override;
    HRESULT TranslateAccelerator(win::MSG* msg) override;

    // IOleControl.
    HRESULT OnAmbientPropertyChange(DISPID dispid) override;
    HRESULT FreezeEvents(BOOL freeze) override;

    // IPersistPropertyBag. A load or reset runs DoPropExchange; an error that a setter raised
    // during it ends the exchange and is answered as its SCODE.
    HRESULT GetClassID(CLSID* clsid) override;
    HRESULT InitNew() override;
    HRESULT Load(IPropertyBag* bag, IErrorLog* log) override;
    HRESULT Save(IPropertyBag* bag, BOOL clearDirty, BOOL saveAllProperties) override;

    // IConnectionPointContainer: the event interface and IPropertyNotifySink.
    HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
    HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

    // IProvideClassInfo2: tells a site which interface the events come through.
    HRESULT GetGUID(DWORD kind, GUID* guid) override;

    // ISpecifyPropertyPages: the pages of GetPropPageIDs.
    HRESULT GetPages(CAUUID* pages) override;

    win::HWND GetHwnd() const { return window_; }
    // A host that places the control on a form gives it a client site; a C host may give none.
    bool HasClientSite() const { return site_ != nullptr; }
    // In-place activation: the window is created when it is missing, and with uiActivate the
    // control becomes the site's UI-active object (the focus handler asks for this).
    HRESULT OnActivateInPlace(bool uiActivate);

    // Ambient properties of the site, with the framework's answers when the site gives none.
    bool GetAmbientProperty(DISPID dispid, VARTYPE vt, VARIANT* value);
    bool AmbientUserMode();  // true (run mode) without a site
    bool AmbientUIDead();
    std::string AmbientDisplayName();
    OLE_COLOR AmbientBackColor();
    OLE_COLOR AmbientForeColor();

    // Stock properties. A colour with the high bit set is a system colour index.
    OLE_COLOR GetBackColor() const { return backColor_; }
    void SetBackColor(OLE_COLOR color);
    void SetEnabled(bool enabled);
    SHORT GetBorderStyle() const { return borderStyle_; }
    void SetBorderStyle(SHORT style);
    static win::COLORREF TranslateColor(OLE_COLOR color);
    // Selects a new font made from the stock font into dc and answers the one it replaced; the
    // caller selects that back and deletes what SelectStockFont made (see ReleaseStockFont).
    win::HGDIOBJ SelectStockFont(win::HDC dc);
    void ReleaseStockFont(win::HDC dc, win::HGDIOBJ previous);

    // Fires an event into every connected sink (see event_firing.h for the type string and the
    // arguments). Answers false when events are frozen or no connected sink hears the event.
    bool FireEvent(DISPID dispid, const char* paramTypes, ...);
    // Whether the event fired now would reach a sink that hears it; firing code skips building its
    // arguments when not.
    bool EventHeard(DISPID dispid) const { return frozen_ == 0 && eventPoint_.Hears(dispid); }
    // Tells the sinks of IPropertyNotifySink that a bound property changed.
    void BoundPropertyChanged(DISPID dispid);

    // Raises an OLE error for the call in progress: the dispatch or persistence call that is running
    // answers it; the first error raised in a call wins. The caller returns at once.
    void ThrowError(SCODE scode, std::string_view description);
    bool ErrorPending() const { return pending_.has_value(); }
    // Forgets the raised error, for a control that ends an exchange quietly.
    void ClearError() { pending_.reset(); }
    void GetNotSupported() { ThrowError(CTL_E_GETNOTSUPPORTED, kGetNotSupportedText); }

    void SetModifiedFlag(bool modified = true);
    // Repaints the part of the control (all of it without a rectangle).
    void InvalidateControl(const win::RECT* rect = nullptr);
    // The container's extended control object, a new reference, or null.
    IDispatch* GetExtendedControl();

  protected:
    explicit ControlBase(const ControlClassInfo& info);
    virtual ~ControlBase();

    DispatchMap& Dispatch() { return dispatch_; }
    // Adds the stock entries to the dispatch map.
    void AddStockBackColor();
    void AddStockEnabled();

    // The window's style before it is created.
    virtual void PreCreateWindow(ControlWindowStyle& style) { (void)style; }
    // Every message of the control's window. This one is the framework's handling: painting through
    // OnDraw, the stock events of mouse and keys, then the default window procedure.
    virtual win::LRESULT WindowProc(win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
    // Paints the control into dc within bounds; the default fills it with the back colour.
    virtual void OnDraw(win::HDC dc, const win::RECT& bounds, const win::RECT& invalid);
    // Saves or loads the properties; the default exchanges the version and the stock properties.
    virtual void DoPropExchange(PropExchange& px);
    // A new control without stored data: the default loads from nothing, so every property keeps
    // or takes its default.
    virtual void OnResetState();
    // A key message for the control's window before the container sees it; true when taken.
    virtual bool PreTranslateMessage(win::MSG* msg);
    virtual void OnBackColorChanged() { InvalidateControl(); }
    virtual void OnEnabledChanged() {}
    virtual void OnBorderStyleChanged() { InvalidateControl(); }
    virtual void OnAmbientChanged(DISPID dispid) { (void)dispid; }
    // The class ids of the control's property pages.
    virtual std::vector<CLSID> GetPropPageIDs() { return {}; }

    // The framework's exchanges for DoPropExchange: the version as one long "_Version", the extent
    // as "_ExtentX" and "_ExtentY", and the stock properties that the map holds.
    void ExchangeVersion(PropExchange& px, DWORD version);
    void ExchangeExtent(PropExchange& px);
    void ExchangeStockProps(PropExchange& px);

  private:
    void SetUIActive(bool active);
    static win::LRESULT WindowProcedure(win::HWND window, win::UINT message, win::WPARAM wParam,
                                        win::LPARAM lParam);
    bool CreateControlWindow(win::HWND parent, const win::RECT& bounds);
    void DestroyControlWindow();
    void FireStockEvent(win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
    void PaintWindow();
    // Runs one call from the site: an error raised in it is answered as its SCODE (with the text in
    // *excepInfo when given), and errors of a call around it are kept.
    HRESULT RunCall(const std::function<HRESULT()>& call, EXCEPINFO* excepInfo);
    void ReleaseSite();

    struct RaisedError {
        SCODE scode;
        std::string description;
    };

    ULONG refs_ = 1;
    ControlClassInfo info_;
    DispatchMap dispatch_;
    ConnectionPoint eventPoint_;
    ConnectionPoint notifyPoint_;
    IOleClientSite* site_ = nullptr;  // one reference held
    win::HWND window_ = nullptr;
    win::RECT bounds_{0, 0, 100, 50};
    bool modified_ = false;
    bool uiActive_ = false;
    LONG frozen_ = 0;
    std::optional<RaisedError> pending_;
    int callDepth_ = 0;
    PropExchange* exchanging_ = nullptr;  // the load or reset in progress
    OLE_COLOR backColor_ = 0x80000005;    // the system's window colour
    OLE_COLOR foreColor_ = 0x80000008;    // the system's window text colour
    bool enabled_ = true;
    SHORT borderStyle_ = 0;
    FontDesc font_;  // the stock font: no control here offers a Font property, so it keeps the default
};

}  // namespace ole
