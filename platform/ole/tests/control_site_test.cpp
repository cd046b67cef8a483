/*
 * Tests ControlSite against a test control loaded from a shared library and registered by its own
 * DllRegisterServer into the registry file. Each test gets a fresh form with one site on it, and
 * TearDown destroys the form before it unloads the library. The tests cover registration and the
 * type library, which server paths may be loaded, the control's child window, saving and loading
 * properties through a property bag, events with by-reference arguments, errors handed back as
 * text, ambient properties, key routing ahead of the form's shortcuts, and property pages in a Qt
 * dialog.
 */
#include "platform/ole/control_site.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <memory>

#include "platform/ole/bstr.h"
#include "platform/ole/com_create.h"
#include "platform/ole/font_object.h"
#include "platform/ole/property_bag.h"
#include "platform/ole/registration.h"
#include "platform/ole/registry.h"
#include "platform/ole/task_memory.h"
#include "platform/ole/tests/test_control/test_control.h"
#include "platform/ole/type_library.h"
#include "platform/win/modules.h"
#include "platform/win/user.h"
#include "platform/win/window_widget.h"

namespace ole {
namespace {

using namespace kvtest;

// Builds a VT_I4 VARIANT; it owns no memory, so it needs no VariantClear.
VARIANT Long(LONG value) {
    VARIANT var;
    VariantInit(&var);
    var.vt = VT_I4;
    var.lVal = value;
    return var;
}

// A variant that is not text gives a marker string instead of failing, so a wrong type shows up in
// the test's mismatch message.
std::string TextOf(const VARIANT& var) {
    return var.vt == VT_BSTR ? AnsiFromBstr(var.bstrVal) : std::string("<not text>");
}

// The test control's class key: "CLSID\" followed by the text form of kClsid.
std::string ClassKey() {
    return "CLSID\\" + GuidToString(kClsid);
}

// The test control registered into the test's own registry file, and a form with a site on it.
class ControlSiteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // KV_TEST_CONTROL_PATH names the built control library; registering it writes the class,
        // ProgID and type library before any test body runs.
        module_ = win::LoadLibrary(KV_TEST_CONTROL_PATH);
        ASSERT_NE(module_, nullptr);
        ASSERT_EQ(Export<DllRegisterServerProc>("DllRegisterServer")(), S_OK);
        form_ = std::make_unique<QWidget>();
        form_->resize(400, 300);
        // The form is the site's parent and deletes it with itself.
        site_ = new ControlSite(form_.get());
        site_->setGeometry(10, 10, 200, 100);
        form_->show();
    }
    void TearDown() override {
        // The form goes first, so the site and its control are destroyed while the library's code
        // is still loaded.
        form_.reset();
        Log();
        win::FreeLibrary(module_);
    }

    template <class T>
    T Export(const char* name) {
        // Casts an exported symbol to the function type the caller names.
        return reinterpret_cast<T>(win::GetProcAddress(module_, name));
    }
    // The control's record of its own lifetime steps, as text such as "window destroyed;freed;".
    std::string Log() { return Export<const char* (*)()>("KvTestCtrlLog")(); }
    LONG Get(DISPID id) {
        // -999 stays in value when GetLong fails, and the EXPECT reports the failure.
        LONG value = -999;
        EXPECT_EQ(site_->GetLong(id, &value), S_OK);
        return value;
    }
    std::string GetText(DISPID id) {
        VARIANT var;
        EXPECT_EQ(site_->GetProperty(id, &var), S_OK);
        std::string text = TextOf(var);
        VariantClear(&var);
        return text;
    }

    win::HMODULE module_ = nullptr;
    std::unique_ptr<QWidget> form_;
    ControlSite* site_ = nullptr;  // owned by the form
};

