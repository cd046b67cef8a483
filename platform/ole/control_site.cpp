/*
 * Hosts an OLE control inside a Qt widget: ControlSite creates the control by class id or ProgID,
 * gives it a SiteObject as client site and an EventSink as event sink, loads it from a property
 * bag or starts it new, then activates it in place in the widget's native window. Calls go out
 * through IDispatch in Call, and events come back through EventSink to the handler set for each
 * DISPID. Keys reach the control through a message preview before Qt sees them; keys the control
 * leaves go to the form's shortcuts and Tab focus moves. SiteObject and EventSink are reference
 * counted apart from the widget and are detached when it dies, so late calls from the control find
 * no owner.
 */
#include "platform/ole/control_site.h"

#include <QAction>
#include <QKeyEvent>
#include <QPointer>

#include "platform/ole/bstr.h"
#include "platform/ole/com_create.h"
#include "platform/ole/connection_point.h"
#include "platform/ole/font_object.h"
#include "platform/ole/untyped_dispatch.h"
#include "platform/win/codepage.h"
#include "platform/win/keyboard.h"
#include "platform/win/message_preview.h"
#include "platform/win/user.h"
#include "platform/win/window_widget.h"

namespace ole {
namespace {

constexpr LCID kEnglishLocale = 0x0409;
constexpr win::UINT kFirstKeyMessage = win::WM_KEYDOWN;
constexpr win::UINT kLastKeyMessage = 0x0109;

// Packs only the red, green and blue channels; the alpha of the QColor is dropped.
OLE_COLOR ColorOf(const QColor& color) {
    return win::RGB(static_cast<BYTE>(color.red()), static_cast<BYTE>(color.green()),
                    static_cast<BYTE>(color.blue()));
}

// A font set in pixels answers a pointSize of -1, so points then keep the FontDesc default; weight
// is 700 for bold and 400 otherwise, with no other weights passed on.
FontDesc FontDescOf(const QFont& font) {
    FontDesc desc;
    desc.name = win::WideToAnsi(font.family().toStdU16String());
    if (font.pointSize() > 0) desc.points = font.pointSize();
    desc.weight = font.bold() ? 700 : 400;
    desc.italic = font.italic();
    desc.underline = font.underline();
    desc.strikethrough = font.strikeOut();
    return desc;
}

// The Qt key of a virtual key, 0 for one that a shortcut cannot name.
int QtKeyOf(int vk) {
    // Letters and digits share their codes between virtual keys and Qt keys, so they pass
    // unchanged.
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return vk;
    // Both ranges of function keys are contiguous, so VK_F5 gives Qt::Key_F1 + 4, which is
    // Qt::Key_F5.
    if (vk >= win::VK_F1 && vk <= win::VK_F24) return Qt::Key_F1 + (vk - win::VK_F1);
    static const std::map<int, int> keys = {
        {win::VK_RETURN, Qt::Key_Return},  {win::VK_TAB, Qt::Key_Tab},       {win::VK_ESCAPE, Qt::Key_Escape},
        {win::VK_BACK, Qt::Key_Backspace}, {win::VK_DELETE, Qt::Key_Delete}, {win::VK_INSERT, Qt::Key_Insert},
        {win::VK_HOME, Qt::Key_Home},      {win::VK_END, Qt::Key_End},       {win::VK_PRIOR, Qt::Key_PageUp},
        {win::VK_NEXT, Qt::Key_PageDown},  {win::VK_LEFT, Qt::Key_Left},     {win::VK_RIGHT, Qt::Key_Right},
        {win::VK_UP, Qt::Key_Up},          {win::VK_DOWN, Qt::Key_Down},     {win::VK_SPACE, Qt::Key_Space}};
    const auto it = keys.find(vk);
    return it == keys.end() ? 0 : it->second;
}

// Gives the focus to the form's next (or previous) widget that takes it by Tab, outside the site.
void FocusNextOnForm(QWidget* site, bool forward) {
    // The walk stops on reaching the site again after a full turn of the focus chain; then no
    // widget qualifies and the focus stays where it is.
    QWidget* widget = site;
    do {
        widget = forward ? widget->nextInFocusChain() : widget->previousInFocusChain();
    } while (widget != site && (site->isAncestorOf(widget) || !(widget->focusPolicy() & Qt::TabFocus) ||
                                !widget->isVisible() || !widget->isEnabled()));
    if (widget != site) widget->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

VARIANT BoolValue(bool value) {
    VARIANT var;
    VariantInit(&var);
    var.vt = VT_BOOL;
    var.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return var;
}

}  // namespace

// DISPPARAMS holds arguments last to first, so position 0 is the first argument: with cArgs 3,
// position 0 reads rgvarg[2] and position 2 reads rgvarg[0]. No range check here; every caller
// checks Count() first.
VARIANT& EventArgs::At(UINT position) {
    return params_->rgvarg[params_->cArgs - 1 - position];
}

// Answers 0 for a position out of range and for any type other than a short, long or boolean,
// given by value or by reference. A true boolean reads as -1, the value of VARIANT_TRUE.
LONG EventArgs::Long(UINT position) {
    if (position >= Count()) return 0;
    const VARIANT& var = At(position);
    const bool byRef = (var.vt & VT_BYREF) != 0;
    switch (var.vt & VT_TYPEMASK) {
        case VT_I2:
            return byRef ? *var.piVal : var.iVal;
        case VT_I4:
            return byRef ? *var.plVal : var.lVal;
        case VT_BOOL:
            return byRef ? *var.pboolVal : var.boolVal;
        default:
            return 0;
    }
}

// Only by-reference arguments can carry a value back to the control, so a by-value argument or
// another type answers false and nothing is written. A short takes the value truncated to 16 bits,
// and any nonzero value writes VARIANT_TRUE to a boolean.
bool EventArgs::SetLong(UINT position, LONG value) {
    if (position >= Count()) return false;
    VARIANT& var = At(position);
    if (var.vt == (VT_I2 | VT_BYREF))
        *var.piVal = static_cast<SHORT>(value);
    else if (var.vt == (VT_I4 | VT_BYREF))
        *var.plVal = value;
    else if (var.vt == (VT_BOOL | VT_BYREF))
        *var.pboolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    else
        return false;
    return true;
}

std::string EventArgs::Text(UINT position) {
    if (position >= Count()) return {};
    const VARIANT& var = At(position);
    // Empty for other types and for a position out of range.
    if (var.vt == VT_BSTR) return AnsiFromBstr(var.bstrVal);
    if (var.vt == (VT_BSTR | VT_BYREF)) return AnsiFromBstr(*var.pbstrVal);
    return {};
}

bool EventArgs::SetText(UINT position, std::string_view text) {
    if (position >= Count()) return false;
    VARIANT& var = At(position);
    // Only a by-reference BSTR can be replaced; the old string is freed before the new one is
    // stored in the control's slot.
    if (var.vt != (VT_BSTR | VT_BYREF)) return false;
    SysFreeString(*var.pbstrVal);
    *var.pbstrVal = BstrFromAnsi(text);
    return true;
}

// What the control sees of its site: the window to live in, the ambient properties, notes of bound
// property changes and the form's shortcuts. It may outlive the widget by the control's references.
class ControlSite::SiteObject final : public IOleClientSite,
                                      public IOleControlSite,
                                      public IOleInPlaceSite,
                                      public UntypedDispatch,
                                      public IPropertyNotifySink {
  public:
    explicit SiteObject(ControlSite* owner) : owner_(owner) {}
    SiteObject(const SiteObject&) = delete;
    SiteObject& operator=(const SiteObject&) = delete;

    // Called from the widget's destructor; every method then answers as a site without a widget.
    void Detach() { owner_ = nullptr; }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IOleClientSite)
            *object = static_cast<IOleClientSite*>(this);
        else if (iid == IID_IOleControlSite)
            *object = static_cast<IOleControlSite*>(this);
        else if (iid == IID_IOleInPlaceSite)
            *object = static_cast<IOleInPlaceSite*>(this);
        else if (iid == IID_IDispatch)
            *object = static_cast<IDispatch*>(this);
        else if (iid == IID_IPropertyNotifySink)
            *object = static_cast<IPropertyNotifySink*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    // The site's window is the widget's native window; without an owner or window the answer is
    // E_FAIL with a null window.
    HRESULT GetWindow(win::HWND* window) override {
        if (!window) return E_POINTER;
        *window = owner_ ? win::WindowFromWidget(owner_) : nullptr;
        return *window ? S_OK : E_FAIL;
    }
    HRESULT SaveObject() override { return S_OK; }

