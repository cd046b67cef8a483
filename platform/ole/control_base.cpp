/*
 * Implements the shared base of an embeddable control, in which one object answers the dispatch,
 * embedding, in-place, control, persistence, connection-point, class-info and property-page
 * interfaces over one reference count. After SetClientSite, DoVerb or OnActivateInPlace creates a
 * window. Its procedure routes messages to WindowProc, which turns keyboard and mouse input into
 * stock events fired through the event connection point. Site calls that run control code go
 * through RunCall, which keeps the control alive and turns an error raised with ThrowError into
 * that call's exception. Properties move through DoPropExchange for InitNew, Load and Save, and
 * Close drops UI state, window, connections and site in that order.
 */
#include "platform/ole/control_base.h"

#include <algorithm>
#include <set>

#include "platform/ole/bstr.h"
#include "platform/ole/event_firing.h"
#include "platform/ole/host_calls.h"
#include "platform/ole/task_memory.h"
#include "platform/win/codepage.h"
#include "platform/win/gdi.h"
#include "platform/win/user.h"

namespace ole {
namespace {

// When this bit is set in an OLE_COLOR, TranslateColor passes the low byte to GetSysColor instead
// of reading RGB.
constexpr DWORD kSystemColorFlag = 0x80000000;
constexpr DWORD kVersionUnset = 0;
// The density LogFontOf is given when the stock font is built.
constexpr int kScreenPixelsPerInch = 96;

// A window class per class style, registered on first use.
std::string WindowClassFor(UINT classStyle, win::WNDPROC proc) {
    // The set lives for the process, so each class style is registered once, on its first window.
    // A classStyle of 8 gives the name "OleControl8".
    static std::set<UINT> registered;
    const std::string name = "OleControl" + std::to_string(classStyle);
    if (registered.insert(classStyle).second) {
        win::WNDCLASS wndClass{};
        wndClass.style = classStyle;
        wndClass.lpfnWndProc = proc;
        wndClass.lpszClassName = name.c_str();
        win::RegisterClass(&wndClass);
    }
    return name;
}

// The Shift, Ctrl and Alt keys as the stock events report them: 1, 2 and 4.
SHORT ShiftState() {
    // GetKeyState is negative while the key is held. Shift with Alt gives 1|4 = 5.
    SHORT state = 0;
    if (win::GetKeyState(win::VK_SHIFT) < 0) state |= 1;
    if (win::GetKeyState(win::VK_CONTROL) < 0) state |= 2;
    if (win::GetKeyState(win::VK_MENU) < 0) state |= 4;
    return state;
}

// Button messages name the one button that changed. Other messages, such as mouse moves, report
// every held button from the MK flags: MK_LBUTTON and MK_MBUTTON held give 5.
SHORT ButtonOf(win::UINT message, win::WPARAM keys) {
    switch (message) {
        case win::WM_LBUTTONDOWN:
        case win::WM_LBUTTONUP:
            return 1;
        case win::WM_RBUTTONDOWN:
        case win::WM_RBUTTONUP:
            return 2;
        case win::WM_MBUTTONDOWN:
        case win::WM_MBUTTONUP:
            return 4;
        default:
            return static_cast<SHORT>(((keys & win::MK_LBUTTON) ? 1 : 0) |
                                      ((keys & win::MK_RBUTTON) ? 2 : 0) |
                                      ((keys & win::MK_MBUTTON) ? 4 : 0));
    }
}

}  // namespace

// The points get the control as owner, so their AddRef and Release count on the control, and a
// held point keeps it alive.
ControlBase::ControlBase(const ControlClassInfo& info)
    : info_(info),
      eventPoint_(static_cast<IDispatch*>(this), info.eventIid),
      notifyPoint_(static_cast<IDispatch*>(this), IID_IPropertyNotifySink) {
    // Paired with ObjectDestroyed in the destructor.
    if (info_.module) info_.module->ObjectCreated();
}

ControlBase::~ControlBase() {
    // The connections go before the site is released.
    eventPoint_.UnadviseAll();
    notifyPoint_.UnadviseAll();
    ReleaseSite();
    if (info_.module) info_.module->ObjectDestroyed();
}

// Every answer shares refs_ through AddRef. The class's own dispatch IID is answered with the
// IDispatch pointer.
HRESULT ControlBase::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == info_.dispatchIid)
        *object = static_cast<IDispatch*>(this);
    else if (iid == IID_IOleObject)
        *object = static_cast<IOleObject*>(this);
    else if (iid == IID_IOleInPlaceObject)
        *object = static_cast<IOleInPlaceObject*>(this);
    else if (iid == IID_IOleInPlaceActiveObject)
        *object = static_cast<IOleInPlaceActiveObject*>(this);
    else if (iid == IID_IOleControl)
        *object = static_cast<IOleControl*>(this);
    else if (iid == IID_IPersistPropertyBag)
        *object = static_cast<IPersistPropertyBag*>(this);
    else if (iid == IID_IConnectionPointContainer)
        *object = static_cast<IConnectionPointContainer*>(this);
    else if (iid == IID_IProvideClassInfo2)
        *object = static_cast<IProvideClassInfo2*>(this);
    else if (iid == IID_ISpecifyPropertyPages)
        *object = static_cast<ISpecifyPropertyPages*>(this);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

