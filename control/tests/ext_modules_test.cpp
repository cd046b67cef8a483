// Extension modules: registration through the real library's export with the real picture module and
// with small modules that break one acceptance rule each; pictures read from RTF by the registered
// module; the two entries that a module's objects call back.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "control/ctrl_events.h"
#include "control/ctrl_registry.h"
#include "control/ext_modules.h"
#include "control/ryx32_ctrl.h"
#include "control/tests/host/sited_control.h"
#include "control/tests/host_reference.h"
#include "control/tests/ryx32_library.h"
#include "engine/document.h"
#include "engine/engine_entry.h"
#include "engine/ext_object.h"
#include "engine/par_objects.h"
#include "engine/paragraph.h"
#include "engine/private_messages.h"
#include "engine/prop_code.h"
#include "engine/text_pos.h"
#include "platform/ole/bstr.h"
#include "platform/win/codepage.h"
#include "platform/win/gdi.h"
#include "platform/win/global_memory.h"
#include "platform/win/keyboard.h"
#include "platform/win/message_box.h"
#include "platform/win/paint.h"
#include "platform/win/user.h"
#include "render/memory_stream.h"
#include "render/rtf_reader.h"
#include "render/rtf_writer.h"
#include "render/string_stream.h"

// The entries the picture module binds, from this program.
extern "C" void* RYX_GETHWNDCONTROL(win::HWND window);
extern "C" std::int32_t RYX_EXTERNOLEACTION(void* control, std::int16_t action, const char* server,
                                            std::int32_t* ctl, std::int32_t* number, std::int16_t intParam,
                                            std::int32_t* longParam, const char* text, ole::BSTR* textOut);
extern "C" ole::BSTR GET_OLESERV(std::int16_t n);

namespace {

using RegisterProc = std::int16_t (*)(std::int16_t, const char*);

std::string TestModule(const char* variant) {
    return std::string(RYX_TEST_MODULE_DIR) + "/libRyxTestModule" + variant + ".so";
}

class ExtModules : public testing::Test {
  protected:
    void SetUp() override {
        win::SetMessageBoxHook([this](std::string_view, std::string_view text, win::UINT) {
            boxes.emplace_back(text);
            return win::IDOK;
        });
    }
    void TearDown() override { win::SetMessageBoxHook({}); }

    // Whether some box showed the line.
    bool Shown(const std::string& line) const {
        for (const std::string& box : boxes) {
            if (box.find(line) != std::string::npos) return true;
        }
        return false;
    }

    std::vector<std::string> boxes;
};

class ExtModuleExports : public ExtModules {
  protected:
    // The library may stay loaded from an earlier test of this program: start from no modules.
    void SetUp() override {
        ExtModules::SetUp();
        library.Bind<void (*)()>("RYX_UNREGOLE")();
    }