    HRESULT GetExtendedControl(IDispatch** control) override {
        if (control) *control = nullptr;
        return E_NOTIMPL;
    }
    // The message's wParam is taken as a virtual key, with the modifier state read live in
    // FormShortcut; S_FALSE leaves the key to the control's default handling.
    HRESULT TranslateAccelerator(win::MSG* msg, DWORD) override {
        if (!owner_ || !msg) return S_FALSE;
        QAction* action = owner_->FormShortcut(static_cast<int>(msg->wParam));
        if (!action) return S_FALSE;
        action->trigger();
        return S_OK;
    }

    HRESULT OnUIActivate() override {
        if (owner_) owner_->UIActivated();
        return S_OK;
    }
    HRESULT OnUIDeactivate() override {
        if (owner_) owner_->UIDeactivated();
        return S_OK;
    }

    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                   UINT*) override;

    HRESULT OnChanged(DISPID) override { return S_OK; }
    HRESULT OnRequestEdit(DISPID) override { return S_OK; }

  private:
    // Private so that only Release deletes the object, at a count of zero.
    ~SiteObject() override = default;

    ULONG refs_ = 1;
    ControlSite* owner_;  // not owned; null once the widget is gone
};

HRESULT ControlSite::SiteObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result,
                                        EXCEPINFO*, UINT*) {
    // The ambient properties are read-only, so anything but a property get, or any call after the
    // widget is gone, is answered as an unknown member.
    if (!(flags & DISPATCH_PROPERTYGET) || !owner_) return DISP_E_MEMBERNOTFOUND;
    if (!result) return E_POINTER;
    VariantInit(result);
    switch (id) {
        case DISPID_AMBIENT_USERMODE:
            *result = BoolValue(owner_->userMode_);
            return S_OK;
        case DISPID_AMBIENT_UIDEAD:
            *result = BoolValue(owner_->uiDead_);
            return S_OK;
        case DISPID_AMBIENT_DISPLAYNAME:
            result->vt = VT_BSTR;
            // Without a name of its own the site is known by its object name, as forms name components.
            result->bstrVal = BstrFromAnsi(owner_->displayName_.empty()
                                               ? win::WideToAnsi(owner_->objectName().toStdU16String())
                                               : owner_->displayName_);
            return S_OK;
        // Both colours come from the widget's palette at the time of the call, as plain RGB
        // values, never as system colour indexes.
        case DISPID_AMBIENT_BACKCOLOR:
        case DISPID_AMBIENT_FORECOLOR:
            result->vt = VT_I4;
            result->lVal = static_cast<LONG>(ColorOf(owner_->palette().color(
                id == DISPID_AMBIENT_BACKCOLOR ? QPalette::Window : QPalette::WindowText)));
            return S_OK;
        case DISPID_AMBIENT_FONT:
            result->vt = VT_DISPATCH;
            // A new font object made from the widget's font on every call.
            result->pdispVal = new FontObject(FontDescOf(owner_->font()));
            return S_OK;
        case DISPID_AMBIENT_LOCALEID:
            result->vt = VT_I4;
            result->lVal = static_cast<LONG>(kEnglishLocale);
            return S_OK;
        default:
            return DISP_E_MEMBERNOTFOUND;
    }
}