// Compares the pointer with the address of each interface base of this object. The result is true
// only for the nine pointers that QueryInterface can hand out.
bool ControlBase::IsOwnInterface(const void* pointer) const {
    const void* const own[] = {static_cast<const IDispatch*>(this),
                               static_cast<const IOleObject*>(this),
                               static_cast<const IOleInPlaceObject*>(this),
                               static_cast<const IOleInPlaceActiveObject*>(this),
                               static_cast<const IOleControl*>(this),
                               static_cast<const IPersistPropertyBag*>(this),
                               static_cast<const IConnectionPointContainer*>(this),
                               static_cast<const IProvideClassInfo2*>(this),
                               static_cast<const ISpecifyPropertyPages*>(this)};
    return std::find(std::begin(own), std::end(own), pointer) != std::end(own);
}

ULONG ControlBase::Release() {
    // When the count reaches zero, the object is deleted in this call and must not be touched
    // afterwards.
    const ULONG left = --refs_;
    if (left == 0) {
        // The window goes while the control is still whole, so its own handlers see WM_DESTROY.
        DestroyControlWindow();
        delete this;
    }
    return left;
}

HRESULT ControlBase::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = info_.typeLibrary && info_.typeLibrary->Find(info_.dispatchIid) ? 1 : 0;
    return S_OK;
}

HRESULT ControlBase::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
    if (!info) return E_POINTER;
    *info = index == 0 && info_.typeLibrary ? info_.typeLibrary->Find(info_.dispatchIid) : nullptr;
    // Any index but 0, or a missing library entry, answers DISP_E_BADINDEX with a null pointer.
    return *info ? S_OK : DISP_E_BADINDEX;
}

HRESULT ControlBase::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (!names || !ids || count == 0) return E_INVALIDARG;
    // Parameter names are known only to the type library.
    ITypeInfo* typeInfo = info_.typeLibrary ? info_.typeLibrary->Find(info_.dispatchIid) : nullptr;
    // Names after the first are parameter names, so when a type library exists it resolves the
    // whole set.
    if (count > 1 && typeInfo) return DispGetIDsOfNames(typeInfo, names, count, ids);
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    // A null name is looked up as the empty string.
    ids[0] = dispatch_.FindName(names[0] ? names[0] : u"");
    if (ids[0] == DISPID_UNKNOWN && typeInfo) return DispGetIDsOfNames(typeInfo, names, count, ids);
    // Without a type library, a request that carries parameter names ends in DISP_E_UNKNOWNNAME
    // even when the member was found. In that case ids[0] holds the member and the rest stay
    // DISPID_UNKNOWN.
    return ids[0] != DISPID_UNKNOWN && count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}