TEST_F(ControlSiteTest, RegistrationWritesTheClassProgIdTypeLibraryAndCategories) {
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(u"KvTest.TestCtrl.1", &clsid), S_OK);
    EXPECT_EQ(clsid, kClsid);
    EXPECT_EQ(RegistryValue(ClassKey() + "\\ProgID"), "KvTest.TestCtrl.1");
    EXPECT_EQ(RegistryValue(ClassKey()), kTypeName);
    EXPECT_EQ(RegistryValue(ClassKey() + "\\InprocServer32"),
              ModulePathOf(reinterpret_cast<const void*>(win::GetProcAddress(module_, "DllGetClassObject"))));
    // The ProgID, the type name, the server path and MiscStatus are each the default value of
    // their key.
    EXPECT_EQ(RegistryValue(ClassKey() + "\\MiscStatus\\1"), "131473");
    EXPECT_TRUE(
        RegistryKeyExists(ClassKey() + "\\Implemented Categories\\" + GuidToString(kSafeForScripting)));
    EXPECT_EQ(RegistryValue("Component Categories\\" + GuidToString(kSafeForScripting), "409"),
              "Controls that are safely scriptable");

    // The type library maps names to numbers, parameters included, without regard to case.
    ITypeLib* library = nullptr;
    ASSERT_EQ(LoadRegTypeLib(kLibId, 1, 0, 0, &library), S_OK);
    ITypeInfo* info = nullptr;
    ASSERT_EQ(library->GetTypeInfoOfGuid(kDispatchIid, &info), S_OK);
    // Mixed-case names show that the lookup ignores case; the property named value has id 0.
    std::u16string fire = u"fIRE", value = u"VALUE";
    LPOLESTR names[] = {fire.data(), value.data()};
    MEMBERID ids[2] = {};
    EXPECT_EQ(info->GetIDsOfNames(names, 2, ids), S_OK);
    EXPECT_EQ(ids[0], kFire);
    EXPECT_EQ(ids[1], 0);
    // Room for three names; GetNames reports two, the method and its one parameter, and each
    // returned BSTR must be freed.
    BSTR memberNames[3] = {};
    UINT count = 0;
    ASSERT_EQ(info->GetNames(kFire, memberNames, 3, &count), S_OK);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(AnsiFromBstr(memberNames[0]) + "(" + AnsiFromBstr(memberNames[1]) + ")", "Fire(value)");
    for (UINT i = 0; i < count; ++i) SysFreeString(memberNames[i]);
    // Only version 1.0 of the library is registered, so asking for 2.0 fails.
    EXPECT_EQ(LoadRegTypeLib(kLibId, 2, 0, 0, &library), TYPE_E_LIBNOTREGISTERED);

    // A ProgID never names a root key of the registry, and unregistering another class leaves ours.
    ControlClassRegistration rogue{kLibId, "CLSID", "Rogue", KV_TEST_CONTROL_PATH, 1, false, 0, kLibId, 1, 0};
    EXPECT_EQ(RegisterControlClass(rogue), E_INVALIDARG);
    EXPECT_EQ(UnregisterClassEntries(kLibId, kProgId), S_OK);
    EXPECT_EQ(CLSIDFromProgID(u"KvTest.TestCtrl.1", &clsid), S_OK);
    EXPECT_TRUE(RegistryKeyExists(ClassKey()));

    // Unregistering takes it all away again.
    ASSERT_EQ(Export<DllRegisterServerProc>("DllUnregisterServer")(), S_OK);
    EXPECT_EQ(CLSIDFromProgID(u"KvTest.TestCtrl.1", &clsid), CO_E_CLASSSTRING);
    EXPECT_FALSE(RegistryKeyExists(ClassKey()));
    // With the entries gone a ProgID no longer converts to a class id, while a class id converts
    // but finds no class.
    EXPECT_EQ(site_->CreateControl(kProgId), CO_E_CLASSSTRING);
    EXPECT_EQ(site_->CreateControl(kClsid), REGDB_E_CLASSNOTREG);
}