// The sink of the control's events: each goes to the handler set for its number, and the control
// learns which numbers have one.
class ControlSite::EventSink final : public UntypedDispatch, public IEventInterest {
  public:
    explicit EventSink(ControlSite* owner) : owner_(owner) {}
    EventSink(const EventSink&) = delete;
    EventSink& operator=(const EventSink&) = delete;

    void Detach() { owner_ = nullptr; }
    void SetIid(REFIID iid) { iid_ = iid; }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        // Answers the event interface id set by Connect as IDispatch; before Connect, or for a
        // control without a default source, that id is IID_NULL.
        if (iid == IID_IEventInterest) {
            *object = static_cast<IEventInterest*>(this);
        } else if (iid == IID_IUnknown || iid == IID_IDispatch || iid == iid_) {
            *object = static_cast<IDispatch*>(this);
        } else {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    // The control can ask this before firing, so events without a handler need not be built at
    // all.
    BOOL HearsEvent(DISPID id) override {
        return owner_ && owner_->handlers_.contains(id) ? win::TRUE : win::FALSE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    // Every event answers S_OK, heard or not; after detaching, events are dropped.
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
        if (owner_) owner_->DispatchEvent(id, params);
        return S_OK;
    }

  private:
    ~EventSink() override = default;

    ULONG refs_ = 1;
    IID iid_ = IID_NULL;
    ControlSite* owner_;  // not owned; null once the widget is gone
};

// Each helper object starts with one reference, held by the widget until its destructor.
ControlSite::ControlSite(QWidget* parent)
    : QWidget(parent), site_(new SiteObject(this)), sink_(new EventSink(this)) {}

// The control goes first so it releases its own references to the site and sink; detaching then
// makes any reference the control still keeps harmless.
ControlSite::~ControlSite() {
    DestroyControl();
    site_->Detach();
    site_->Release();
    sink_->Detach();
    sink_->Release();
}

HRESULT ControlSite::CreateControl(std::string_view classIdOrProgId, IPropertyBag* stored) {
    CLSID clsid;
    const std::u16string text = win::AnsiToWide(classIdOrProgId);
    // Accepts either a class id in braces or a ProgID.
    const HRESULT hr = CLSIDFromProgIDOrString(text.c_str(), &clsid);
    return FAILED(hr) ? hr : CreateControl(clsid, stored);
}

HRESULT ControlSite::CreateControl(REFCLSID clsid, IPropertyBag* stored) {
    // A site holds at most one control; creating replaces the previous one.
    DestroyControl();
    HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                  reinterpret_cast<void**>(&control_));
    if (FAILED(hr)) return hr;
    hr = control_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch_));
    // IDispatch and IOleObject are both required; failure of either takes apart what was made so
    // far and answers that error.
    if (SUCCEEDED(hr)) hr = control_->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&oleObject_));
    if (FAILED(hr)) {
        DestroyControl();
        return hr;
    }
    // The site comes first, so the control can ask for ambient properties while it loads.
    oleObject_->SetClientSite(site_);
    // Events are connected before the load, so events the control fires while loading reach the
    // handlers already set.
    Connect();
    IPersistPropertyBag* persist = nullptr;
    HRESULT loaded = S_OK;
    if (SUCCEEDED(control_->QueryInterface(IID_IPersistPropertyBag, reinterpret_cast<void**>(&persist)))) {
        // A control without IPersistPropertyBag is neither loaded nor reset, and loaded stays
        // S_OK.
        loaded = stored ? persist->Load(stored, nullptr) : persist->InitNew();
        persist->Release();
    }
    const win::RECT bounds{0, 0, width(), height()};
    // Activation runs even when the load failed; it uses the widget's native window as parent and
    // the widget's current size as bounds.
    hr =
        oleObject_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_, 0, win::WindowFromWidget(this), &bounds);
    if (FAILED(hr)) {
        DestroyControl();
        return hr;
    }
    // Optional: without it PreviewKey passes every key on to Qt.
    control_->QueryInterface(IID_IOleInPlaceActiveObject, reinterpret_cast<void**>(&activeObject_));
    // The control's window is watched only when it maps to a Qt widget; otherwise the shortcut
    // filter and focus proxy are not set.
    watched_ = win::WidgetFromWindow(ControlWindow());
    if (watched_) {
        watched_->installEventFilter(this);
        setFocusProxy(watched_);  // the form's focus moves reach the control's window
    }
    win::AddMessagePreview(&ControlSite::PreviewKey, this);
    // A load that failed leaves the control with the properties loaded before the failure.
    return loaded;
}