HRESULT ControlBase::RunCall(const std::function<HRESULT()>& call, EXCEPINFO* excepInfo) {
    // An error left pending by an outer call is set aside, so a nested call starts clean and
    // neither reports nor erases it. It is restored after the call.
    std::optional<RaisedError> outer = std::move(pending_);
    pending_.reset();
    AddRef();  // a handler may let the site release the control
    // A non-zero callDepth_ is what lets ThrowError record an error.
    ++callDepth_;
    HRESULT hr = call();
    --callDepth_;
    // A raised error overrides the handler's HRESULT. The two not-supported codes get their text,
    // so the caller receives a described exception.
    if (pending_)
        hr = SetDispException(excepInfo, pending_->scode, pending_->description);
    else if (hr == CTL_E_GETNOTSUPPORTED || hr == CTL_E_SETNOTSUPPORTED)
        hr = SetDispException(excepInfo, hr,
                              hr == CTL_E_GETNOTSUPPORTED ? kGetNotSupportedText : kSetNotSupportedText);
    pending_ = std::move(outer);
    Release();
    return hr;
}

HRESULT ControlBase::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                            EXCEPINFO* excepInfo, UINT* argErr) {
    // A null params is replaced by an empty set, so dispatch_.Invoke always gets one.
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    if (!params) params = &none;
    return RunCall(
        [&] {
            const HRESULT hr = dispatch_.Invoke(id, flags, params, result, argErr);
            // A raised error means the handler's result does not count.
            if (pending_ && result) VariantClear(result);
            return hr;
        },
        excepInfo);
}

HRESULT ControlBase::SetClientSite(IOleClientSite* site) {
    // The AddRef comes first, so passing the current site again cannot release it to zero before
    // it is stored.
    if (site) site->AddRef();
    ReleaseSite();
    site_ = site;
    // DISPID_UNKNOWN tells OnAmbientChanged that every ambient property may have changed.
    if (site_) OnAmbientChanged(DISPID_UNKNOWN);
    return S_OK;
}

HRESULT ControlBase::GetClientSite(IOleClientSite** site) {
    if (!site) return E_POINTER;
    *site = site_;
    if (site_) site_->AddRef();
    return S_OK;
}

HRESULT ControlBase::DoVerb(LONG, win::MSG*, IOleClientSite* site, LONG, win::HWND parent,
                            const win::RECT* bounds) {
    // A site passed here is taken only when none is set yet.
    if (site && !site_) SetClientSite(site);
    if (bounds) bounds_ = *bounds;
    // When the window already exists, the verb only moves it to the stored bounds.
    if (window_) return SetObjectRects(&bounds_, nullptr);
    // Without a parent, the site's window is asked for. If that fails, the window is created
    // without WS_CHILD.
    if (!parent && site_) site_->GetWindow(&parent);
    return CreateControlWindow(parent, bounds_) ? S_OK : E_FAIL;
}

HRESULT ControlBase::Close(DWORD) {
    // The extra reference keeps the control whole while releasing sinks and site may drop every
    // other reference.
    AddRef();
    UIDeactivate();
    DestroyControlWindow();
    eventPoint_.UnadviseAll();
    notifyPoint_.UnadviseAll();
    ReleaseSite();
    Release();
    return S_OK;
}

HRESULT ControlBase::GetUserClassID(CLSID* clsid) {
    return GetClassID(clsid);
}

HRESULT ControlBase::GetMiscStatus(DWORD, DWORD* status) {
    if (!status) return E_POINTER;
    *status = info_.miscStatus;
    return S_OK;
}

HRESULT ControlBase::GetWindow(win::HWND* window) {
    if (!window) return E_POINTER;
    *window = window_;
    return window_ ? S_OK : E_FAIL;
}

HRESULT ControlBase::InPlaceDeactivate() {
    UIDeactivate();
    DestroyControlWindow();
    return S_OK;
}

HRESULT ControlBase::OnActivateInPlace(bool uiActivate) {
    // DoVerb with all defaults uses the stored bounds and the site's window.
    if (!window_ && FAILED(DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, nullptr, nullptr)))
        return E_FAIL;
    if (uiActivate && !uiActive_) SetUIActive(true);
    return S_OK;
}

HRESULT ControlBase::UIDeactivate() {
    if (uiActive_) SetUIActive(false);
    return S_OK;
}

