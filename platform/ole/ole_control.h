// The interfaces between an OLE control and the site that hosts it: the site gives the control its
// client site (and through its IDispatch the ambient properties), the control creates its window as
// a child of the site's window on DoVerb, is offered keys first, persists itself through a property
// bag and tells the site when a bound property changed.
#pragma once

#include "platform/ole/dispatch.h"
#include "platform/win/message_loop.h"

namespace ole {

using OLE_COLOR = DWORD;

// Ambient properties, asked of the client site's IDispatch.
constexpr DISPID DISPID_AMBIENT_BACKCOLOR = -701;
constexpr DISPID DISPID_AMBIENT_DISPLAYNAME = -702;
constexpr DISPID DISPID_AMBIENT_FONT = -703;
constexpr DISPID DISPID_AMBIENT_FORECOLOR = -704;
constexpr DISPID DISPID_AMBIENT_LOCALEID = -705;
constexpr DISPID DISPID_AMBIENT_USERMODE = -709;
constexpr DISPID DISPID_AMBIENT_UIDEAD = -710;

// Stock properties and events.
constexpr DISPID DISPID_BACKCOLOR = -501;
constexpr DISPID DISPID_BORDERSTYLE = -504;
constexpr DISPID DISPID_FORECOLOR = -513;
constexpr DISPID DISPID_FONT = -512;
constexpr DISPID DISPID_ENABLED = -514;
constexpr DISPID DISPID_HWND = -515;
constexpr DISPID DISPID_TEXT = -517;
constexpr DISPID DISPID_ABOUTBOX = -552;
constexpr DISPID DISPID_CLICK = -600;
constexpr DISPID DISPID_DBLCLICK = -601;
constexpr DISPID DISPID_KEYDOWN = -602;
constexpr DISPID DISPID_KEYPRESS = -603;
constexpr DISPID DISPID_KEYUP = -604;
constexpr DISPID DISPID_MOUSEDOWN = -605;
constexpr DISPID DISPID_MOUSEMOVE = -606;
constexpr DISPID DISPID_MOUSEUP = -607;

constexpr LONG OLEIVERB_SHOW = -1;
constexpr LONG OLEIVERB_INPLACEACTIVATE = -5;
constexpr DWORD OLECLOSE_NOSAVE = 1;
constexpr DWORD DVASPECT_CONTENT = 1;

inline constexpr IID IID_IOleClientSite{
    0x00000118, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IOleObject{
    0x00000112, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IOleInPlaceObject{
    0x00000113, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IOleInPlaceActiveObject{
    0x00000117, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IOleControl{
    0xB196B288, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IOleInPlaceSite{
    0x00000119, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IOleControlSite{
    0xB196B289, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IPropertyBag{
    0x55272A00, 0x42CB, 0x11CE, {0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};
inline constexpr IID IID_IPersistPropertyBag{
    0x37D84F60, 0x42CB, 0x11CE, {0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};
inline constexpr IID IID_IPropertyNotifySink{
    0x9BFBBC02, 0xEFF1, 0x101A, {0x84, 0xED, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};

class IOleClientSite : public IUnknown {
  public:
    // The window that the control's window is a child of.
    virtual HRESULT GetWindow(win::HWND* window) = 0;
    // The control asks to be saved (its modified flag was set and the container may care).
    virtual HRESULT SaveObject() = 0;

  protected:
    ~IOleClientSite() = default;
};

class IOleControlSite : public IUnknown {
  public:
    // The container's extended control object, a new reference; E_NOTIMPL when it has none.
    virtual HRESULT GetExtendedControl(IDispatch** control) = 0;
    // A key the control did not want, for the container's shortcuts: S_OK when it took it.
    virtual HRESULT TranslateAccelerator(win::MSG* msg, DWORD modifiers) = 0;

  protected:
    ~IOleControlSite() = default;
};

class IOleObject : public IUnknown {
  public:
    // The site is held until Close or another SetClientSite; null lets it go.
    virtual HRESULT SetClientSite(IOleClientSite* site) = 0;
    virtual HRESULT GetClientSite(IOleClientSite** site) = 0;
    // OLEIVERB_INPLACEACTIVATE and OLEIVERB_SHOW create the control's window as a child of parent
    // in bounds (shown); a window that exists is only moved there.
    virtual HRESULT DoVerb(LONG verb, win::MSG* msg, IOleClientSite* site, LONG index, win::HWND parent,
                           const win::RECT* bounds) = 0;
    // Destroys the control's window, drops its connections and lets the client site go.
    virtual HRESULT Close(DWORD saveOption) = 0;
    virtual HRESULT GetUserClassID(CLSID* clsid) = 0;
    virtual HRESULT GetMiscStatus(DWORD aspect, DWORD* status) = 0;

  protected:
    ~IOleObject() = default;
};

class IOleInPlaceObject : public IUnknown {
  public:
    virtual HRESULT GetWindow(win::HWND* window) = 0;
    virtual HRESULT InPlaceDeactivate() = 0;
    // Leaves the UI-active state; the control stays active in place (its window stays).
    virtual HRESULT UIDeactivate() = 0;
    virtual HRESULT SetObjectRects(const win::RECT* position, const win::RECT* clip) = 0;

  protected:
    ~IOleInPlaceObject() = default;
};

// The site's side of in-place activation: a control that takes the focus becomes its container's
// UI-active object, whose keys the container offers it first; the container deactivates the one
// that was UI-active before.
class IOleInPlaceSite : public IUnknown {
  public:
    virtual HRESULT OnUIActivate() = 0;
    virtual HRESULT OnUIDeactivate() = 0;

  protected:
    ~IOleInPlaceSite() = default;
};

class IOleInPlaceActiveObject : public IUnknown {
  public:
    virtual HRESULT GetWindow(win::HWND* window) = 0;
    // A key message offered to the control before the container translates it: S_OK when the
    // control took it (it must then not be translated or dispatched), S_FALSE otherwise.
    virtual HRESULT TranslateAccelerator(win::MSG* msg) = 0;

  protected:
    ~IOleInPlaceActiveObject() = default;
};

class IOleControl : public IUnknown {
  public:
    virtual HRESULT OnAmbientPropertyChange(DISPID dispid) = 0;
    // While frozen (a count above zero) the control fires no events.
    virtual HRESULT FreezeEvents(BOOL freeze) = 0;

  protected:
    ~IOleControl() = default;
};

inline constexpr IID IID_IProvideClassInfo2{
    0xA6BC3AC0, 0xDBAA, 0x11CE, {0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};
constexpr DWORD GUIDKIND_DEFAULT_SOURCE_DISP_IID = 1;

class IProvideClassInfo2 : public IUnknown {
  public:
    // GUIDKIND_DEFAULT_SOURCE_DISP_IID: the interface of the object's events.
    virtual HRESULT GetGUID(DWORD kind, GUID* guid) = 0;

  protected:
    ~IProvideClassInfo2() = default;
};

inline constexpr IID IID_ISpecifyPropertyPages{
    0xB196B28B, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IPropertyPage{
    0xB196B28D, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};

// A counted array of class ids; pElems is task memory that the receiver frees with CoTaskMemFree.
struct CAUUID {
    ULONG cElems;
    GUID* pElems;
};

class ISpecifyPropertyPages : public IUnknown {
  public:
    // The class ids of the object's property pages.
    virtual HRESULT GetPages(CAUUID* pages) = 0;

  protected:
    ~ISpecifyPropertyPages() = default;
};

// pszTitle is task memory, freed by the receiver with CoTaskMemFree.
struct PROPPAGEINFO {
    LPOLESTR pszTitle;
    win::SIZE size;
};

// A page that edits the properties of some objects, shown inside a property frame.
class IPropertyPage : public IUnknown {
  public:
    // The page keeps a reference on each object until it gets others (a count of 0 lets them go).
    virtual HRESULT SetObjects(ULONG count, IUnknown** objects) = 0;
    // Shows the page in bounds inside parent, filled from the first object's properties.
    virtual HRESULT Activate(win::HWND parent, const win::RECT* bounds, BOOL modal) = 0;
    virtual HRESULT Deactivate() = 0;
    virtual HRESULT GetPageInfo(PROPPAGEINFO* info) = 0;
    // S_OK when the page holds changes not yet applied, else S_FALSE.
    virtual HRESULT IsPageDirty() = 0;
    // Puts the page's values into the properties of every object.
    virtual HRESULT Apply() = 0;

  protected:
    ~IPropertyPage() = default;
};

// The modal property frame: one tab for each page that can be made (pages whose class is not
// registered are left out), with OK, Cancel and Apply. OK and Apply apply every page to all the
// objects. E_INVALIDARG without objects or pages, E_FAIL when no page could be made. A design-time
// container shows a control's pages this way; the programs host controls in run mode only, so it
// is the tests' way in to the control's property page.
HRESULT OleCreatePropertyFrame(win::HWND owner, UINT x, UINT y, LPCOLESTR caption, ULONG objectCount,
                               IUnknown** objects, ULONG pageCount, const CLSID* pages, LCID lcid,
                               DWORD reserved, void* reserved2);

class IErrorLog;

class IPropertyBag : public IUnknown {
  public:
    // *value comes in with the type wanted (VT_EMPTY: any) and goes out holding the value, owned by
    // the caller. E_INVALIDARG when the bag holds no such property; a value that does not convert
    // to the type wanted answers the conversion's error.
    virtual HRESULT Read(LPCOLESTR name, VARIANT* value, IErrorLog* log) = 0;
    // The bag keeps a copy.
    virtual HRESULT Write(LPCOLESTR name, VARIANT* value) = 0;

  protected:
    ~IPropertyBag() = default;
};

class IPersistPropertyBag : public IUnknown {
  public:
    virtual HRESULT GetClassID(CLSID* clsid) = 0;
    // A new object without stored data: every property takes its default.
    virtual HRESULT InitNew() = 0;
    virtual HRESULT Load(IPropertyBag* bag, IErrorLog* log) = 0;
    virtual HRESULT Save(IPropertyBag* bag, BOOL clearDirty, BOOL saveAllProperties) = 0;

  protected:
    ~IPersistPropertyBag() = default;
};

class IPropertyNotifySink : public IUnknown {
  public:
    virtual HRESULT OnChanged(DISPID dispid) = 0;
    virtual HRESULT OnRequestEdit(DISPID dispid) = 0;

  protected:
    ~IPropertyNotifySink() = default;
};

}  // namespace ole
