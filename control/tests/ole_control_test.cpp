// The control as hosts see it: registered from libRyx32.so, made by ProgID on a form through a
// control site, and driven by dispatch number.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QMessageBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "control/ryx32_ids.h"
#include "platform/ole/bstr.h"
#include "platform/ole/class_factory.h"
#include "platform/ole/com_create.h"
#include "platform/ole/ole_control.h"
#include "platform/ole/control_site.h"
#include "platform/ole/picture.h"
#include "platform/ole/property_bag.h"
#include "platform/ole/registry.h"
#include "platform/ole/task_memory.h"
#include "platform/ole/type_library.h"
#include "platform/ole/variant.h"
#include "platform/win/dropped_files.h"
#include "platform/win/modules.h"
#include "platform/win/user.h"
#include "platform/win/window_widget.h"

namespace ole {
namespace {

// The scode that the run-time getters return when the control is in design mode, as the
// design-mode test checks.
constexpr SCODE kGetNotSupported = static_cast<SCODE>(0x800A018A);
constexpr SCODE kUserDefined = static_cast<SCODE>(0x800A3A98);  // 0x800A0000 + 15000

// Dispatch numbers used below.
constexpr DISPID kCaretWidth = 12;
constexpr DISPID kDataChanged = 107;
constexpr DISPID kDataType = 24;
constexpr DISPID kDocWidth = 26;
constexpr DISPID kF2ON = 32;
constexpr DISPID kFileName = 35;
constexpr DISPID kFontFamily = 41;
constexpr DISPID kInternalBound = 56;
constexpr DISPID kUnDoAction = 94;
constexpr DISPID kMousePointer = 5;
constexpr DISPID kNumParagraphs = 125;
constexpr DISPID kRyxStruct = 126;
constexpr DISPID kScrollBarH = 76;
constexpr DISPID kSelText = 83;
constexpr DISPID kTabEnabled = 90;
constexpr DISPID kTabStep = 91;
constexpr DISPID kDpTabStep = 101;
constexpr DISPID kTextLength = 123;
constexpr DISPID kWriteProtect = 95;
constexpr DISPID kBackPictureY = 8;
constexpr DISPID kClearAll = 118;

// The registry key for the class, built from the CLSID's string. The registration test reads
// values under it and checks that it is gone after unregistering.
std::string ClassKey() {
    return "CLSID\\" + GuidToString(CLSID_Ryx32);
}

class OleControl : public ::testing::Test {
  protected:
    // Each test registers the library again, so a test that unregisters leaves no trace for the
    // next one. The site is placed on a shown form, so controls made in it get real windows.
    void SetUp() override {
        module_ = win::LoadLibrary(RYX32_LIBRARY_PATH);
        ASSERT_NE(module_, nullptr);
        ASSERT_EQ(Export<DllRegisterServerProc>("DllRegisterServer")(), S_OK);
        form_ = std::make_unique<QWidget>();
        form_->resize(500, 400);
        // A raw pointer because the form is its parent and deletes it. It must not be deleted
        // separately.
        site_ = new ControlSite(form_.get());
        site_->setObjectName("Ryx1");
        site_->setGeometry(10, 10, 300, 200);
        form_->show();
    }
    void TearDown() override {
        // The form goes first, so the site and any control it holds are destroyed while the
        // library that made them is still loaded.
        form_.reset();
        win::FreeLibrary(module_);
    }