TEST_F(ControlSiteTest, ClassesAreCreatedOnlyFromServersNamedByAbsolutePath) {
    const std::string server = ClassKey() + "\\InprocServer32";
    struct Case {
        const char* path;
        HRESULT expected;
    };
    // Relative paths are refused as unregistered, an absolute path that does not exist fails to
    // load, and only the real absolute path creates the control.
    const Case cases[] = {
        {"libKvTestCtrl.so", REGDB_E_CLASSNOTREG},
        {"sub/libKvTestCtrl.so", REGDB_E_CLASSNOTREG},
        {"/nowhere/libKvTestCtrl.so", CO_E_DLLNOTFOUND},
        {KV_TEST_CONTROL_PATH, S_OK},
    };
    for (const Case& c : cases) {
        // Each case rewrites the default value of InprocServer32 before creating by ProgID.
        ASSERT_TRUE(SetRegistryValue(server, kDefaultValue, c.path));
        EXPECT_EQ(site_->CreateControl(kProgId), c.expected) << c.path;
    }
    // Names that are unknown, hold a backslash or bracket, are empty, or name the root key itself
    // all fail as bad class strings.
    for (const char* bad : {"No.Such.Control", "..\\CLSID", "KvTest.TestCtrl.1]", "", "clsid"})
        EXPECT_EQ(site_->CreateControl(bad), CO_E_CLASSSTRING) << bad;
}

TEST_F(ControlSiteTest, TheControlLivesInAChildWindowOfTheSite) {
    ASSERT_EQ(site_->CreateControl(kProgId), S_OK);
    const win::HWND window = site_->ControlWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(win::GetParent(window), win::WindowFromWidget(site_));
    win::RECT client{};
    win::GetClientRect(window, &client);
    // The control window fills the site: its client area matches the 200 by 100 geometry set in
    // SetUp.
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 100);
    // Resizing the site resizes the window with it.
    site_->resize(120, 60);
    win::GetClientRect(window, &client);
    EXPECT_EQ(client.right, 120);

    // Closing destroys the window while the control lives, then frees the control, and the server
    // knows it is unused.
    site_->DestroyControl();
    EXPECT_FALSE(win::IsWindow(window));
    EXPECT_EQ(Log(), "window destroyed;freed;");
    // S_OK from DllCanUnloadNow means the library holds no live objects.
    EXPECT_EQ(Export<DllCanUnloadNowProc>("DllCanUnloadNow")(), S_OK);
}

TEST_F(ControlSiteTest, PropertiesAreSavedToABagAndLoadedBack) {
    ASSERT_EQ(site_->CreateControl(kProgId), S_OK);
    EXPECT_EQ(Get(kFlag), -1);  // a new control takes its defaults
    EXPECT_EQ(Get(DISPID_ENABLED), -1);
    ASSERT_EQ(site_->PutText(kCaption, "Caf\xe9 plan"), S_OK);
    ASSERT_EQ(site_->PutLong(kCount, VT_I4, 7), S_OK);
    // Flag is a boolean property, so its value goes in as VT_BOOL; 0 is false.
    ASSERT_EQ(site_->PutLong(kFlag, VT_BOOL, 0), S_OK);
    ASSERT_EQ(site_->PutLong(DISPID_BACKCOLOR, VT_I4, 0x123456), S_OK);
    // The bag starts with one reference, which the test releases at its end.
    auto* bag = new PropertyBag;
    ASSERT_EQ(site_->SaveProperties(bag), S_OK);
    // The bag holds each property under its name.
    EXPECT_EQ(TextOf(*bag->Find(u"Caption")), "Caf\xe9 plan");

    // Creating with the bag makes a new control that loads its properties from the bag, so each
    // value set above reads back.
    ASSERT_EQ(site_->CreateControl(kProgId, bag), S_OK);
    EXPECT_EQ(GetText(kCaption), "Caf\xe9 plan");
    EXPECT_EQ(Get(kCount), 7);
    EXPECT_EQ(Get(kFlag), 0);
    EXPECT_EQ(Get(DISPID_BACKCOLOR), 0x123456);
    bag->Release();
}

