// A small control on the OLE control framework, built as a server library of its own, for the tests
// of the framework and the site.
#include "platform/ole/tests/test_control/test_control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QWidget>
#include <string>

#include "platform/ole/bstr.h"
#include "platform/ole/com_create.h"
#include "platform/ole/control_base.h"
#include "platform/ole/property_page.h"
#include "platform/ole/registration.h"
#include "platform/win/user.h"

namespace {

using namespace ole;
using namespace kvtest;

// Which control windows were destroyed and which controls freed, in order, for the tests.
std::string& Log() {
    // A function-local static, so it exists on first use from any constructor, destructor or
    // window procedure; KvTestCtrlLog reads and clears this same string.
    static std::string log;
    return log;
}

// Declared ahead: the control's class info and the page's constructor need the module, while the
// module's factories create both classes.
ServerModule& Module();

// Built once on first use and shared by the control's class info and DllRegisterServer. Fire takes
// one I4 named value; the Changed event carries Value and Text, the two pointers that Fire passes
// to FireEvent.
TypeLibrary& Library() {
    static TypeLibrary library(
        kLibId, "KvTestLib", 1, 0, "KvTest control module", "KVTEST.HLP",
        {TypeDesc{kDispatchIid,
                  "_DKvTest",
                  TKIND_DISPATCH,
                  {{kCaption, "Caption", INVOKE_PROPERTYGET | INVOKE_PROPERTYPUT, VT_BSTR},
                   {kCount, "Count", INVOKE_PROPERTYGET | INVOKE_PROPERTYPUT, VT_I4},
                   {kFlag, "Flag", INVOKE_PROPERTYGET | INVOKE_PROPERTYPUT, VT_BOOL},
                   {kFire, "Fire", INVOKE_FUNC, VT_I4, {{"value", VT_I4}}},
                   {kRunMode, "RunMode", INVOKE_PROPERTYGET, VT_I2}}},
         TypeDesc{kEventIid,
                  "_DKvTestEvents",
                  TKIND_DISPATCH,
                  {{kChanged, "Changed", INVOKE_FUNC, VT_EMPTY, {{"Value", VT_I4}, {"Text", VT_BSTR}}}}},
         TypeDesc{kClsid, "KvTest", TKIND_COCLASS, {}}});
    return library;
}

// Keeps its properties in its own fields and offers them to containers through the dispatch map
// built in the constructor.
class TestCtrl final : public ControlBase {
  public:
    // The base is built from ClassInfo before this object exists, which is why ClassInfo is
    // static.
    TestCtrl() : ControlBase(ClassInfo()) {
        AddStockBackColor();
        AddStockEnabled();
        // Each entry pairs a dispatch number and name with a getter and setter on this object; a
        // null setter leaves a property that can only be read, a null getter one that can only be
        // put.
        DispatchMap& map = Dispatch();
        // BorderStyle keeps the stock number and travels as a LONG, narrowed to SHORT on the way
        // in.
        map.AddLongProperty(
            DISPID_BORDERSTYLE, "BorderStyle", VT_I2, [this] { return GetBorderStyle(); },
            [this](LONG style) { SetBorderStyle(static_cast<SHORT>(style)); });
        // A new caption marks the control modified, so a container knows to save it.
        map.AddTextProperty(
            kCaption, "Caption", [this] { return BstrFromAnsi(caption_); },
            [this](const std::string& text) {
                caption_ = text;
                SetModifiedFlag();
            });
        // Puts go through SetCount, which refuses negatives before storing anything.
        map.AddLongProperty(
            kCount, "Count", VT_I4, [this] { return count_; }, [this](LONG value) { SetCount(value); });
        map.AddLongProperty(
            kFlag, "Flag", VT_BOOL, [this] { return flag_; }, [this](LONG value) { flag_ = value; });
        map.AddMethod(kFire, "Fire", VT_I4, [this](DispatchCall& call) { return Fire(call); });
        // Answers 2 when the ambient user mode is on and 1 when it is off.
        map.AddLongProperty(
            kRunMode, "RunMode", VT_I2, [this] { return AmbientUserMode() ? 2 : 1; }, nullptr);
        map.AddTextProperty(
            kDisplayName, "DisplayName", [this] { return BstrFromAnsi(AmbientDisplayName()); }, nullptr);
        map.AddTextProperty(
            kAmbientFont, "AmbientFont", [this] { return BstrFromAnsi(AmbientFontText()); }, nullptr);
        // The put is accepted and discarded; with no getter it cannot be read back.
        map.AddLongProperty(kWriteOnly, "WriteOnly", VT_I4, nullptr, [](LONG) {});
        map.AddLongProperty(
            kLastKey, "LastKey", VT_I4, [this] { return lastKey_; }, nullptr);
        map.AddLongProperty(
            kKeysSeen, "KeysSeen", VT_I4, [this] { return keysSeen_; }, nullptr);
    }