// The site hears of every change, so that it knows which control is the UI-active one.
void ControlBase::SetUIActive(bool active) {
    // The flag changes even when there is no site or no IOleInPlaceSite to tell.
    uiActive_ = active;
    IOleInPlaceSite* site = nullptr;
    if (!site_ || FAILED(site_->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&site)))) return;
    if (active)
        site->OnUIActivate();
    else
        site->OnUIDeactivate();
    site->Release();
}

HRESULT ControlBase::SetObjectRects(const win::RECT* position, const win::RECT*) {
    if (!position) return E_POINTER;
    // The bounds are kept even without a window, so a window created later uses them.
    bounds_ = *position;
    if (window_)
        win::MoveWindow(window_, bounds_.left, bounds_.top, bounds_.right - bounds_.left,
                        bounds_.bottom - bounds_.top, win::TRUE);
    return S_OK;
}

HRESULT ControlBase::TranslateAccelerator(win::MSG* msg) {
    // Only messages for the control's own window are looked at. S_FALSE lets the container handle
    // the rest.
    if (!msg || !window_ || msg->hwnd != window_) return S_FALSE;
    // PreTranslateMessage may fire events whose handlers let the site release the control.
    AddRef();
    const bool taken = PreTranslateMessage(msg);
    Release();
    return taken ? S_OK : S_FALSE;
}

HRESULT ControlBase::OnAmbientPropertyChange(DISPID dispid) {
    OnAmbientChanged(dispid);
    return S_OK;
}

HRESULT ControlBase::FreezeEvents(BOOL freeze) {
    // Freezes nest, so two freezes need two unfreezes. An unfreeze at zero is ignored.
    if (freeze)
        ++frozen_;
    else if (frozen_ > 0)
        --frozen_;
    return S_OK;
}

HRESULT ControlBase::GetClassID(CLSID* clsid) {
    if (!clsid) return E_POINTER;
    *clsid = info_.clsid;
    return S_OK;
}

HRESULT ControlBase::InitNew() {
    return RunCall(
        [this] {
            // Runs through RunCall, so a ThrowError during the reset reaches the caller.
            OnResetState();
            modified_ = false;
            return S_OK;
        },
        nullptr);
}

HRESULT ControlBase::Load(IPropertyBag* bag, IErrorLog*) {
    if (!bag) return E_POINTER;
    return RunCall(
        [this, bag] {
            PropExchange px(bag, true);
            // exchanging_ lets ThrowError end the exchange in progress.
            exchanging_ = &px;
            DoPropExchange(px);
            exchanging_ = nullptr;
            modified_ = false;
            // The state now matches the bag, so it is clean and the window is repainted with it.
            InvalidateControl();
            return px.Result();
        },
        nullptr);
}

HRESULT ControlBase::Save(IPropertyBag* bag, BOOL clearDirty, BOOL) {
    if (!bag) return E_POINTER;
    return RunCall(
        [this, bag, clearDirty] {
            PropExchange px(bag, false);
            DoPropExchange(px);
            // The dirty flag is cleared only when asked and only when the exchange succeeded.
            if (clearDirty && SUCCEEDED(px.Result())) modified_ = false;
            return px.Result();
        },
        nullptr);
}

HRESULT ControlBase::EnumConnectionPoints(IEnumConnectionPoints** points) {
    if (!points) return E_POINTER;
    *points = NewConnectionPointEnum({&eventPoint_, &notifyPoint_});
    return S_OK;
}

HRESULT ControlBase::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
    if (!point) return E_POINTER;
    *point = nullptr;
    ConnectionPoint* found = iid == eventPoint_.Iid()    ? &eventPoint_
                             : iid == notifyPoint_.Iid() ? &notifyPoint_
                                                         : nullptr;
    if (!found) return CONNECT_E_NOCONNECTION;
    // The point's AddRef counts on the control, so the caller's reference keeps the control alive.
    found->AddRef();
    *point = found;
    return S_OK;
}

HRESULT ControlBase::GetGUID(DWORD kind, GUID* guid) {
    if (!guid) return E_POINTER;
    // Only the default source kind is answered, and its answer is the event IID.
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
    *guid = info_.eventIid;
    return S_OK;
}