TEST_F(ControlSiteTest, LoadingKeepsWhatIsMissingAndReportsWhatIsBad) {
    // Nothing stored for Flag: it takes its default. A count that is no number is refused with a
    // clear error and the properties around it still load.
    auto* bag = new PropertyBag;
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = BstrFromAnsi("many");
    // Text that is no number goes in for Count, and plain text for Caption.
    bag->Write(u"Count", &text);
    VariantClear(&text);
    text.vt = VT_BSTR;
    text.bstrVal = BstrFromAnsi("kept");
    bag->Write(u"Caption", &text);
    VariantClear(&text);
    // The type mismatch comes back as the result of creating the control.
    EXPECT_EQ(site_->CreateControl(kProgId, bag), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(GetText(kCaption), "kept");
    EXPECT_EQ(Get(kFlag), -1);

    // A setter that raises an error ends the exchange: the properties after it are not loaded.
    VARIANT value = Long(-5);
    // -5 is a number, so it passes the type check and reaches the control's setter, which refuses
    // it.
    bag->Write(u"Count", &value);
    VARIANT off;
    VariantInit(&off);
    off.vt = VT_BOOL;
    off.boolVal = VARIANT_FALSE;
    bag->Write(u"Flag", &off);
    EXPECT_EQ(site_->CreateControl(kProgId, bag), CtlError(0) | kCountError);
    // Flag was written as false yet stays at its default -1, which shows that loading stopped
    // before it.
    EXPECT_EQ(Get(kFlag), -1);
    bag->Release();
}

TEST_F(ControlSiteTest, EventHandlersChangeByReferenceArgumentsAndCallBack) {
    ASSERT_EQ(site_->CreateControl(kProgId), S_OK);
    ASSERT_EQ(site_->PutText(kCaption, "before"), S_OK);
    ASSERT_EQ(site_->PutLong(kCount, VT_I4, 3), S_OK);
    std::string seen;
    // The handler runs inside CallMethod and calls back into the control while the event is still
    // in progress.
    site_->SetEventHandler(kChanged, [&](EventArgs& args) {
        LONG count = 0;
        EXPECT_EQ(site_->GetLong(kCount, &count), S_OK);  // back into the control during its event
        seen = std::to_string(args.Long(0)) + " " + args.Text(1) + " " + std::to_string(count);
        args.SetLong(0, 42);
        args.SetText(1, "after");
    });
    VARIANT result;
    // Fire raises kChanged with its number and the caption; the number the handler writes back
    // becomes the method's result, and the text it writes becomes the caption.
    ASSERT_EQ(site_->CallMethod(kFire, {Long(5)}, &result), S_OK);
    EXPECT_EQ(seen, "5 before 3");
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 42);
    EXPECT_EQ(GetText(kCaption), "after");

    // A handler may destroy the control; the call still ends cleanly.
    site_->SetEventHandler(kChanged, [&](EventArgs&) { site_->DestroyControl(); });
    EXPECT_EQ(site_->CallMethod(kFire, {Long(1)}, &result), S_OK);
    // Control() is null once the control is destroyed, and the log shows the same two steps as a
    // plain destroy.
    EXPECT_EQ(site_->Control(), nullptr);
    EXPECT_EQ(Log(), "window destroyed;freed;");
}

TEST_F(ControlSiteTest, StockEventsComeFromTheWindowsMessages) {
    ASSERT_EQ(site_->CreateControl(kProgId), S_OK);
    const win::HWND window = site_->ControlWindow();
    std::string seen;
    site_->SetEventHandler(DISPID_MOUSEDOWN, [&](EventArgs& args) {
        // Long(0) is the button and Long(2) and Long(3) are the x and y of the press.
        seen += "down " + std::to_string(args.Long(0)) + " " + std::to_string(args.Long(2)) + "," +
                std::to_string(args.Long(3)) + ";";
    });
    site_->SetEventHandler(DISPID_CLICK, [&](EventArgs&) { seen += "click;"; });
    site_->SetEventHandler(DISPID_KEYPRESS, [&](EventArgs& args) { args.SetLong(0, 0); });  // swallows it
    win::SendMessage(window, win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::MAKELPARAM(12, 34));
    win::SendMessage(window, win::WM_LBUTTONUP, 0, win::MAKELPARAM(12, 34));
    // A press and release at one point give MouseDown with button 1 at 12,34, then Click.
    EXPECT_EQ(seen, "down 1 12,34;click;");

    // A handler that destroys the control during a message of its window leaves nothing dangling.
    site_->SetEventHandler(DISPID_KEYDOWN, [&](EventArgs&) { site_->DestroyControl(); });
    win::SendMessage(window, win::WM_KEYDOWN, 'A', 0);
    EXPECT_FALSE(win::IsWindow(window));
    EXPECT_EQ(Log(), "window destroyed;freed;");
}