    // T is the function-pointer type of the named export.
    template <class T>
    T Export(const char* name) {
        return reinterpret_cast<T>(win::GetProcAddress(module_, name));
    }
    LONG Get(DISPID id) {
        // Starts at -999 so a failed GetLong shows a telling value. The EXPECT lets the test go on
        // and names the dispid.
        LONG value = -999;
        EXPECT_EQ(site_->GetLong(id, &value), S_OK) << "dispid " << id;
        return value;
    }
    std::string GetText(DISPID id) {
        VARIANT var;
        EXPECT_EQ(site_->GetProperty(id, &var), S_OK) << "dispid " << id;
        // The control's texts are OLE strings of 8-bit bytes.
        std::string text = var.vt == VT_BSTR ? BytesFromBstr(var.bstrVal) : "<not text>";
        VariantClear(&var);
        return text;
    }
    LONG Call(DISPID id) {
        VARIANT result;
        VariantInit(&result);
        EXPECT_EQ(site_->CallMethod(id, {}, &result), S_OK) << "dispid " << id;
        VARIANT asLong;
        VariantInit(&asLong);
        // The method's result is coerced to a 4-byte integer, so methods returning shorts or
        // booleans still compare against LONG values.
        VariantChangeType(&asLong, &result, 0, VT_I4);
        VariantClear(&result);
        return asLong.lVal;
    }