HRESULT ControlBase::GetPages(CAUUID* pages) {
    if (!pages) return E_POINTER;
    const std::vector<CLSID> ids = GetPropPageIDs();
    pages->cElems = 0;
    pages->pElems = nullptr;
    if (ids.empty()) return S_OK;
    // The caller frees pElems with CoTaskMemFree. An empty list answers S_OK with zero elements
    // and a null pointer.
    pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(ids.size() * sizeof(GUID)));
    if (!pages->pElems) return E_OUTOFMEMORY;
    std::copy(ids.begin(), ids.end(), pages->pElems);
    pages->cElems = static_cast<ULONG>(ids.size());
    return S_OK;
}

bool ControlBase::GetAmbientProperty(DISPID dispid, VARTYPE vt, VARIANT* value) {
    // value is initialized before any exit, so callers may clear it even after a failure.
    VariantInit(value);
    IDispatch* ambient = nullptr;
    if (!site_ || FAILED(site_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&ambient))))
        return false;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT raw;
    VariantInit(&raw);
    HRESULT hr = ambient->Invoke(dispid, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &raw, nullptr, nullptr);
    ambient->Release();
    // The raw value is converted to the requested type, and a value that will not convert counts
    // as failure.
    if (SUCCEEDED(hr)) hr = VariantChangeType(value, &raw, 0, vt);
    VariantClear(&raw);
    return SUCCEEDED(hr);
}

bool ControlBase::AmbientUserMode() {
    VARIANT value;
    // A site that cannot answer counts as user mode.
    return !GetAmbientProperty(DISPID_AMBIENT_USERMODE, VT_BOOL, &value) || value.boolVal != VARIANT_FALSE;
}

bool ControlBase::AmbientUIDead() {
    VARIANT value;
    // The UI counts as dead only when the site says so.
    return GetAmbientProperty(DISPID_AMBIENT_UIDEAD, VT_BOOL, &value) && value.boolVal != VARIANT_FALSE;
}

std::string ControlBase::AmbientDisplayName() {
    VARIANT value;
    if (!GetAmbientProperty(DISPID_AMBIENT_DISPLAYNAME, VT_BSTR, &value)) return {};
    // value holds a BSTR here and is cleared after the conversion.
    std::string name = AnsiFromBstr(value.bstrVal);
    VariantClear(&value);
    return name;
}

OLE_COLOR ControlBase::AmbientBackColor() {
    VARIANT value;
    // Without an ambient, the fallback value has kSystemColorFlag set, so TranslateColor maps it
    // through GetSysColor.
    return GetAmbientProperty(DISPID_AMBIENT_BACKCOLOR, VT_I4, &value) ? static_cast<OLE_COLOR>(value.lVal)
                                                                       : 0x80000005;
}

OLE_COLOR ControlBase::AmbientForeColor() {
    VARIANT value;
    return GetAmbientProperty(DISPID_AMBIENT_FORECOLOR, VT_I4, &value) ? static_cast<OLE_COLOR>(value.lVal)
                                                                       : 0x80000008;
}

void ControlBase::SetBackColor(OLE_COLOR color) {
    // Each stock setter stores the value, marks the control modified, then calls its change hook.
    backColor_ = color;
    SetModifiedFlag();
    OnBackColorChanged();
}

void ControlBase::SetEnabled(bool enabled) {
    enabled_ = enabled;
    // The window's enabled state follows the property at once.
    if (window_) win::EnableWindow(window_, enabled ? win::TRUE : win::FALSE);
    SetModifiedFlag();
    OnEnabledChanged();
}

void ControlBase::SetBorderStyle(SHORT style) {
    borderStyle_ = style;
    SetModifiedFlag();
    OnBorderStyleChanged();
}

win::COLORREF ControlBase::TranslateColor(OLE_COLOR color) {
    // 0x8000000F gives GetSysColor(15), and 0x01336699 gives 0x00336699.
    if (color & kSystemColorFlag) return win::GetSysColor(static_cast<int>(color & 0xFF));
    return color & 0x00FFFFFF;
}

win::HGDIOBJ ControlBase::SelectStockFont(win::HDC dc) {
    // A new font is made on every call. ReleaseStockFont must get the returned object, both to put
    // it back and to delete the new font.
    const win::LOGFONT log = LogFontOf(font_, kScreenPixelsPerInch);
    return win::SelectObject(dc, win::CreateFontIndirect(&log));
}