    Ryx32Library library;
    RegisterProc regNewExtern = library.Bind<RegisterProc>("RYX_REGNEWEXTERN");
};

TEST_F(ExtModuleExports, ThePictureModuleRegistersOnceAndASecondTimeIsADuplicate) {
    EXPECT_EQ(regNewExtern(0, RYX32PIC_LIBRARY_PATH), 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(regNewExtern(1, RYX32PIC_LIBRARY_PATH), 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(regNewExtern(0, RYX32PIC_LIBRARY_PATH), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], std::string("\r\nModule already registred\r\n") + RYX32PIC_LIBRARY_PATH);
    // Once forgotten, the module registers anew without a word.
    library.Bind<void (*)()>("RYX_UNREGOLE")();
    EXPECT_EQ(regNewExtern(0, RYX32PIC_LIBRARY_PATH), 0);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(ExtModuleExports, ModulesThatBreakARuleAreRefusedWithTheirBoxEvenWhenQuiet) {
    const struct {
        const char* variant;
        std::string box;
    } cases[] = {
        {"NoCreator", "No found New_EXTOBJEX in "},
        {"OldVersion", "This application requires an updated copy of "},
        {"LongWord", "TOO long RTF WORD: \\abcdefghijklmnopqrs"},
    };
    for (const auto& c : cases) {
        boxes.clear();
        EXPECT_EQ(regNewExtern(1, TestModule(c.variant).c_str()), 1) << c.variant;
        ASSERT_EQ(boxes.size(), 1u) << c.variant;
        EXPECT_TRUE(Shown(c.box)) << boxes[0];
        // Refused, the module is unloaded again.
        void* still = dlopen(TestModule(c.variant).c_str(), RTLD_NOW | RTLD_NOLOAD);
        EXPECT_EQ(still, nullptr) << c.variant;
        if (still != nullptr) dlclose(still);
    }
    // A module with a word of 19 characters is taken, in the row the refused ones left.
    boxes.clear();
    EXPECT_EQ(regNewExtern(0, TestModule("Plain").c_str()), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ExtModuleExports, NoPathAndMissingModulesAreRefused) {
    EXPECT_EQ(regNewExtern(0, nullptr), 2);
    EXPECT_EQ(regNewExtern(1, "/nowhere/libNothing.so"), 1);
    EXPECT_EQ(regNewExtern(0, "/nowhere/libNothing.so"), 1);
    EXPECT_EQ(regNewExtern(1, "Nothing.DLL"), 1);
    EXPECT_TRUE(boxes.empty());
    // The outside module was never tried: no control was made in the library.
    EXPECT_EQ(library.Bind<std::int16_t (*)()>("RYX_RYXOLELOADED")(), 0);
}

TEST_F(ExtModuleExports, TheTwentyFifthModuleIsRefused) {
    const std::filesystem::path folder(std::getenv("KELVOR_TEST_TMP"));
    for (int i = 1; i <= 25; ++i) {
        const std::filesystem::path copy = folder / ("libModule" + std::to_string(i) + ".so");
        std::filesystem::copy_file(TestModule("Plain"), copy);
        const int expected = i <= 24 ? 0 : 1;
        EXPECT_EQ(regNewExtern(1, copy.c_str()), expected) << i;
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(regNewExtern(0, (folder / "libModule25.so").c_str()), 1);
    EXPECT_TRUE(Shown("Too many modules"));
}

TEST_F(ExtModuleExports, EmbeddingServersAreTheKeysOfTheProfileSection) {
    const std::filesystem::path windows(std::getenv("KELVOR_WINDOWS_DIR"));
    std::filesystem::create_directories(windows);
    std::ofstream(windows / "WIN.INI") << "[other]\nx=1\n[embedding]\nPaint=picture,paint\nSound=sound,rec\n";
    const auto oleServ = library.Bind<ole::BSTR (*)(std::int16_t)>("GET_OLESERV");
    const struct {
        std::int16_t n;
        const char* key;
    } cases[] = {{1, "Paint"}, {2, "Sound"}, {3, ""}, {0, ""}, {-1, ""}};
    for (const auto& c : cases) {
        ole::BSTR key = oleServ(c.n);
        EXPECT_EQ(ole::BytesFromBstr(key), c.key) << c.n;
        ole::SysFreeString(key);
    }
}

// A control of this program in run mode, with the picture module registered in this program.
class ExtObjects : public ExtModules {
  protected:
    void SetUp() override {
        ExtModules::SetUp();
        window = control.Window();
        ASSERT_NE(window, nullptr);
        CtrlRegistryAdd(control.get());
    }
    void TearDown() override {
        CtrlRegistryRemove(control.get());
        ExtModulesClear();
        ExtModules::TearDown();
    }
    RYXTEXT* Doc() { return control->Block().document; }

    SitedControl control{{.width = 200, .height = 100}};
    win::HWND window = nullptr;
};

TEST_F(ExtObjects, TheFirstControlTriesTheOutsideModuleQuietly) {
    EXPECT_EQ(OleExtModuleState(), 1);
    EXPECT_TRUE(boxes.empty());
    CRyx32Ctrl second;
    EXPECT_EQ(OleExtModuleState(), 1);
}

TEST_F(ExtObjects, ObjectsComeFromTheModulesOrReportThatNoneCame) {
    EXPECT_EQ(ExtObjectCreate(window, "RYXpic"), nullptr);
    EXPECT_TRUE(Shown("New Object Create ERROR"));
    EXPECT_EQ(ExtObjectCreate(nullptr, "RYXpic"), nullptr);
    ASSERT_EQ(ExtModuleRegister(false, RYX32PIC_LIBRARY_PATH), 0);
    ExtObject* picture = ExtObjectCreate(window, "RYXpic");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->x, kExtObjectUnplaced);
    EXPECT_EQ(picture->y, kExtObjectUnplaced);
    picture->Destroy(kExtObjectFree);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(ExtObjects, APictureGroupIsReadIntoAnObjectOfTheRegisteredModule) {
    ASSERT_EQ(ExtModuleRegister(false, RYX32PIC_LIBRARY_PATH), 0);
    REAL1_RYXSTREAM stream(Doc(), nullptr,
                           "{\\rtf1 a{\\pict\\wbitmap0\\picw16\\pich2\\wbmbitspixel1\\wbmplanes1"
                           "\\picwgoal180\\pichgoal105 ff00ff00}b\\par}");
    TextPos at{};
    ASSERT_EQ(GetRTF(control.get(), nullptr, Doc(), &at, &stream, 1), 1);
    EXPECT_TRUE(boxes.empty());
    const ParRecord* par = DocPar(Doc(), 0);
    ASSERT_STREQ(par->text, "a\nb");
    ExtObject* picture = ParObjectAt(par, 1);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(std::string(picture->GetName()).rfind("RYXpic", 0), 0u) << picture->GetName();

    // Written back, the object writes its own group, which reads into a picture again.
    win::HGLOBAL block = nullptr;
    {
        REAL2_RYXSTREAM out(Doc(), nullptr, control.get(), window, nullptr, -1);
        TextPos from{0, 0, 0}, to{0, par->length, 0};
        ASSERT_EQ(RYX2RTF(&out, Doc(), &from, &to, RTFW_DOCUMENT), 1);
        block = out.block.handle;
    }
    ASSERT_NE(block, nullptr);
    const std::string written(static_cast<const char*>(win::GlobalLock(block)));
    win::GlobalUnlock(block);
    win::GlobalFree(block);
    EXPECT_NE(written.find("{\\pict"), std::string::npos) << written;
    EXPECT_NE(written.find("\\ryxwidth12\\ryxheight7"), std::string::npos) << written;
    REAL1_RYXSTREAM again(Doc(), nullptr, written.c_str());
    TextPos end{0, par->length, 0};
    ASSERT_EQ(GetRTF(control.get(), nullptr, Doc(), &end, &again, 0), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_NE(ParObjectAt(DocPar(Doc(), 0), 4), nullptr) << DocPar(Doc(), 0)->text;
}

// Clearing the document releases what its paragraphs hold: the picture objects read from RTF and
// their metafiles, and the fragments of folded hidden text. The leak check of the sanitized build
// sees any that stay behind.
TEST_F(ExtObjects, ClearingTheDocumentReleasesItsObjects) {
    ASSERT_EQ(ExtModuleRegister(false, RYX32PIC_LIBRARY_PATH), 0);
    REAL1_RYXSTREAM stream(Doc(), nullptr,
                           "{\\rtf1 a{\\pict\\wbitmap0\\picw16\\pich2\\wbmbitspixel1\\wbmplanes1"
                           "\\picwgoal180\\pichgoal105 ff00ff00}b{\\RYXv1 hidden}c\\par}");
    TextPos at{};
    ASSERT_EQ(GetRTF(control.get(), nullptr, Doc(), &at, &stream, 1), 1);
    ASSERT_NE(ParObjectAt(DocPar(Doc(), 0), 1), nullptr);
    std::int16_t cleared = 0;
    MCTRCtlProc(control.get(), window, MSG_GET_PROP, static_cast<win::WPARAM>(PropCode::ClearAll),
                reinterpret_cast<win::LPARAM>(&cleared));
    ASSERT_EQ(Doc()->parCount, 1);
    EXPECT_EQ(DocPar(Doc(), 0)->length, 0);
    EXPECT_EQ(DocPar(Doc(), 0)->objects.count, 0u);
}

// Sets a property through the engine entry as the control shell does; answers the entry's result.
win::LONG SetProp(CRyx32Ctrl* control, win::HWND window, PropCode code, win::LPARAM value) {
    return MCTRCtlProc(control, window, MSG_SET_PROP, static_cast<win::WPARAM>(code), value);
}

// The red half of the metafile picture as the window shows it once repainted, on a grid of every
// fourth pixel. The shared timer's tick draws the objects when the document has been quiet a while.
int RedPixels(win::HWND window) {
    win::InvalidateRect(window, nullptr, win::TRUE);
    win::UpdateWindow(window);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 600) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    win::HDC dc = win::GetDC(window);
    int count = 0;
    for (int y = 0; y < 100; y += 4)
        for (int x = 0; x < 200; x += 4) count += win::GetPixel(dc, x, y) == win::RGB(255, 0, 0) ? 1 : 0;
    win::ReleaseDC(window, dc);
    return count;
}

// An object made from its creation text through the property goes in at the cursor and is drawn; the
// Delete key takes it out and undo brings it back; emptying the document frees it. The sanitized
// build's leak and double-free checks see an object that is not released exactly once. The picture is
// wider than the window, so the view stands scrolled sideways when the timer's tick draws it.
TEST_F(ExtObjects, AnObjectMadeFromItsTextIsDrawnAndReleasedOnDeleteAndClearAll) {
    ASSERT_EQ(ExtModuleRegister(false, RYX32PIC_LIBRARY_PATH), 0);
    const auto set = [this](PropCode code, win::LPARAM value) {
        return SetProp(control.get(), window, code, value);
    };
    const auto text = [](const char* value) { return reinterpret_cast<win::LPARAM>(value); };
    ASSERT_EQ(set(PropCode::Text, text("ab")), 0);
    ASSERT_EQ(set(PropCode::SelStart, 1), 0);
    EXPECT_EQ(RedPixels(window), 0);
    const std::string creation = std::string("RYXpic ") + RYX_PICTURE_DATA_DIR + "/halves.wmf";
    ASSERT_EQ(set(PropCode::OleObject, text(creation.c_str())), 0);
    ASSERT_STREQ(DocPar(Doc(), 0)->text, "a\nb");
    ASSERT_NE(ParObjectAt(DocPar(Doc(), 0), 1), nullptr);
    EXPECT_GT(RedPixels(window), 50);

    // The caret before it: the property reads the object's name.
    ASSERT_EQ(set(PropCode::SelStart, 1), 0);
    ole::BSTR name = nullptr;
    ASSERT_EQ(MCTRCtlProc(control.get(), window, MSG_GET_PROP, static_cast<win::WPARAM>(PropCode::OleObject),
                          reinterpret_cast<win::LPARAM>(&name)),
              0);
    EXPECT_EQ(ole::BytesFromBstr(name).rfind("RYXpic", 0), 0u) << ole::BytesFromBstr(name);
    ole::SysFreeString(name);

    // A creation text whose file cannot be read is refused and inserts nothing.
    const std::string missing = std::string("RYXpic ") + RYX_PICTURE_DATA_DIR + "/missing.wmf";
    EXPECT_NE(set(PropCode::OleObject, text(missing.c_str())), 0);
    EXPECT_STREQ(DocPar(Doc(), 0)->text, "a\nb");

    ASSERT_EQ(set(PropCode::SelLength, 1), 0);
    win::SendMessage(window, win::WM_KEYDOWN, win::VK_DELETE, 1);
    EXPECT_STREQ(DocPar(Doc(), 0)->text, "ab");
    EXPECT_EQ(DocPar(Doc(), 0)->objects.count, 0u);
    EXPECT_EQ(RedPixels(window), 0);
    ASSERT_EQ(set(PropCode::UnDoAction, 1), 0);
    EXPECT_STREQ(DocPar(Doc(), 0)->text, "a\nb");
    EXPECT_GT(RedPixels(window), 50);

    std::int16_t cleared = 0;
    MCTRCtlProc(control.get(), window, MSG_GET_PROP, static_cast<win::WPARAM>(PropCode::ClearAll),
                reinterpret_cast<win::LPARAM>(&cleared));
    EXPECT_STREQ(DocPar(Doc(), 0)->text, "");
    EXPECT_EQ(RedPixels(window), 0);
}

TEST_F(ExtObjects, TheModulesResolverFindsOnlyLiveControlsInRunMode) {
    EXPECT_EQ(RYX_GETHWNDCONTROL(window), control.get());
    EXPECT_EQ(RYX_GETHWNDCONTROL(nullptr), nullptr);
    control.Site().SetUserMode(false);
    EXPECT_EQ(RYX_GETHWNDCONTROL(window), nullptr);
    control.Site().SetUserMode(true);
    CtrlRegistryRemove(control.get());
    EXPECT_EQ(RYX_GETHWNDCONTROL(window), nullptr);
}

// Answers the object action as a container would: cancels it and changes every value.
class ActionSink {
  public:
    void OnEvent(DISPID dispid, ole::EventArgs& args) {
        if (dispid != DISPID_EXTERNOLEACTION || args.Count() != 7) return;
        server = args.Text(1);
        intParam = static_cast<std::int16_t>(args.Long(4));
        args.SetLong(0, -1);
        args.SetLong(2, args.Long(2) + 1);
        args.SetLong(3, args.Long(3) + 2);
        args.SetLong(5, 77);
        args.SetText(6, "back \xe9");
    }
    std::string server;
    std::int16_t intParam = 0;
};

TEST_F(ExtObjects, ObjectActionsReachTheContainerAndBringItsValuesBack) {
    ActionSink sink;
    control.SetEventSink(&sink);
    std::int32_t ctl = 10, number = 20, longParam = 0;
    ole::BSTR text = nullptr;
    EXPECT_EQ(RYX_EXTERNOLEACTION(control.get(), 6, "RYXpic", &ctl, &number, 3, &longParam, "in", &text), 1);
    EXPECT_EQ(sink.server, "RYXpic");
    EXPECT_EQ(sink.intParam, 3);
    EXPECT_EQ(ctl, 11);
    EXPECT_EQ(number, 22);
    EXPECT_EQ(longParam, 77);
    EXPECT_EQ(ole::BytesFromBstr(text), "back \xe9");
    ole::SysFreeString(text);
    // Without a long parameter or a text result the event still runs.
    EXPECT_EQ(RYX_EXTERNOLEACTION(control.get(), 6, nullptr, &ctl, &number, 0, nullptr, nullptr, nullptr), 1);
    control.SetEventSink(nullptr);
    EXPECT_EQ(RYX_EXTERNOLEACTION(control.get(), 6, "RYXpic", &ctl, &number, 0, nullptr, "", nullptr), 0);
}

}  // namespace

extern "C" {
std::int16_t RYX_GETOBJ_NAMES(CtrlRef, const char*, ole::BSTR*);
std::int16_t RYX_GETOBJ_PARAM(CtrlRef, const char*, const char*, ole::BSTR*);
std::int16_t RYX_SETOBJ_PARAM(CtrlRef, const char*, const char*, const char*);
std::int16_t RYX_GETOBJ_PARAMTYPE(CtrlRef, const char*, const char*, ParamTypeRecord*);
std::int16_t GETOBJ_LOCATION(CRyx32Ctrl*, ExtObject*, std::int32_t*, std::int32_t*);
}

namespace {

// Two pictures, "a" before, "b" between and "c" behind them.
class ObjectParams : public ExtObjects {
  protected:
    void SetUp() override {
        ExtObjects::SetUp();
        ASSERT_EQ(ExtModuleRegister(false, RYX32PIC_LIBRARY_PATH), 0);
        const std::string picture =
            "{\\pict\\wbitmap0\\picw16\\pich2\\wbmbitspixel1\\wbmplanes1"
            "\\picwgoal180\\pichgoal105 ff00ff00}";
        const std::string rtf = "{\\rtf1 a" + picture + "b" + picture + "c\\par}";
        REAL1_RYXSTREAM stream(Doc(), nullptr, rtf.c_str());
        TextPos at{};
        ASSERT_EQ(GetRTF(control.get(), nullptr, Doc(), &at, &stream, 1), 1);
        ASSERT_STREQ(DocPar(Doc(), 0)->text, "a\nb\nc");
    }
    void Select(std::int32_t from, std::int32_t to) {
        Doc()->selStart = Doc()->selAnchor = TextPos{0, from, 0};
        Doc()->selEnd = Doc()->cursor = TextPos{0, to, 0};
    }
    std::string Param(const char* name) {
        ole::BSTR value = nullptr;
        EXPECT_EQ(RYX_GETOBJ_PARAM(ref, "RYXpic", name, &value), 0);
        const std::string text = ole::BytesFromBstr(value);
        ole::SysFreeString(value);
        return text;
    }

    HostReference host{control.get()};
    CtrlRef ref = host.Ref();
};

TEST_F(ObjectParams, NamesOfTheSelectedObjectsAreListedOnceEach) {
    Select(0, 5);
    ole::BSTR names = nullptr;
    ASSERT_EQ(RYX_GETOBJ_NAMES(ref, "RYXpic", &names), 0);
    const std::string joined = ole::BytesFromBstr(names);
    ole::SysFreeString(names);
    EXPECT_EQ(joined.rfind("011=Frame Type", 0), 0u) << joined;
    EXPECT_NE(joined.find("006=Width007=Height"), std::string::npos) << joined;
    EXPECT_EQ(joined.find("Width"), joined.rfind("Width"));
    Select(4, 5);  // no object: an empty list
    ASSERT_EQ(RYX_GETOBJ_NAMES(ref, "RYXpic", &names), 0);
    EXPECT_EQ(ole::BytesFromBstr(names), "");
    ole::SysFreeString(names);
}

TEST_F(ObjectParams, ParametersAreSetOnEverySelectedObjectAndTheCaretsObject) {
    // The picture keeps its own measure of a width; what counts is which objects take it.
    Select(0, 5);
    ASSERT_EQ(RYX_SETOBJ_PARAM(ref, "RYXpic", "Width", "20"), 0);
    EXPECT_EQ(control->GetDataChanged(), -1);
    Select(1, 1);  // the caret right before the first picture
    const std::string narrow = Param("Width");
    Select(3, 3);
    EXPECT_EQ(Param("Width"), narrow);
    ASSERT_EQ(RYX_SETOBJ_PARAM(ref, "RYXpic", "Width", "33"), 0);
    const std::string wide = Param("Width");
    EXPECT_NE(wide, narrow);
    Select(0, 2);
    EXPECT_EQ(Param("Width"), narrow);
    Select(2, 5);
    EXPECT_EQ(Param("Width"), wide);
    Select(4, 5);
    EXPECT_EQ(Param("Width"), "");

    ParamTypeRecord record{-1, -1, nullptr};
    Select(0, 2);
    ASSERT_EQ(RYX_GETOBJ_PARAMTYPE(ref, "RYXpic", "Height", &record), 0);
    EXPECT_EQ(record.index, 3);
    // The same record asked again: the first answer's list is freed, not left behind (the leak checker
    // of the sanitizer build sees it).
    ASSERT_EQ(RYX_GETOBJ_PARAMTYPE(ref, "RYXpic", "Width", &record), 0);
    EXPECT_NE(record.index, 3);
    ole::SysFreeString(record.text);

    ole::BSTR untouched = ole::BstrFromBytes("keep");
    ole::BSTR value = untouched;
    for (const char* bad : {" Width", "", static_cast<const char*>(nullptr)}) {
        EXPECT_EQ(RYX_GETOBJ_PARAM(ref, "RYXpic", bad, &value), 1);
        EXPECT_EQ(RYX_SETOBJ_PARAM(ref, "RYXpic", bad, "1"), 1);
    }
    EXPECT_EQ(value, untouched);
    ole::SysFreeString(untouched);
}

TEST_F(ObjectParams, ObjectsAreFoundWhereTheyStand) {
    std::int32_t par = -1, offset = -1;
    ExtObject* second = ParObjectAt(DocPar(Doc(), 0), 3);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GETOBJ_LOCATION(control.get(), second, &par, &offset), 0);
    EXPECT_EQ(par, 0);
    EXPECT_EQ(offset, 3);
    EXPECT_EQ(GETOBJ_LOCATION(control.get(), nullptr, &par, &offset), 1);
}

TEST_F(ObjectParams, InDesignModeTheObjectFunctionsRefuse) {
    Select(0, 5);
    control.Site().SetUserMode(false);
    ole::BSTR text = nullptr;
    ParamTypeRecord record{0, 0, nullptr};
    EXPECT_EQ(RYX_GETOBJ_NAMES(ref, "RYXpic", &text), 1);
    EXPECT_EQ(RYX_GETOBJ_PARAM(ref, "RYXpic", "Width", &text), 1);
    EXPECT_EQ(RYX_SETOBJ_PARAM(ref, "RYXpic", "Width", "40"), 1);
    EXPECT_EQ(RYX_GETOBJ_PARAMTYPE(ref, "RYXpic", "Width", &record), 1);
    EXPECT_EQ(text, nullptr);
    control.Site().SetUserMode(true);
    EXPECT_NE(Param("Width"), "40");
}

}  // namespace