  protected:
    // Appends freed; so the log shows the control going after its window.
    ~TestCtrl() override { Log() += "freed;"; }

    // One pass serves loading and saving: each PX_ call reads into or writes from its field, as
    // the direction of px decides.
    void DoPropExchange(PropExchange& px) override {
        ExchangeVersion(px, 0x00010000);
        ExchangeStockProps(px);
        PX_String(px, "Caption", caption_);
        // Count passes through a local so that a loaded value reaches SetCount, which refuses
        // negatives and marks the control modified; on save the local carries the current count
        // out.
        LONG count = count_;
        if (PX_Long(px, "Count", count) && px.IsLoading()) SetCount(count);
        // TRUE matches the field's own start value.
        PX_Bool(px, "Flag", flag_, win::TRUE);
    }

    // GetKeyState is negative while Ctrl is down. Returning true takes the message before the
    // container's shortcuts see it and records 'C' in lastKey_; every other message returns false
    // and goes on.
    bool PreTranslateMessage(win::MSG* msg) override {
        // Ctrl+C is the control's own, whatever shortcuts the form has.
        if (msg->message != win::WM_KEYDOWN || msg->wParam != 'C' || win::GetKeyState(win::VK_CONTROL) >= 0)
            return false;
        lastKey_ = 'C';
        return true;
    }

    // Counts each key-down that reaches the window and logs the destroy before the base handles
    // the message.
    win::LRESULT WindowProc(win::UINT message, win::WPARAM wParam, win::LPARAM lParam) override {
        if (message == win::WM_KEYDOWN) ++keysSeen_;
        if (message == win::WM_DESTROY) Log() += "window destroyed;";
        return ControlBase::WindowProc(message, wParam, lParam);
    }

    std::vector<CLSID> GetPropPageIDs() override { return {kPageClsid, kStockColorPage}; }

  private:
    // The misc status is the same value DllRegisterServer writes, and module and library point at
    // the shared statics.
    static ControlClassInfo ClassInfo() {
        ControlClassInfo info{kClsid, kDispatchIid, kEventIid};
        info.miscStatus = 0x20191;
        info.module = &Module();
        info.typeLibrary = &Library();
        return info;
    }

    // The ambient font's name and size, read as a control reads a font object.
    std::string AmbientFontText() {
        VARIANT font;
        // Without an ambient font the text is empty.
        if (!GetAmbientProperty(DISPID_AMBIENT_FONT, VT_DISPATCH, &font)) return "";
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        VARIANT name, size;
        VariantInit(&name);
        VariantInit(&size);
        // Name and size come from property gets on the font object. A name not held as a BSTR is
        // read from a null BSTR, and a size not held as VT_I4 becomes 0. For example, a font Sans
        // at size 8 reads Sans,8.
        font.pdispVal->Invoke(DISPID_FONT_NAME, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &name, nullptr,
                              nullptr);
        font.pdispVal->Invoke(DISPID_FONT_SIZE, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &size, nullptr,
                              nullptr);
        const std::string text = AnsiFromBstr(name.vt == VT_BSTR ? name.bstrVal : nullptr) + "," +
                                 std::to_string(size.vt == VT_I4 ? size.lVal : 0);
        // Clearing font gives up the dispatch reference that the ambient read handed over.
        VariantClear(&name);
        VariantClear(&font);
        return text;
    }

    // A negative value raises the control error and returns before anything is stored, so count_
    // and the modified flag stay as they were; putting -1 leaves the old count.
    void SetCount(LONG value) {
        if (value < 0) return ThrowError(CtlError(0) | kCountError, kCountErrorText);
        count_ = value;
        SetModifiedFlag();
    }

    // The event's arguments by reference: what the sink leaves is the answer and the new caption.
    HRESULT Fire(DispatchCall& call) {
        LONG value = 0;
        // A missing or non-long first argument returns that failure unchanged.
        if (const HRESULT hr = call.LongArg(0, &value); FAILED(hr)) return hr;
        // text starts as the current caption. The sink may replace it, so the BSTR is freed only
        // after being read back into caption_.
        BSTR text = BstrFromAnsi(caption_);
        FireEvent(kChanged, "CH", &value, &text);
        caption_ = AnsiFromBstr(text);
        SysFreeString(text);
        // The answer is the value as the sink left it: Fire(3) with a sink that sets Value to 10
        // returns 10.
        call.ReturnLong(VT_I4, value);
        return S_OK;
    }