void ControlBase::ReleaseStockFont(win::HDC dc, win::HGDIOBJ previous) {
    // SelectObject hands back the font chosen by SelectStockFont, and that font is deleted.
    win::DeleteObject(win::SelectObject(dc, previous));
}

bool ControlBase::FireEvent(DISPID dispid, const char* paramTypes, ...) {
    // True means the event went to the event point. When EventHeard says no, the variadic
    // arguments are never read.
    if (!EventHeard(dispid)) return false;
    va_list args;
    va_start(args, paramTypes);
    FireEventV(eventPoint_, dispid, paramTypes, args);
    va_end(args);
    return true;
}

void ControlBase::BoundPropertyChanged(DISPID dispid) {
    // The references from Sinks keep a sink valid even if it unadvises during OnChanged. Each is
    // released after its call, and sinks without IPropertyNotifySink are skipped.
    for (IUnknown* sink : notifyPoint_.Sinks()) {
        IPropertyNotifySink* notify = nullptr;
        if (SUCCEEDED(HostQueryInterface(sink, IID_IPropertyNotifySink, reinterpret_cast<void**>(&notify)))) {
            HostOnChanged(notify, dispid);
            HostRelease(notify);
        }
        HostRelease(sink);
    }
}

void ControlBase::ThrowError(SCODE scode, std::string_view description) {
    // Outside a call from the site nobody could hear it.
    if (callDepth_ == 0 || pending_) return;
    pending_ = RaisedError{scode, std::string(description)};
    // The property exchange in progress is ended, so a failed load stops there.
    if (exchanging_) exchanging_->End();
}

void ControlBase::SetModifiedFlag(bool modified) {
    modified_ = modified;
}

void ControlBase::InvalidateControl(const win::RECT* rect) {
    if (window_) win::InvalidateRect(window_, rect, win::TRUE);
}

IDispatch* ControlBase::GetExtendedControl() {
    IOleControlSite* controlSite = nullptr;
    // The result is the reference from GetExtendedControl, or null when the site lacks
    // IOleControlSite or the call fails.
    if (!site_ || FAILED(site_->QueryInterface(IID_IOleControlSite, reinterpret_cast<void**>(&controlSite))))
        return nullptr;
    IDispatch* extended = nullptr;
    if (FAILED(controlSite->GetExtendedControl(&extended))) extended = nullptr;
    controlSite->Release();
    return extended;
}

void ControlBase::AddStockBackColor() {
    // The setter goes through SetBackColor, so a property put marks the control modified.
    dispatch_.AddLongProperty(
        DISPID_BACKCOLOR, "BackColor", VT_I4, [this] { return static_cast<LONG>(backColor_); },
        [this](LONG color) { SetBackColor(static_cast<OLE_COLOR>(color)); });
}

void ControlBase::AddStockEnabled() {
    // The getter answers 1 or 0, and any non-zero put counts as enabled.
    dispatch_.AddLongProperty(
        DISPID_ENABLED, "Enabled", VT_BOOL, [this] { return enabled_ ? 1 : 0; },
        [this](LONG enabled) { SetEnabled(enabled != 0); });
}

void ControlBase::ExchangeVersion(PropExchange& px, DWORD version) {
    // Exchanged under "_Version", with kVersionUnset as the default.
    LONG stored = static_cast<LONG>(version);
    PX_Long(px, "_Version", stored, static_cast<LONG>(kVersionUnset));
}

void ControlBase::ExchangeExtent(PropExchange& px) {
    LONG width = bounds_.right - bounds_.left;
    LONG height = bounds_.bottom - bounds_.top;
    PX_Long(px, "_ExtentX", width);
    PX_Long(px, "_ExtentY", height);
    // On load, the size replaces the bounds only when both values are positive, and the top-left
    // corner is kept. With bounds (10,10,110,60) and a stored 200 by 80, the bounds become
    // (10,10,210,90); 200 by 0 changes nothing.
    if (px.IsLoading() && width > 0 && height > 0) {
        bounds_.right = bounds_.left + width;
        bounds_.bottom = bounds_.top + height;
    }
}