void ControlSite::Connect() {
    IProvideClassInfo2* classInfo = nullptr;
    GUID eventIid = IID_NULL;
    if (SUCCEEDED(control_->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&classInfo)))) {
        // A control that cannot name its default source keeps eventIid at IID_NULL, so no event
        // connection is made, while the property notification connection is still tried.
        classInfo->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &eventIid);
        classInfo->Release();
    }
    sink_->SetIid(eventIid);
    IConnectionPointContainer* container = nullptr;
    if (FAILED(control_->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))))
        return;
    if (eventIid != IID_NULL && SUCCEEDED(container->FindConnectionPoint(eventIid, &eventPoint_)))
        eventPoint_->Advise(static_cast<IDispatch*>(sink_), &eventCookie_);
    if (SUCCEEDED(container->FindConnectionPoint(IID_IPropertyNotifySink, &notifyPoint_)))
        notifyPoint_->Advise(static_cast<IOleClientSite*>(site_), &notifyCookie_);
    container->Release();
}

void ControlSite::Disconnect() {
    if (eventPoint_) {
        eventPoint_->Unadvise(eventCookie_);
        eventPoint_->Release();
    }
    if (notifyPoint_) {
        notifyPoint_->Unadvise(notifyCookie_);
        notifyPoint_->Release();
    }
    // Cleared so a second Disconnect, or one after a failed Connect, releases nothing twice.
    eventPoint_ = notifyPoint_ = nullptr;
    eventCookie_ = notifyCookie_ = 0;
}