TEST_F(ControlSiteTest, ErrorsReachTheHostAsHresultAndText) {
    ASSERT_EQ(site_->CreateControl(kProgId), S_OK);
    // Each case makes one failing call and names the scode and description its OleError must
    // carry.
    struct Case {
        const char* what;
        std::function<HRESULT(OleError*)> call;
        SCODE scode;
        const char* text;
    };
    VARIANT result;
    const Case cases[] = {
        {"setter error", [&](OleError* e) { return site_->PutLong(kCount, VT_I4, -1, e); },
         CtlError(0) | kCountError, kCountErrorText},
        {"write-only", [&](OleError* e) { return site_->GetProperty(kWriteOnly, &result, e); },
         static_cast<SCODE>(0x800A018A), "Property is write-only"},
        {"read-only", [&](OleError* e) { return site_->PutLong(kRunMode, VT_I2, 1, e); },
         static_cast<SCODE>(0x800A017F), "Property is read-only"},
    };
    for (const Case& c : cases) {
        OleError error;
        // Each of these errors comes back as DISP_E_EXCEPTION, with the detail in the OleError.
        EXPECT_EQ(c.call(&error), DISP_E_EXCEPTION) << c.what;
        EXPECT_EQ(error.scode, c.scode) << c.what;
        EXPECT_EQ(error.description, c.text) << c.what;
    }
    OleError error;
    // An unknown id is not an exception: the HRESULT comes back directly and is also put in the
    // error's scode.
    EXPECT_EQ(site_->GetProperty(999, &result, &error), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(error.scode, DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(Get(kCount), 0);  // the failed put changed nothing
    // Names resolve without regard to case, stock properties included; an unknown name gives
    // DISPID_UNKNOWN.
    EXPECT_EQ(site_->IdOfName("count"), kCount);
    EXPECT_EQ(site_->IdOfName("BackColor"), DISPID_BACKCOLOR);
    EXPECT_EQ(site_->IdOfName("nothing"), DISPID_UNKNOWN);
}

TEST_F(ControlSiteTest, TheControlAsksTheSiteForAmbientProperties) {
    // The display name is set before creation, so the control can read it as an ambient property.
    site_->SetDisplayName("Ryx321");
    ASSERT_EQ(site_->CreateControl(kProgId), S_OK);
    // kRunMode reads 2 in user mode and 1 after SetUserMode(false), so the control asks the site
    // again on each read.
    EXPECT_EQ(Get(kRunMode), 2);
    EXPECT_EQ(GetText(kDisplayName), "Ryx321");
    site_->SetUserMode(false);
    EXPECT_EQ(Get(kRunMode), 1);
    // The ambient font is the site's widget font.
    site_->setFont(QFont("DejaVu Sans", 11));
    // The ambient font reads as its family and point size joined by a comma.
    EXPECT_EQ(GetText(kAmbientFont), "DejaVu Sans,11");
}

TEST_F(ControlSiteTest, KeysGoToTheControlBeforeTheFormsShortcuts) {
    int copies = 0, quits = 0;
    auto* copy = new QAction(form_.get());
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    QObject::connect(copy, &QAction::triggered, [&] { ++copies; });
    auto* quit = new QAction(form_.get());
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    QObject::connect(quit, &QAction::triggered, [&] { ++quits; });
    form_->addAction(copy);
    form_->addAction(quit);
    ASSERT_EQ(site_->CreateControl(kProgId), S_OK);
    const win::HWND window = site_->ControlWindow();

    // A key the form has a shortcut for is held back from Qt's shortcut map for the control.
    QWidget* widget = win::WidgetFromWindow(window);
    QKeyEvent overrideQ(QEvent::ShortcutOverride, Qt::Key_Q, Qt::ControlModifier);
    // ignore() first, so isAccepted() afterwards shows only what the control's widget decided.
    overrideQ.ignore();
    QApplication::sendEvent(widget, &overrideQ);
    EXPECT_TRUE(overrideQ.isAccepted());
    QKeyEvent overrideZ(QEvent::ShortcutOverride, Qt::Key_Z, Qt::ControlModifier);
    overrideZ.ignore();
    QApplication::sendEvent(widget, &overrideZ);
    EXPECT_FALSE(overrideZ.isAccepted());

    BYTE keys[256] = {};
    // Marks Ctrl as held down, so the posted key messages read as Ctrl+C, Ctrl+Q and Ctrl+Z.
    keys[win::VK_CONTROL] = 0x80;
    win::SetKeyboardState(keys);
    for (win::WPARAM key : {win::WPARAM('C'), win::WPARAM('Q'), win::WPARAM('Z')})
        win::PostMessage(window, win::WM_KEYDOWN, key, 0);
    // Run twice, so events queued while the first batch is handled are delivered too.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(Get(kLastKey), 'C');  // the control took Ctrl+C ...
    EXPECT_EQ(copies, 0);           // ... so the form's Ctrl+C did not run
    EXPECT_EQ(quits, 1);            // Ctrl+Q it left to the form
    EXPECT_EQ(Get(kKeysSeen), 1);   // only Ctrl+Z reached the window
    // Ctrl is let go again, so the keyboard state does not carry into later tests.
    keys[win::VK_CONTROL] = 0;
    win::SetKeyboardState(keys);
}

TEST_F(ControlSiteTest, PropertyPagesEditTheControlInAQtDialog) {
    ASSERT_EQ(site_->CreateControl(kProgId), S_OK);
    ISpecifyPropertyPages* specify = nullptr;
    ASSERT_EQ(site_->Control()->QueryInterface(IID_ISpecifyPropertyPages, reinterpret_cast<void**>(&specify)),
              S_OK);
    CAUUID pages{};
    // GetPages fills a task-allocated array, freed with CoTaskMemFree after the frame closes.
    ASSERT_EQ(specify->GetPages(&pages), S_OK);
    specify->Release();
    // The control names two pages, the first its own kPageClsid.
    ASSERT_EQ(pages.cElems, 2u);
    EXPECT_EQ(pages.pElems[0], kPageClsid);

    // The user clears the check box, picks the second border style and presses OK.
    QString tabTitle;
    // OleCreatePropertyFrame runs a modal dialog, so the user's actions are queued to run from
    // inside its event loop.
    QTimer::singleShot(0, [&] {
        QWidget* frame = QApplication::activeModalWidget();
        ASSERT_NE(frame, nullptr);
        auto* tabs = frame->findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->count(), 1);  // the unregistered stock page is left out
        tabTitle = tabs->tabText(0);
        auto* flag = frame->findChild<QCheckBox*>();
        EXPECT_TRUE(flag->isChecked());  // filled from the control
        flag->setChecked(false);
        frame->findChild<QComboBox*>()->setCurrentIndex(1);
        // Pressing OK applies the page to the control and closes the modal frame, letting
        // OleCreatePropertyFrame return.
        frame->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    IUnknown* objects[] = {site_->Control()};
    // One object and both page ids go to the frame.
    EXPECT_EQ(OleCreatePropertyFrame(win::WindowFromWidget(form_.get()), 0, 0, u"Properties", 1, objects,
                                     pages.cElems, pages.pElems, 0, 0, nullptr),
              S_OK);
    CoTaskMemFree(pages.pElems);
    EXPECT_EQ(tabTitle, "General");
    EXPECT_EQ(Get(kFlag), 0);
    EXPECT_EQ(Get(DISPID_BORDERSTYLE), 1);
}

}  // namespace
}  // namespace ole