void ControlBase::ExchangeStockProps(PropExchange& px) {
    const bool loading = px.IsLoading();
    // Only stock properties registered in dispatch_ are exchanged, and the colors default to the
    // site's ambient colors.
    if (dispatch_.Find(DISPID_BACKCOLOR)) PX_Color(px, "BackColor", backColor_, AmbientBackColor());
    if (dispatch_.Find(DISPID_FORECOLOR)) PX_Color(px, "ForeColor", foreColor_, AmbientForeColor());
    if (dispatch_.Find(DISPID_ENABLED)) {
        // The value passes through a BOOL because PX_Bool takes one.
        BOOL enabled = enabled_;
        PX_Bool(px, "Enabled", enabled, win::TRUE);
        enabled_ = enabled != 0;
    }
    // After a load, the window's enabled state follows the value read.
    if (loading && window_) win::EnableWindow(window_, enabled_ ? win::TRUE : win::FALSE);
}

void ControlBase::DoPropExchange(PropExchange& px) {
    ExchangeVersion(px, 0x00010000);
    ExchangeStockProps(px);
}

void ControlBase::OnResetState() {
    // The exchange runs in loading mode with no bag, and exchanging_ is set so ThrowError can end
    // it.
    PropExchange px(nullptr, true);
    exchanging_ = &px;
    DoPropExchange(px);
    exchanging_ = nullptr;
}

bool ControlBase::PreTranslateMessage(win::MSG*) {
    return false;
}

void ControlBase::OnDraw(win::HDC dc, const win::RECT& bounds, const win::RECT&) {
    // The default drawing fills the whole given rectangle with the back color and deletes the
    // brush afterwards.
    win::HBRUSH brush = win::CreateSolidBrush(TranslateColor(backColor_));
    win::FillRect(dc, &bounds, brush);
    win::DeleteObject(brush);
}

void ControlBase::PaintWindow() {
    win::PAINTSTRUCT paint;
    // BeginPaint and EndPaint are always paired, even when dc is null.
    win::HDC dc = win::BeginPaint(window_, &paint);
    win::RECT client;
    win::GetClientRect(window_, &client);
    if (dc) OnDraw(dc, client, paint.rcPaint);
    win::EndPaint(window_, &paint);
}

void ControlBase::FireStockEvent(win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    // The SHORT cast keeps points left of or above the window negative: a low word of 0xFFFF gives
    // -1.
    const SHORT x = static_cast<SHORT>(win::LOWORD(static_cast<DWORD>(lParam)));
    const SHORT y = static_cast<SHORT>(win::HIWORD(static_cast<DWORD>(lParam)));
    switch (message) {
        case win::WM_LBUTTONDOWN:
        case win::WM_RBUTTONDOWN:
        case win::WM_MBUTTONDOWN:
            FireEvent(DISPID_MOUSEDOWN, "\x02\x02\x03\x03", ButtonOf(message, wParam), ShiftState(), x, y);
            break;
        case win::WM_LBUTTONUP:
        case win::WM_RBUTTONUP:
        case win::WM_MBUTTONUP:
            FireEvent(DISPID_MOUSEUP, "\x02\x02\x03\x03", ButtonOf(message, wParam), ShiftState(), x, y);
            // Click follows MouseUp only for the left button.
            if (message == win::WM_LBUTTONUP) FireEvent(DISPID_CLICK, "");
            break;
        case win::WM_MOUSEMOVE:
            FireEvent(DISPID_MOUSEMOVE, "\x02\x02\x03\x03", ButtonOf(message, wParam), ShiftState(), x, y);
            break;
        case win::WM_LBUTTONDBLCLK:
            FireEvent(DISPID_DBLCLICK, "");
            break;
        default:
            break;
    }
}