    win::HMODULE module_ = nullptr;
    std::unique_ptr<QWidget> form_;
    ControlSite* site_ = nullptr;  // owned by the form
};

TEST_F(OleControl, RegistersItsClassProgIdTypeLibraryAndCategories) {
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(u"Ryx32.Ryx32Ctrl.1", &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_Ryx32);
    // The ProgID must resolve to the same CLSID that the library's header declares.
    EXPECT_EQ(RegistryValue(ClassKey()), "Ryx32 Control");
    EXPECT_EQ(RegistryValue(ClassKey() + "\\MiscStatus\\1"), "131473");
    for (const GUID& category : {CATID_SafeForScripting, CATID_SafeForInitializing})
        EXPECT_TRUE(RegistryKeyExists(ClassKey() + "\\Implemented Categories\\" + GuidToString(category)));
    EXPECT_EQ(RegistryValue("Component Categories\\" + GuidToString(CATID_SafeForInitializing), "409"),
              "Controls safely initializable from persistent data");

    ITypeLib* library = nullptr;
    ASSERT_EQ(LoadRegTypeLib(LIBID_Ryx32Lib, 1, 0, 0, &library), S_OK);
    BSTR help = nullptr;
    ASSERT_EQ(library->GetDocumentation(-1, nullptr, &help, nullptr, nullptr), S_OK);
    EXPECT_EQ(AnsiFromBstr(help), "Ryx32 OLE Control module");
    SysFreeString(help);
    ITypeInfo* events = nullptr;
    ASSERT_EQ(library->GetTypeInfoOfGuid(IID_DRyx32Events, &events), S_OK);
    // GetIDsOfNames takes the member name first and then its parameters. A parameter's id is its
    // position, so FIndex is DropFile's fourth parameter, as index 3 in the drop test confirms.
    std::u16string name = u"DropFile", param = u"FIndex";
    LPOLESTR names[] = {name.data(), param.data()};
    MEMBERID ids[2] = {};
    EXPECT_EQ(events->GetIDsOfNames(names, 2, ids), S_OK);
    EXPECT_EQ(ids[0], 6);
    EXPECT_EQ(ids[1], 3);
    events->Release();

    // With the class key gone, creating by ProgID fails with CO_E_CLASSSTRING because the ProgID
    // no longer resolves.
    ASSERT_EQ(Export<DllRegisterServerProc>("DllUnregisterServer")(), S_OK);
    EXPECT_FALSE(RegistryKeyExists(ClassKey()));
    EXPECT_EQ(site_->CreateControl(kRyx32ProgId), CO_E_CLASSSTRING);
}

TEST_F(OleControl, TheControlWithTheFocusIsTheUIActiveOne) {
    auto* second = new ControlSite(form_.get());
    second->setGeometry(10, 220, 300, 150);
    ASSERT_EQ(site_->CreateControl(kRyx32ProgId), S_OK);
    ASSERT_EQ(second->CreateControl(kRyx32ProgId), S_OK);
    // Creation alone does not make the control UI-active; only the focus does.
    EXPECT_FALSE(site_->IsUIActive());
    win::SetFocus(site_->ControlWindow());
    EXPECT_TRUE(site_->IsUIActive());
    EXPECT_FALSE(second->IsUIActive());
    // The focus moving on makes the next control UI-active and deactivates the first.
    win::SetFocus(second->ControlWindow());
    EXPECT_FALSE(site_->IsUIActive());
    EXPECT_TRUE(second->IsUIActive());
    // Destroying the control ends its UI activity as well.
    second->DestroyControl();
    EXPECT_FALSE(second->IsUIActive());
}

TEST_F(OleControl, PropertiesGoThroughTheEngineByDispatchNumber) {
    ASSERT_EQ(site_->CreateControl(kRyx32ProgId), S_OK);
    struct Case {
        DISPID id;
        VARTYPE vt;
        LONG put;
        LONG expected;
    };
    // Order matters: the ScrollBarH case with 5 expects the 2 left by the case before it, since an
    // out-of-range put keeps the old value and still answers S_OK.
    const Case cases[] = {
        {kCaretWidth, VT_I2, 3, 3},   {kDocWidth, VT_I4, 7200, 7200}, {kWriteProtect, VT_I2, 1, 1},
        {kTabEnabled, VT_BOOL, 0, 0}, {kF2ON, VT_BOOL, 0, 0},         {kMousePointer, VT_I2, 11, 11},
        {kScrollBarH, VT_I2, 2, 2},   {kScrollBarH, VT_I2, 5, 2},  // outside 0..2: ignored without error
        {kTabStep, VT_I2, 720, 720},  {kDpTabStep, VT_I2, 360, 360},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(site_->PutLong(c.id, c.vt, c.put), S_OK) << "dispid " << c.id;
        EXPECT_EQ(Get(c.id), c.expected) << "dispid " << c.id;
    }
    // The DP tab step was put after TabStep, yet TabStep still reads 720, so the two are separate
    // values.
    EXPECT_EQ(Get(kTabStep), 720);  // the DP tab step is its own
    ASSERT_EQ(site_->PutText(DISPID_TEXT, "Hello world"), S_OK);
    EXPECT_EQ(GetText(DISPID_TEXT), "Hello world");
    // 11 is the length of "Hello world"; the property is read by calling it as a method.
    EXPECT_EQ(Call(kTextLength), 11);
    EXPECT_EQ(Call(kNumParagraphs), 1);
    ASSERT_EQ(site_->PutText(kFileName, "C:\\plans\\Plan 1.rtf"), S_OK);
    EXPECT_EQ(GetText(kFileName), "C:\\plans\\Plan 1.rtf");
    EXPECT_EQ(GetText(kInternalBound), "Hello world");  // DataType 0: plain text
    // DataType 2 switches the bound value to RTF, which carries a font table around the text.
    ASSERT_EQ(site_->PutLong(kDataType, VT_I2, 2), S_OK);
    const std::string rtf = GetText(kInternalBound);
    EXPECT_NE(rtf.find("\\fonttbl"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("Hello world"), std::string::npos) << rtf;
    // A bound value put in is a new document: the edits before it cannot be undone into it.
    ASSERT_GT(Get(kUnDoAction), 0);
    ASSERT_EQ(site_->PutText(kInternalBound, "{\\rtf1 Bound\\par}"), S_OK);
    EXPECT_EQ(Get(kUnDoAction), 0);
    // The bound RTF's \par comes back as the "\r\n" paragraph end of the plain text.
    EXPECT_EQ(GetText(DISPID_TEXT), "Bound\r\n");
    // The window's creation gave the control its default palette, a bitmap.
    VARIANT palette;
    ASSERT_EQ(site_->GetProperty(105, &palette), S_OK);
    ASSERT_EQ(palette.vt, VT_DISPATCH);
    IPicture* picture = nullptr;
    ASSERT_EQ(palette.pdispVal->QueryInterface(IID_IPicture, reinterpret_cast<void**>(&picture)), S_OK);
    SHORT type = 0;
    picture->get_Type(&type);
    EXPECT_EQ(type, PICTYPE_BITMAP);
    picture->Release();
    VariantClear(&palette);
    // An object that is not one of the platform's pictures is refused, not taken on trust.
    VARIANT notAPicture;
    VariantInit(&notAPicture);
    notAPicture.vt = VT_DISPATCH;
    // The control's own dispatch interface serves as a dispatch value that is not a picture.
    notAPicture.pdispVal = site_->Control();
    OleError refused;
    EXPECT_EQ(site_->PutProperty(73, notAPicture, &refused), DISP_E_EXCEPTION);
    EXPECT_EQ(refused.scode, CTL_E_INVALIDPROPERTYVALUE);
    // ClearAll empties the document, so the length drops from the earlier text to 0.
    Call(kClearAll);
    EXPECT_EQ(Call(kTextLength), 0);
}

TEST_F(OleControl, AnEngineErrorReachesTheHostWithItsCodeAndText) {
    ASSERT_EQ(site_->CreateControl(kRyx32ProgId), S_OK);
    OleError error;
    // 101 is refused by the engine. The dispatch layer reports that refusal as DISP_E_EXCEPTION
    // with the engine's code and text in the error.
    EXPECT_EQ(site_->PutLong(kCaretWidth, VT_I2, 101, &error), DISP_E_EXCEPTION);
    EXPECT_EQ(error.scode, kUserDefined);
    EXPECT_EQ(error.description, "User Defined Error");
    // 1 is a new control's caret width, still in place after the refusal.
    EXPECT_EQ(Get(kCaretWidth), 1);  // a refused set changes nothing
}

TEST_F(OleControl, DesignModeRefusesOnlyTheRunTimeGetters) {
    // Set before creation, so the control starts in design mode.
    site_->SetUserMode(false);
    ASSERT_EQ(site_->CreateControl(kRyx32ProgId), S_OK);
    for (DISPID id : {kSelText, kTabStep, DISPID_HWND}) {
        VARIANT var;
        OleError error;
        EXPECT_EQ(site_->GetProperty(id, &var, &error), DISP_E_EXCEPTION) << "dispid " << id;
        EXPECT_EQ(error.scode, kGetNotSupported) << "dispid " << id;
    }
    OleError error;
    VARIANT result;
    EXPECT_EQ(site_->CallMethod(kRyxStruct, {}, &result, &error), DISP_E_EXCEPTION);
    EXPECT_EQ(error.scode, kGetNotSupported);
    // Get's own EXPECT checks S_OK, so these reads show that other getters still work in design
    // mode.
    for (DISPID id : {kFontFamily, kDataChanged, kCaretWidth, kDocWidth}) Get(id);
    // Puts and methods other than RyxStruct keep working in design mode.
    ASSERT_EQ(site_->PutText(kFileName, "a.rtf"), S_OK);
    EXPECT_EQ(GetText(kFileName), "a.rtf");
    EXPECT_EQ(Call(kNumParagraphs), 1);
}

TEST_F(OleControl, TheAboutBoxShowsTheAboutTextUnderTheControlsOwnIcon) {
    site_->SetUserMode(false);  // it works in design mode too
    ASSERT_EQ(site_->CreateControl(kRyx32ProgId), S_OK);
    const std::string about = GetText(DISPID_RYX_About);
    QString shownText;
    QImage shownIcon;
    bool closed = false;
    // Call blocks inside the box's own modal loop, so the box is handled from timers. The closure
    // holds the shared pointer to itself so copies queued by singleShot can run it again.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [&, poll] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Not shown yet: the check runs again a millisecond later until the box is the active
        // modal widget.
        if (!box || !box->isVisible()) {
            QTimer::singleShot(1, *poll);
            return;
        }
        shownText = box->text();
        shownIcon = box->iconPixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        // Clicking the first button closes the box and lets Call return with closed already set.
        box->buttons().front()->click();
        closed = true;
        *poll = nullptr;
    };
    QTimer::singleShot(0, *poll);
    Call(DISPID_ABOUTBOX);
    ASSERT_TRUE(closed);
    EXPECT_EQ(shownText.toStdString(), about);
    // The control's page of text with the red caret, not a system icon: clear corners, a black
    // page edge, navy lines of text and the caret.
    ASSERT_EQ(shownIcon.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(shownIcon.pixel(0, 0)), 0);
    EXPECT_EQ(shownIcon.pixel(5, 20), qRgb(0, 0, 0));
    EXPECT_EQ(shownIcon.pixel(10, 9), qRgb(0, 0, 128));
    EXPECT_EQ(shownIcon.pixel(20, 16), qRgb(192, 0, 0));
}

TEST_F(OleControl, ThirtyPropertiesPersistThroughAPropertyBag) {
    ASSERT_EQ(site_->CreateControl(kRyx32ProgId), S_OK);
    ASSERT_EQ(site_->PutLong(kCaretWidth, VT_I2, 4), S_OK);
    ASSERT_EQ(site_->PutLong(kBackPictureY, VT_I4, 33), S_OK);
    ASSERT_EQ(site_->PutLong(kMousePointer, VT_I2, 7), S_OK);
    ASSERT_EQ(site_->PutText(kFileName, "plan.rtf"), S_OK);
    // The bag is reference counted, so it is released rather than deleted at the end.
    auto* bag = new PropertyBag;
    ASSERT_EQ(site_->SaveProperties(bag), S_OK);
    int persisted = 0;
    for (const std::u16string& name : bag->Names())
        if (name[0] != u'_' && name != u"BackColor" && name != u"Enabled") ++persisted;
    EXPECT_EQ(persisted, 30);
    for (const char16_t* name :
         {u"DirectScreenOut", u"BorderStyle", u"FontColor", u"BackPicture", u"FileName", u"MousePointer",
          u"OleVerb", u"F3ON", u"SelFType", u"Palette", u"PrinterDC"})
        EXPECT_NE(bag->Find(name), nullptr);
    EXPECT_EQ(bag->Find(u"ShowHidden"), nullptr);  // not persisted
    // A never-set picture is stored as an empty picture.
    const VARIANT* picture = bag->Find(u"BackPicture");
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->vt, VT_DISPATCH);
    ASSERT_NE(picture->pdispVal, nullptr);