namespace {

// One control of the process is UI-active: the one that last took the focus.
QPointer<ControlSite>& UIActiveSite() {
    static auto* site = new QPointer<ControlSite>;
    return *site;
}

}  // namespace

// Telling the previous control to leave UI activation first keeps a single UI-active control in
// the process; a site that activates again is left as it is.
void ControlSite::UIActivated() {
    QPointer<ControlSite>& active = UIActiveSite();
    if (active && active != this) {
        ControlSite* before = active;
        IOleInPlaceObject* inPlace = nullptr;
        if (before->control_ && SUCCEEDED(before->control_->QueryInterface(
                                    IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)))) {
            inPlace->UIDeactivate();
            inPlace->Release();
        }
        before->UIDeactivated();
    }
    uiActive_ = true;
    active = this;
}

void ControlSite::UIDeactivated() {
    uiActive_ = false;
    // Clears the process-wide record only when it names this site, so a later activation elsewhere
    // is not undone.
    if (UIActiveSite() == this) UIActiveSite() = nullptr;
}

void ControlSite::DestroyControl() {
    if (!control_) return;
    // Undone in reverse order of CreateControl: UI state, key preview, filter and focus proxy,
    // then the connections, before the control itself.
    UIDeactivated();
    win::RemoveMessagePreview(&ControlSite::PreviewKey, this);
    if (watched_) watched_->removeEventFilter(this);
    setFocusProxy(nullptr);
    watched_ = nullptr;
    Disconnect();
    // Taken apart before anything is released, so a call from an event sees no half-gone control.
    IUnknown* control = control_;
    IDispatch* dispatch = dispatch_;
    IOleObject* oleObject = oleObject_;
    IOleInPlaceActiveObject* activeObject = activeObject_;
    control_ = nullptr;
    dispatch_ = nullptr;
    oleObject_ = nullptr;
    activeObject_ = nullptr;
    // The window goes first, while the control still lives.
    if (oleObject) {
        oleObject->Close(OLECLOSE_NOSAVE);
        oleObject->Release();
    }
    if (activeObject) activeObject->Release();
    if (dispatch) dispatch->Release();
    control->Release();
}

