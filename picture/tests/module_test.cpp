/*
 * Tests the picture module's exported interface against a host played by this program: the file
 * names it claims, the version and RTF word it answers, when it makes picture objects, how it
 * numbers them, how it converts screen units, and how it binds and calls the host's entries.
 * Before each test the fixture creates the host window, binds the host entries and swaps in a
 * message-box hook that records each box as "caption:text". TearDown restores the previous hook
 * and destroys the window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture/module.h"
#include "picture/picture_object.h"
#include "picture/tests/host_entries.h"
#include "picture/tests/picture_fixture.h"
#include "platform/win/message_box.h"
#include "platform/win/modules.h"
#include "platform/win/window.h"

using namespace win;

namespace {

class PictureModule : public ::testing::Test {
  protected:
    void SetUp() override {
        hostWindow = MakeHostWindow();
        BindHostEntries();
        // Every box is answered OK, so no test blocks on a dialog; caption and text are joined
        // without a space, unlike in BoxRecorder.
        previousHook_ = SetMessageBoxHook([this](std::string_view caption, std::string_view text, UINT) {
            boxes.push_back(std::string(caption) + ":" + std::string(text));
            return IDOK;
        });
    }
    void TearDown() override {
        SetMessageBoxHook(previousHook_);
        DestroyWindow(hostWindow);
    }

    std::vector<std::string> boxes;

  private:
    MessageBoxHook previousHook_;
};

// Makes a version-3 object for the host window and loads a fixture into it; LoadFromFile takes the
// type name, a space and the path, and returns 1 on success.
ExtObject* LoadedPicture(const std::string& file) {
    ExtObject* object = New_EXTOBJ(hostWindow, "RYXpic", 3);
    EXPECT_NE(object, nullptr);
    EXPECT_EQ(object->LoadFromFile(("RYXpic " + DataPath(file)).c_str()), 1);
    return object;
}

}  // namespace

TEST_F(PictureModule, ClaimsOnlyItsOwnFileName) {
    struct Case {
        const char* name;
        int claimed;
    };
    // Matching ignores case but needs the bare file name: a path, an extra character or a null
    // name is not claimed.
    for (const Case& c : {Case{"Ryx32PIC.DLL", 1}, Case{"ryx32pic.dll", 1}, Case{"Ryx32PIC.DLLx", 0},
                          Case{"C:\\kelvor\\Ryx32PIC.DLL", 0}, Case{"Ryx32.DLL", 0}, Case{nullptr, 0}}) {
        EXPECT_EQ(ITS_I(c.name), c.claimed) << (c.name ? c.name : "none");
    }
}

TEST_F(PictureModule, AnswersTheInterfaceItSpeaks) {
    const char* word = nullptr;
    EXPECT_EQ(GET_EXTOBJ_VERSION(), 3);
    EXPECT_STREQ(GET_RTFOPER(&word), "\\pict");
    EXPECT_STREQ(word, "\\pict");
    EXPECT_EQ(OCXVBX_CALLABLE(2), 1);
    EXPECT_EQ(OCXVBX_CALLABLE(1), 0);
}

TEST_F(PictureModule, MakesPicturesOnlyForItsNameVersionAndKnownWindows) {
    EXPECT_EQ(New_EXTOBJ(hostWindow, "RYXpic", 2), nullptr);
    EXPECT_EQ(New_EXTOBJ(hostWindow, "Other 1", 3), nullptr);
    EXPECT_EQ(New_EXTOBJ(nullptr, "RYXpic", 3), nullptr);
    HWND stranger = MakeHostWindow();
    EXPECT_EQ(New_EXTOBJ(stranger, "RYXpic", 3), nullptr);
    DestroyWindow(stranger);
    // Case is ignored in the type name, text after the name is allowed, and a null name is
    // accepted too.
    for (const char* name : {"rYxPiC", "RYXpic c:\\a.bmp", static_cast<const char*>(nullptr)}) {
        ExtObject* object = New_EXTOBJ(hostWindow, name, 3);
        ASSERT_NE(object, nullptr) << (name ? name : "none");
        // The object keeps the control that the resolver returned for its window.
        EXPECT_EQ(static_cast<PictureObject*>(object)->control, &hostControl);
        EXPECT_EQ(object->GetKind(), 8);
        ExtObjectDispose(object);
    }
}

TEST_F(PictureModule, NumbersOfDeletedPicturesAreReusedLowestFirst) {
    std::vector<ExtObject*> pictures;
    for (int i = 0; i < 5; ++i) pictures.push_back(LoadedPicture("plain.gif"));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pictures[i]->GetNumber(), i + 1);
    // Freeing numbers 2 and 4 leaves gaps, which the next two pictures fill in order; the sixth
    // picture then gets the next fresh number.
    ExtObjectDispose(pictures[1]);
    ExtObjectDispose(pictures[3]);
    pictures[1] = LoadedPicture("plain.gif");
    pictures[3] = LoadedPicture("plain.gif");
    EXPECT_EQ(pictures[1]->GetNumber(), 2);
    EXPECT_EQ(pictures[3]->GetNumber(), 4);
    pictures.push_back(LoadedPicture("plain.gif"));
    EXPECT_EQ(pictures[5]->GetNumber(), 6);
    // The name is the type followed by the number padded to four digits.
    EXPECT_STREQ(pictures[5]->GetName(), "RYXpic 0006");
    for (ExtObject* picture : pictures) ExtObjectDispose(picture);
}

TEST_F(PictureModule, ScreenUnitsTruncateWithASinglePrecisionFactor) {
    // Conversions truncate: 30 pixels give 449 twips, not 450, so the pixel-to-twips factor falls
    // just under 15. Going back, 449 twips fall to 29 pixels, while 450 twips reach 30.
    EXPECT_EQ(PxToTwipsX(30), 449);
    EXPECT_EQ(PxToTwipsY(30), 449);
    EXPECT_EQ(TwipsToPxX(449), 29);
    EXPECT_EQ(TwipsToPxY(450), 30);
    EXPECT_EQ(TwipsToPxX(1500), 100);
}

TEST_F(PictureModule, BindsTheHostEntriesOfTheModuleItIsGiven) {
    // New_EXTOBJEX binds the entries from the module handle it is passed, here this program, and
    // shows no box.
    ExtObject* object = New_EXTOBJEX(GetModuleHandle(nullptr), hostWindow, "RYXpic", 3);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(static_cast<PictureObject*>(object)->actionEntry, &RYX_EXTERNOLEACTION);
    EXPECT_TRUE(boxes.empty());
    ExtObjectDispose(object);
}

TEST_F(PictureModule, HostWithoutTheResolverIsToldOnceAndGetsNoPictures) {
    HMODULE foreign = LoadLibrary(RYX32PIC_LIBRARY_PATH);
    ASSERT_NE(foreign, nullptr);
    // The loaded module lacks the resolver; the second attempt adds no box, so the error is
    // reported once.
    EXPECT_EQ(New_EXTOBJEX(foreign, hostWindow, "RYXpic", 3), nullptr);
    EXPECT_EQ(New_EXTOBJEX(foreign, hostWindow, "RYXpic", 3), nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Error:\r\nNo found RYX_GETHWNDCONTROL in\r\n", 0), 0u) << boxes[0];
    FreeLibrary(foreign);
}

TEST_F(PictureModule, DoubleClickFiresTheHostActionAndWritingWaitsForIt) {
    ExtObject* object = LoadedPicture("plain.gif");
    std::string writtenDuringAction = "unset";
    // The hook writes the RTF while the host action is still running; the object must write
    // nothing then and the full picture afterwards.
    duringAction = [&] {
        StringStream stream;
        object->WriteRtf(&stream, nullptr);
        writtenDuringAction = stream.Output();
    };
    // The action code 2 given here reaches the host as action 6, with intParam 2 and the type name
    // as server.
    object->DoAction(hostWindow, 2);
    duringAction = nullptr;
    ASSERT_EQ(actionCalls.size(), 1u);
    EXPECT_EQ(actionCalls[0].control, &hostControl);
    EXPECT_EQ(actionCalls[0].action, 6);
    EXPECT_EQ(actionCalls[0].server, "RYXpic");
    EXPECT_EQ(actionCalls[0].intParam, 2);
    EXPECT_EQ(writtenDuringAction, "");
    StringStream after;
    object->WriteRtf(&after, nullptr);
    EXPECT_EQ(after.Output().rfind("{\\pict", 0), 0u);
    ExtObjectDispose(object);
}

TEST_F(PictureModule, ActionTextComesBackAsTheCallersOwnCopy) {
    std::int32_t ctl = 0, number = 0;
    char* text = nullptr;
    // The host entry's reply comes back as a char array allocated with new[], which the caller
    // frees.
    EXPECT_EQ(FireExternOleAction(&hostControl, 6, "RYXpic", &ctl, &number, 0, 0, nullptr, &text), 0);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "answer");
    delete[] text;
}

TEST(PictureLibrary, ExportsExactlyTheModuleEntries) {
    HMODULE library = LoadLibrary(RYX32PIC_LIBRARY_PATH);
    ASSERT_NE(library, nullptr);
    for (const char* name : {"GET_EXTOBJ_VERSION", "GET_RTFOPER", "ITS_I", "New_EXTOBJEX", "New_EXTOBJ",
                             "SET_OLDCREATOR", "OCXVBX_CALLABLE", "WEP", "EnumMetaFileProc"}) {
        EXPECT_NE(GetProcAddress(library, name), nullptr) << name;
    }
    // A mangled C++ member name must not be visible among the exports.
    EXPECT_EQ(GetProcAddress(library, "_ZN9RYXSTREAM3PutEPKcl"), nullptr);
    const auto version = reinterpret_cast<std::int32_t (*)()>(GetProcAddress(library, "GET_EXTOBJ_VERSION"));
    EXPECT_EQ(version(), 3);
    const auto callable =
        reinterpret_cast<std::int32_t (*)(std::int32_t)>(GetProcAddress(library, "OCXVBX_CALLABLE"));
    EXPECT_EQ(callable(2), 1);
    EXPECT_EQ(callable(1), 0);
    // Chained behind this program as the host, with no older module: it binds the host's entries
    // without a word and names its RTF word.
    std::vector<std::string> boxes;
    const MessageBoxHook previous = SetMessageBoxHook([&](std::string_view, std::string_view text, UINT) {
        boxes.emplace_back(text);
        return IDOK;
    });
    const auto oldCreator = reinterpret_cast<std::int32_t (*)(HMODULE, HMODULE, const char**)>(
        GetProcAddress(library, "SET_OLDCREATOR"));
    const char* word = nullptr;
    EXPECT_EQ(oldCreator(GetModuleHandle(nullptr), nullptr, &word), 1);
    EXPECT_STREQ(word, "\\pict");
    EXPECT_TRUE(boxes.empty());
    // A host without the entries is told of each.
    EXPECT_EQ(oldCreator(library, nullptr, &word), 1);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("No found RYX_EXTERNOLEACTION in"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[1].find("No found RYX_GETHWNDCONTROL in"), std::string::npos) << boxes[1];
    SetMessageBoxHook(previous);
    FreeLibrary(library);
}