win::LRESULT ControlBase::WindowProc(win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    // The handle is taken before any event, because a handler may destroy the window, and
    // WindowProcedure then clears window_.
    win::HWND window = window_;
    switch (message) {
        case win::WM_PAINT:
            PaintWindow();
            // No DefWindowProc here, because PaintWindow already paired BeginPaint and EndPaint.
            return 0;
        case win::WM_KEYDOWN:
        case win::WM_SYSKEYDOWN:
        case win::WM_KEYUP:
        case win::WM_SYSKEYUP: {
            SHORT key = static_cast<SHORT>(wParam);
            const bool down = message == win::WM_KEYDOWN || message == win::WM_SYSKEYDOWN;
            // key is passed by address, but for key down and up a value the handler writes is not
            // used afterwards.
            FireEvent(down ? DISPID_KEYDOWN : DISPID_KEYUP, "B\x02", &key, ShiftState());
            break;
        }
        case win::WM_CHAR: {
            // The container may change the character or swallow it with 0.
            SHORT key = static_cast<SHORT>(wParam);
            FireEvent(DISPID_KEYPRESS, "B", &key);
            if (key == 0) return 0;
            // A character the handler changed is what DefWindowProc gets.
            wParam = static_cast<win::WPARAM>(static_cast<unsigned short>(key));
            break;
        }
        default:
            // Mouse messages fire their stock events here, and every message then gets default
            // handling.
            FireStockEvent(message, wParam, lParam);
            break;
    }
    // An event handler may have destroyed the window.
    return win::IsWindow(window) ? win::DefWindowProc(window, message, wParam, lParam) : 0;
}

win::LRESULT ControlBase::WindowProcedure(win::HWND window, win::UINT message, win::WPARAM wParam,
                                          win::LPARAM lParam) {
    if (message == win::WM_NCCREATE) {
        // lpCreateParams is the this passed to CreateWindowEx. Storing it and window_ this early
        // lets messages during creation reach the control, and it is how CreateControlWindow
        // learns the handle.
        auto* create = reinterpret_cast<win::CREATESTRUCT*>(lParam);
        auto* control = static_cast<ControlBase*>(create->lpCreateParams);
        win::SetWindowLongPtr(window, win::GWLP_USERDATA, reinterpret_cast<win::LONG_PTR>(control));
        control->window_ = window;
    }
    auto* control = reinterpret_cast<ControlBase*>(win::GetWindowLongPtr(window, win::GWLP_USERDATA));
    // Messages before WM_NCCREATE, and any after WM_NCDESTROY, get default handling only.
    if (!control) return win::DefWindowProc(window, message, wParam, lParam);
    if (message == win::WM_NCDESTROY) {
        // The pointer is cleared, so no later message reaches the control through this handle.
        win::SetWindowLongPtr(window, win::GWLP_USERDATA, 0);
        control->window_ = nullptr;
        return win::DefWindowProc(window, message, wParam, lParam);
    }
    // An event fired while the message is handled may let the site release the control; it stays
    // whole until its handler returns.
    control->AddRef();
    const win::LRESULT result = control->WindowProc(message, wParam, lParam);
    control->Release();
    return result;
}

bool ControlBase::CreateControlWindow(win::HWND parent, const win::RECT& bounds) {
    // The CS_DBLCLKS class style makes WM_LBUTTONDBLCLK arrive, which fires DblClick.
    ControlWindowStyle style{win::WS_VISIBLE | win::WS_CLIPSIBLINGS, 0, win::CS_DBLCLKS};
    if (parent) style.style |= win::WS_CHILD;
    // PreCreateWindow may change any style before the class is chosen.
    PreCreateWindow(style);
    const std::string className = WindowClassFor(style.classStyle, &ControlBase::WindowProcedure);
    win::CreateWindowEx(style.exStyle, className.c_str(), "", style.style, bounds.left, bounds.top,
                        bounds.right - bounds.left, bounds.bottom - bounds.top, parent, nullptr, nullptr,
                        this);
    // Success is read from window_, which WM_NCCREATE set.
    if (window_ && !enabled_) win::EnableWindow(window_, win::FALSE);
    return window_ != nullptr;
}

void ControlBase::DestroyControlWindow() {
    if (window_) win::DestroyWindow(window_);
    // window_ is null after this call, whether or not WM_NCDESTROY already cleared it.
    window_ = nullptr;
}

void ControlBase::ReleaseSite() {
    // site_ is cleared before Release, so a call back from the site's Release finds no site.
    IOleClientSite* site = site_;
    site_ = nullptr;
    if (site) site->Release();
}

}  // namespace ole