    std::string caption_;
    LONG count_ = 0;
    BOOL flag_ = win::TRUE;
    // Set only by PreTranslateMessage.
    LONG lastKey_ = 0;
    // Counted in WindowProc.
    LONG keysSeen_ = 0;
};

// The control's page: its flag and its border style.
class TestPage final : public PropertyPage {
  public:
    // The page frame gets the caption General and the size 250 by 110, and the module is the same
    // one that creates the page.
    TestPage() : PropertyPage("General", win::SIZE{250, 110}, &Module()) {}

  protected:
    // The widgets are parented to the page widget. Toggling the check box marks the page dirty,
    // while the combo box is connected to nothing here.
    QWidget* CreatePageWidget(QWidget* parent) override {
        auto* page = new QWidget(parent);
        flag_ = new QCheckBox("Flag", page);
        border_ = new QComboBox(page);
        border_->addItems({"0 - None", "1 - Fixed Single"});
        border_->move(0, 30);
        QObject::connect(flag_, &QCheckBox::toggled, page, [this] { SetDirty(); });
        return page;
    }
    // The one flag picks the direction: when saving, the controls are read into the properties,
    // and otherwise the controls are filled from them. The combo's index, 0 or 1, is the
    // BorderStyle value, in the order of its items.
    void DoDataExchange(bool saving) override {
        ExchangeCheck(saving, flag_, "Flag");
        ExchangeComboIndex(saving, border_, "BorderStyle");
    }

  private:
    QCheckBox* flag_ = nullptr;  // owned by the page's widget
    QComboBox* border_ = nullptr;
};

// Maps each class id to a factory; the control is cast through IDispatch so that the IUnknown it
// returns is unambiguous.
ServerModule& Module() {
    static ServerModule module(
        {{kClsid, [] { return static_cast<IUnknown*>(static_cast<IDispatch*>(new TestCtrl)); }},
         {kPageClsid, [] { return static_cast<IUnknown*>(new TestPage); }}});
    return module;
}

// The address of a function in this library names the library file itself, and the registry
// entries point at its path.
std::string ThisModule() {
    return ModulePathOf(reinterpret_cast<const void*>(&ThisModule));
}

// With add true the category is registered and the control filed under it; with false the control
// is only taken out, and the category stays. A failure to create the manager is returned as is.
HRESULT RegisterCategories(bool add) {
    ICatRegister* categories = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_ICatRegister, reinterpret_cast<void**>(&categories));
    if (FAILED(hr)) return hr;
    CATID catid = kSafeForScripting;
    CATEGORYINFO info{catid, 0x409, {}};
    const std::u16string description = u"Controls that are safely scriptable";
    // copy adds no terminator; the zero-filled info supplies it after the copied characters.
    description.copy(info.szDescription, 127);
    hr = add ? categories->RegisterCategories(1, &info) : S_OK;
    if (SUCCEEDED(hr))
        hr = add ? categories->RegisterClassImplCategories(kClsid, 1, &catid)
                 : categories->UnRegisterClassImplCategories(kClsid, 1, &catid);
    categories->Release();
    return hr;
}

}  // namespace

// C names with default visibility, so the loader can find these entry points by their plain names.
#define KV_EXPORT extern "C" __attribute__((visibility("default")))

KV_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    return Module().GetClassObject(clsid, iid, object);
}

KV_EXPORT HRESULT DllCanUnloadNow() {
    return Module().CanUnloadNow();
}

// Type library first, then the control and page classes. Each failure returns its own SELFREG
// code, while the category result is ignored.
KV_EXPORT HRESULT DllRegisterServer() {
    const std::string path = ThisModule();
    if (FAILED(RegisterTypeLib(Library(), path, "/"))) return SELFREG_E_TYPELIB;
    const ControlClassRegistration entry{kClsid, kProgId, kTypeName, path, 1, false, 0x20191, kLibId, 1, 0};
    if (FAILED(RegisterControlClass(entry)) ||
        FAILED(RegisterPropertyPageClass(kPageClsid, "KvTest Page", path)))
        return SELFREG_E_CLASS;
    RegisterCategories(true);
    return S_OK;
}

// Undoes registration in the same order; the page has no ProgID, hence the empty one.
KV_EXPORT HRESULT DllUnregisterServer() {
    if (FAILED(UnRegisterTypeLib(kLibId, 1, 0, 0))) return SELFREG_E_TYPELIB;
    if (FAILED(UnregisterClassEntries(kClsid, kProgId)) || FAILED(UnregisterClassEntries(kPageClsid, "")))
        return SELFREG_E_CLASS;
    RegisterCategories(false);
    return S_OK;
}

// The log of destroyed windows and freed controls, emptied by each read.
KV_EXPORT const char* KvTestCtrlLog() {
    // The copy in last keeps the returned pointer valid after Log is cleared, until the next call
    // overwrites it.
    static std::string last;
    last = Log();
    Log().clear();
    return last.c_str();
}