    // The stored values come back; a stored control without CaretWidth keeps its default.
    auto* partial = new PropertyBag;
    for (const std::u16string& name : bag->Names())
        if (name != u"CaretWidth") partial->Write(name.c_str(), const_cast<VARIANT*>(bag->Find(name)));
    // CreateControl with a bag replaces the site's control with a new one loaded from that bag.
    ASSERT_EQ(site_->CreateControl(kRyx32ProgId, bag), S_OK);
    EXPECT_EQ(Get(kCaretWidth), 4);
    EXPECT_EQ(Get(kBackPictureY), 33);
    EXPECT_EQ(Get(kMousePointer), 7);
    EXPECT_EQ(GetText(kFileName), "plan.rtf");
    ASSERT_EQ(site_->CreateControl(kRyx32ProgId, partial), S_OK);
    // Without CaretWidth in the bag, the new control keeps its default of 1, while the other
    // stored values still load.
    EXPECT_EQ(Get(kCaretWidth), 1);
    EXPECT_EQ(Get(kBackPictureY), 33);
    bag->Release();
    partial->Release();
}

// Every stored property, each at a value other than a new control's, reads back the same from a
// control loaded from the bag: window creation after the load must not put defaults back.
TEST_F(OleControl, EveryStoredPropertyAtANonDefaultValueSurvivesSaveAndLoad) {
    struct Stored {
        const char* name;
        DISPID id;
        VARTYPE vt;
        LONG value;
    };
    const Stored stored[] = {
        {"DirectScreenOut", 25, VT_BOOL, 0},
        {"BufferedKbd", 111, VT_BOOL, 0},
        {"BorderStyle", DISPID_BORDERSTYLE, VT_I2, 0},
        {"FontColor", 40, VT_I4, 0x123456},
        {"ObjectRefreshMethod", 106, VT_I2, 0},
        {"WriteProtect", 95, VT_I2, 1},
        {"DocWidth", 26, VT_I4, 5000},
        {"BackPictureX", 7, VT_I4, 21},
        {"BackPictureY", 8, VT_I4, 33},
        {"ScrollBarV", 77, VT_I2, 1},
        {"ScrollBarH", 76, VT_I2, 1},
        {"F2ON", 32, VT_BOOL, 0},
        {"FormatPaste", 53, VT_BOOL, 0},
        {"Overtype", 65, VT_BOOL, -1},
        {"BackStyle", 9, VT_I2, 0},
        {"CaretWidth", 12, VT_I2, 4},
        {"TabEnabled", 90, VT_BOOL, 0},
        {"MouseHPointer", 60, VT_I2, 2},
        {"MousePointer", 5, VT_I2, 7},
        {"OleVerb", 1, VT_I2, 3},
        {"DataType", 24, VT_I2, 3},
        {"F3ON", 3, VT_BOOL, 0},
        {"OleCode", 63, VT_I2, 35},
        {"ChangeEventMask", 13, VT_I4, 1},
        {"DropFileMode", 27, VT_I2, 1},
        {"PrinterDC", 74, VT_BOOL, -1},
        {"SelFType", 2, VT_I2, 45},
    };
    ASSERT_EQ(site_->CreateControl(kRyx32ProgId), S_OK);
    std::vector<LONG> before;
    for (const Stored& s : stored) {
        SCOPED_TRACE(s.name);
        // Each property is read before the put, to confirm afterwards that the stored value
        // differs from a new control's.
        const LONG fresh = Get(s.id);
        EXPECT_EQ(site_->PutLong(s.id, s.vt, s.value), S_OK);
        // What the control reports after the put is recorded, not the value put. A coerced value
        // is then compared as the control reports it.
        before.push_back(Get(s.id));
        EXPECT_NE(before.back(), fresh);
    }
    ASSERT_EQ(site_->PutText(kFileName, "plan.ryx"), S_OK);
    auto* bag = new PropertyBag;
    ASSERT_EQ(site_->SaveProperties(bag), S_OK);
    // A new control is loaded from the bag; its window is created after the load.
    ASSERT_EQ(site_->CreateControl(kRyx32ProgId, bag), S_OK);
    for (std::size_t i = 0; i < std::size(stored); ++i) {
        SCOPED_TRACE(stored[i].name);
        EXPECT_EQ(Get(stored[i].id), before[i]);
    }
    EXPECT_EQ(GetText(kFileName), "plan.ryx");
    bag->Release();
}

TEST_F(OleControl, DropHandlersLimitTheFilesByReferenceAndCallBack) {
    struct Case {
        // Each case gives the count the host sets in DropFileStart and the DropFile call after
        // which the host clears FIndex. Worked example: {3, 2, 2} receives three files but stops
        // after two, and {1, 0, 1} delivers one of three.
        int files;      // what DropFileStart leaves in FNumber
        int stopAfter;  // DropFile sets FIndex to 0 after this many; 0 never
        int delivered;
    };
    const Case cases[] = {{3, 0, 3}, {1, 0, 1}, {3, 2, 2}};
    for (const Case& c : cases) {
        std::vector<std::string> names;
        std::string textDuringEvent;
        // Handlers are installed before each CreateControl, so every round's new control fires
        // into them.
        site_->SetEventHandler(7, [&](EventArgs& args) { args.SetLong(2, c.files); });
        site_->SetEventHandler(6, [&](EventArgs& args) {
            names.push_back(args.Text(2));
            args.SetText(2, "renamed");
            VARIANT text;
            // The text is read during the event to show that the drop has not changed the document
            // at that point.
            if (site_->GetProperty(DISPID_TEXT, &text) == S_OK) textDuringEvent = BytesFromBstr(text.bstrVal);
            VariantClear(&text);
            // Setting argument 3 (FIndex) to 0 in the handler stops the delivery of the files
            // still left.
            if (static_cast<int>(names.size()) == c.stopAfter) args.SetLong(3, 0);
        });
        ASSERT_EQ(site_->CreateControl(kRyx32ProgId), S_OK);
        ASSERT_EQ(site_->PutText(DISPID_TEXT, "xy"), S_OK);
        const char* const files[] = {"/tmp/a.rtf", "/tmp/b.rtf", "/tmp/c.rtf"};
        // A drop handle holding the three names, dropped at client point (5, 6).
        win::HDROP drop = win::MakeDropHandle(files, 3, win::POINT{5, 6}, win::TRUE);
        win::SendMessage(site_->ControlWindow(), win::WM_DROPFILES, reinterpret_cast<win::WPARAM>(drop), 0);
        ASSERT_EQ(static_cast<int>(names.size()), c.delivered) << c.files << "/" << c.stopAfter;
        EXPECT_EQ(names[0], "/tmp/a.rtf");
        EXPECT_EQ(textDuringEvent, "xy");
    }
}

TEST_F(OleControl, RyxStructIsOneStableNumberPerControl) {
    ASSERT_EQ(site_->CreateControl(kRyx32ProgId), S_OK);
    const LONG first = Call(kRyxStruct);
    EXPECT_NE(first, 0);
    // Calling it again on the same control gives the same number; a new control made on the site
    // gives another.
    EXPECT_EQ(Call(kRyxStruct), first);
    ASSERT_EQ(site_->CreateControl(kRyx32ProgId), S_OK);
    EXPECT_NE(Call(kRyxStruct), first);
}

TEST_F(OleControl, ThePropertyPageEditsTheControl) {
    ASSERT_EQ(site_->CreateControl(kRyx32ProgId), S_OK);
    ISpecifyPropertyPages* specify = nullptr;
    ASSERT_EQ(site_->Control()->QueryInterface(IID_ISpecifyPropertyPages, reinterpret_cast<void**>(&specify)),
              S_OK);
    CAUUID pages{};
    ASSERT_EQ(specify->GetPages(&pages), S_OK);
    specify->Release();
    // Two pages: the control's own first, then the stock colour page.
    ASSERT_EQ(pages.cElems, 2u);
    EXPECT_EQ(pages.pElems[0], CLSID_Ryx32PropPage);
    EXPECT_EQ(pages.pElems[1], CLSID_StockColorPage);

    QString firstPointer, tabTitle;
    // The timer fires inside the property frame's modal loop. It records the first tab's title and
    // the pointer combo's shown item, changes the combo named "210", and confirms with OK.
    QTimer::singleShot(0, [&] {
        QWidget* frame = QApplication::activeModalWidget();
        ASSERT_NE(frame, nullptr);
        tabTitle = frame->findChild<QTabWidget*>()->tabText(0);
        auto* pointer = frame->findChild<QComboBox*>("211");
        ASSERT_NE(pointer, nullptr);
        firstPointer = pointer->itemText(pointer->currentIndex());
        frame->findChild<QComboBox*>("210")->setCurrentIndex(1);
        frame->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    IUnknown* objects[] = {site_->Control()};
    EXPECT_EQ(OleCreatePropertyFrame(win::WindowFromWidget(form_.get()), 0, 0, u"Properties", 1, objects,
                                     pages.cElems, pages.pElems, 0, 0, nullptr),
              S_OK);
    // GetPages allocates the CLSID array in task memory, so the caller frees it after the frame
    // has used it.
    CoTaskMemFree(pages.pElems);
    EXPECT_EQ(tabTitle, "General");
    EXPECT_EQ(firstPointer, "1  - \"Default\"");
    // The combo change applied through OK reads back as ScrollBarH set to 1.
    EXPECT_EQ(Get(kScrollBarH), 1);
}

}  // namespace
}  // namespace ole