// Asked of the control every time rather than kept, so it follows a window the control recreates;
// null without a control or window.
win::HWND ControlSite::ControlWindow() const {
    IOleInPlaceObject* inPlace = nullptr;
    win::HWND window = nullptr;
    if (control_ &&
        SUCCEEDED(control_->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)))) {
        inPlace->GetWindow(&window);
        inPlace->Release();
    }
    return window;
}

// The setters store the new value before this call, so a control that reads the ambient on the
// note sees the new value through SiteObject::Invoke.
void ControlSite::Ambient(DISPID id) {
    IOleControl* control = nullptr;
    if (!control_ || FAILED(control_->QueryInterface(IID_IOleControl, reinterpret_cast<void**>(&control))))
        return;
    control->OnAmbientPropertyChange(id);
    control->Release();
}

void ControlSite::SetUserMode(bool userMode) {
    userMode_ = userMode;
    Ambient(DISPID_AMBIENT_USERMODE);
}

void ControlSite::SetUIDead(bool uiDead) {
    uiDead_ = uiDead;
    Ambient(DISPID_AMBIENT_UIDEAD);
}

void ControlSite::SetDisplayName(const std::string& name) {
    displayName_ = name;
    Ambient(DISPID_AMBIENT_DISPLAYNAME);
}

HRESULT ControlSite::SaveProperties(IPropertyBag* bag, bool clearDirty) {
    IPersistPropertyBag* persist = nullptr;
    if (!control_) return E_UNEXPECTED;
    HRESULT hr = control_->QueryInterface(IID_IPersistPropertyBag, reinterpret_cast<void**>(&persist));
    if (FAILED(hr)) return hr;
    // Asks for every property, not just those the control counts as changed.
    hr = persist->Save(bag, clearDirty ? win::TRUE : win::FALSE, win::TRUE);
    persist->Release();
    return hr;
}

HRESULT ControlSite::Call(DISPID id, WORD flags, std::vector<VARIANT>& args, bool put, VARIANT* result,
                          OleError* error) {
    if (error) *error = OleError{};
    if (!dispatch_) {
        if (error) error->scode = E_UNEXPECTED;
        return E_UNEXPECTED;
    }
    // DISPPARAMS wants them last to first; the value of a put is the named argument, first of all.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPID putId = DISPID_PROPERTYPUT;
    // A put names its first slot DISPID_PROPERTYPUT with one named argument; a call without
    // arguments passes a null array.
    DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), put ? &putId : nullptr,
                      static_cast<UINT>(reversed.size()), put ? 1u : 0u};
    EXCEPINFO excepInfo{};
    IDispatch* dispatch = dispatch_;
    dispatch->AddRef();  // a handler of an event fired during the call may destroy the control
    const HRESULT hr =
        dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, &excepInfo, nullptr);
    dispatch->Release();
    // A control may defer filling the EXCEPINFO; it is filled here before its fields are read.
    if (hr == DISP_E_EXCEPTION && excepInfo.pfnDeferredFillIn) excepInfo.pfnDeferredFillIn(&excepInfo);
    if (error && FAILED(hr)) {
        error->scode = hr;
        if (hr == DISP_E_EXCEPTION) {
            // An exception that gives no SCODE is mapped from its wCode by CtlError; any other
            // failure keeps the HRESULT itself as the error's scode.
            error->scode = excepInfo.scode ? excepInfo.scode : CtlError(excepInfo.wCode);
            error->description = AnsiFromBstr(excepInfo.bstrDescription);
        }
    }
    // Frees the BSTRs of the EXCEPINFO on every path, filled or not.
    FreeExcepInfo(&excepInfo);
    return hr;
}

HRESULT ControlSite::GetProperty(DISPID id, VARIANT* result, OleError* error, std::vector<VARIANT> index) {
    if (!result) return E_POINTER;
    // The result is initialised before the call, so a failed get leaves an empty VARIANT for the
    // caller to clear.
    VariantInit(result);
    return Call(id, DISPATCH_PROPERTYGET, index, false, result, error);
}

HRESULT ControlSite::PutProperty(DISPID id, const VARIANT& value, OleError* error,
                                 std::vector<VARIANT> index) {
    // The value goes last, so that reversed it comes first, where the named argument belongs.
    index.push_back(value);
    // With index {i} and value v the call sends {v, i}, so the value becomes the named argument.
    return Call(id, DISPATCH_PROPERTYPUT, index, true, nullptr, error);
}

HRESULT ControlSite::CallMethod(DISPID id, std::vector<VARIANT> args, VARIANT* result, OleError* error) {
    if (result) VariantInit(result);
    return Call(id, DISPATCH_METHOD, args, false, result, error);
}

HRESULT ControlSite::GetLong(DISPID id, LONG* value, OleError* error) {
    VARIANT result;
    HRESULT hr = GetProperty(id, &result, error);
    if (FAILED(hr)) return hr;
    VARIANT asLong;
    VariantInit(&asLong);
    // Any type the control answers is coerced to a long: a string such as "42" gives 42, and a
    // string that does not parse fails with *value untouched. The result is cleared either way.
    hr = VariantChangeType(&asLong, &result, 0, VT_I4);
    VariantClear(&result);
    if (SUCCEEDED(hr)) *value = asLong.lVal;
    return hr;
}

HRESULT ControlSite::PutLong(DISPID id, VARTYPE vt, LONG value, OleError* error) {
    VARIANT var;
    VariantInit(&var);
    var.vt = VT_I4;
    var.lVal = value;
    VARIANT typed;
    VariantInit(&typed);
    // The long is coerced to the type the property wants before the call; 70000 for VT_I2 fails
    // with DISP_E_OVERFLOW and nothing is sent, and for VT_BOOL any nonzero value becomes
    // VARIANT_TRUE.
    const HRESULT hr = VariantChangeType(&typed, &var, 0, vt);
    if (FAILED(hr)) return hr;
    return PutProperty(id, typed, error);
}

HRESULT ControlSite::PutText(DISPID id, std::string_view text, OleError* error) {
    VARIANT var;
    VariantInit(&var);
    var.vt = VT_BSTR;
    var.bstrVal = BstrFromAnsi(text);
    const HRESULT hr = PutProperty(id, var, error);
    // The BSTR made here is freed after the call; Call does not take it.
    VariantClear(&var);
    return hr;
}

DISPID ControlSite::IdOfName(std::string_view name) const {
    if (!dispatch_) return DISPID_UNKNOWN;
    std::u16string wide = win::AnsiToWide(name);
    LPOLESTR names[] = {wide.data()};
    DISPID id = DISPID_UNKNOWN;
    // DISPID_UNKNOWN both without a control and for a name the control does not know.
    return SUCCEEDED(dispatch_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id)) ? id
                                                                                             : DISPID_UNKNOWN;
}

void ControlSite::SetEventHandler(DISPID id, EventHandler handler) {
    // An empty handler removes the entry, so the sink's HearsEvent answers false for that DISPID
    // afterwards.
    if (handler)
        handlers_[id] = std::move(handler);
    else
        handlers_.erase(id);
}

void ControlSite::DispatchEvent(DISPID id, DISPPARAMS* params) {
    const auto it = handlers_.find(id);
    if (it == handlers_.end()) return;
    // The handler may replace itself or destroy the control; it runs from a copy.
    const EventHandler handler = it->second;
    // The arguments wrap the control's DISPPARAMS directly, so SetLong and SetText in the handler
    // write back into the control's by-reference slots.
    EventArgs args(params);
    handler(args);
}

void ControlSite::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    IOleInPlaceObject* inPlace = nullptr;
    if (!control_ ||
        FAILED(control_->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace))))
        return;
    const win::RECT bounds{0, 0, width(), height()};
    // The widget's whole area serves as both the position and the clip rectangle.
    inPlace->SetObjectRects(&bounds, &bounds);
    inPlace->Release();
}

QAction* ControlSite::FormShortcut(const QKeySequence& keys) const {
    QWidget* form = window();
    QList<QAction*> actions = form->actions();
    // The form's own actions and every action below it are searched; the first enabled one with
    // the key sequence among its shortcuts wins, including one found twice.
    actions += form->findChildren<QAction*>();
    for (QAction* action : actions)
        if (action->isEnabled() && action->shortcuts().contains(keys)) return action;
    return nullptr;
}

QAction* ControlSite::FormShortcut(int virtualKey) const {
    const int key = QtKeyOf(virtualKey);
    if (!key) return nullptr;
    int modifiers = 0;
    // GetKeyState answers a negative value while the key is down, so the modifiers are those held
    // when the key message came; Ctrl with 'S' asks for Qt::CTRL | Qt::Key_S.
    if (win::GetKeyState(win::VK_CONTROL) < 0) modifiers |= Qt::CTRL;
    if (win::GetKeyState(win::VK_SHIFT) < 0) modifiers |= Qt::SHIFT;
    if (win::GetKeyState(win::VK_MENU) < 0) modifiers |= Qt::ALT;
    return FormShortcut(QKeySequence(key | modifiers));
}

bool ControlSite::eventFilter(QObject* watched, QEvent* event) {
    // A key that the form has a shortcut for comes to the control's window as a key press instead,
    // so the control sees it first; the site triggers the shortcut when the control leaves it.
    if (watched == watched_ && event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting ShortcutOverride makes Qt deliver the key as a key press to the watched widget
        // instead of triggering the action.
        if (FormShortcut(QKeySequence(key->keyCombination()))) {
            key->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

win::BOOL ControlSite::PreviewKey(win::MSG* msg, void* context) {
    auto* site = static_cast<ControlSite*>(context);
    // Only the key message range counts, and only while the control gave an in-place active
    // object.
    if (msg->message < kFirstKeyMessage || msg->message > kLastKeyMessage || !site->activeObject_)
        return win::FALSE;
    const win::HWND window = site->ControlWindow();
    // Messages for windows outside the control's window and its children are left to Qt.
    if (!window || (msg->hwnd != window && !win::IsChild(window, msg->hwnd))) return win::FALSE;
    IOleInPlaceActiveObject* active = site->activeObject_;
    // Held across the call since a key handler may destroy the control, which clears
    // activeObject_.
    active->AddRef();
    const bool taken = active->TranslateAccelerator(msg) == S_OK;
    active->Release();
    if (taken) return win::TRUE;
    // Key-up and character messages the control leaves go on to Qt unchanged; only key-down
    // messages get to the form's shortcuts and the Tab move.
    if (msg->message != win::WM_KEYDOWN && msg->message != win::WM_SYSKEYDOWN) return win::FALSE;
    // The control left the key; the form's shortcuts come next, as a container's accelerators do.
    if (site->site_->TranslateAccelerator(msg, 0) == S_OK) return win::TRUE;
    // A Tab the control does not take moves the focus through the form, as a dialog does.
    if (msg->message == win::WM_KEYDOWN && msg->wParam == win::VK_TAB &&
        win::GetKeyState(win::VK_CONTROL) >= 0) {
        // Shift held moves backward; Ctrl+Tab is left as a key for the form.
        FocusNextOnForm(site, win::GetKeyState(win::VK_SHIFT) >= 0);
        return win::TRUE;
    }
    return win::FALSE;
}

}  // namespace ole
