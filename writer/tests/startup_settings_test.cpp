/*
 * Checks how the writer's startup settings come out of the Kelvor.INI file. ReadStartupSettings,
 * ReadShowTips and ReadEditorLayout fill shared state or return a layout, and fall back to
 * defaults where a key is missing or is not a number. ComputeTextArea derives the text area from
 * the margins and the PrinterPresent flag, so the margins are read and the flag is set before it
 * runs. WriteEditorLayout and ReadEditorLayout are checked as a round trip.
 */
#include "writer/startup_settings.h"

#include <QDir>

#include "platform/win/printer_setup.h"

#include "writer/tests/writer_fixture.h"

namespace writer {
namespace {

class StartupSettingsTest : public testing::WriterTest {};

TEST_F(StartupSettingsTest, FirstRunWithoutSettingsGivesTheDefaults) {
    ReadStartupSettings();
    EXPECT_FLOAT_EQ(MarginL, 1);
    EXPECT_FLOAT_EQ(DefaultMargins.bottom, 1);
    EXPECT_EQ(WebExe, "WEBGOX.EXE");
    EXPECT_EQ(WebHome, kDefaultWebHome);
    ReadShowTips();
    EXPECT_TRUE(ShowTips);
    const EditorLayout layout = ReadEditorLayout();
    EXPECT_TRUE(layout.normalRect);
    EXPECT_TRUE(layout.maximised);
    EXPECT_EQ(QRect(layout.left, layout.top, layout.width, layout.height), QRect(0, 0, 630, 470));
    EXPECT_EQ(layout.divider1, 220);
    EXPECT_EQ(layout.divider2, 110);
    EXPECT_TRUE(layout.toolbar1 && layout.toolbar2 && layout.status && layout.navigator);

    // Without a printer the page is the stand-in page.
    PrinterPresent = false;
    ComputeTextArea();
    EXPECT_EQ(DocWidthTwips(), 8338);
    EXPECT_EQ(PageHeightTwips(), 13306);
}

TEST_F(StartupSettingsTest, ReadsWhatTheFileSays) {
    win::IniFile settings("Kelvor.INI");
    settings.WriteString("Kv3", "WindowState", "1");
    settings.WriteString("Kv3", "Divider2", "50");
    settings.WriteString("Kv3", "navigator", "0");
    settings.WriteString("Kv3", "MarginL", "1.5");
    // Not a number, so MarginR keeps its default of 1 below.
    settings.WriteString("Kv3", "MarginR", "wide");
    settings.WriteString("Kv3", "tips", "0");
    settings.WriteString("Kv3", "keytext0", "  Last  ");
    settings.WriteString("Web", "exe", "opener");
    const EditorLayout layout = ReadEditorLayout();
    // WindowState 1 is neither normal nor maximised: the window keeps its designed, maximised state.
    EXPECT_FALSE(layout.normalRect);
    EXPECT_TRUE(layout.maximised);
    // The Divider2 of 50 written above does not reach the layout, and the default 110 stays.
    EXPECT_EQ(layout.divider2, 110);
    EXPECT_FALSE(layout.navigator);
    ReadStartupSettings();
    EXPECT_FLOAT_EQ(DefaultMargins.left, 1.5F);
    EXPECT_FLOAT_EQ(DefaultMargins.right, 1);
    EXPECT_EQ(WebExe, "opener");
    ReadShowTips();
    EXPECT_FALSE(ShowTips);
    // keytext0 comes back at index 9, with its surrounding spaces trimmed.
    EXPECT_EQ(ReadKeytexts()[9], "Last");

    PrinterPresent = true;
    ComputeTextArea();
    double width = 0, height = 0;
    ASSERT_TRUE(win::PrinterPageInches(width, height));
    // Text width is the page width less both margins: 1.5 left plus 1 right gives 2.5 inches.
    EXPECT_NEAR(TextWidthIn, width - 2.5, 1e-5);
}

TEST_F(StartupSettingsTest, TheLayoutWrittenOnCloseIsReadBack) {
    EditorLayout written;
    written.left = 12;
    written.top = 34;
    written.width = 800;
    written.height = 600;
    written.divider1 = 250;
    written.divider2 = 140;
    written.toolbar2 = false;
    written.status = false;
    written.maximised = false;
    WriteEditorLayout(written);
    const EditorLayout read = ReadEditorLayout();
    // A layout saved as not maximised reads back as a normal rectangle with the saved position and
    // size.
    EXPECT_TRUE(read.normalRect);
    EXPECT_FALSE(read.maximised);
    EXPECT_EQ(QRect(read.left, read.top, read.width, read.height), QRect(12, 34, 800, 600));
    EXPECT_EQ(read.divider1, 250);
    EXPECT_EQ(read.divider2, 140);
    // toolbar1 was never set, so its default of true survives the round trip.
    EXPECT_TRUE(read.toolbar1);
    EXPECT_FALSE(read.toolbar2);
    EXPECT_FALSE(read.status);
}

TEST_F(StartupSettingsTest, MakesTheUserDataFolderWhenMissing) {
    // Removing the folder first makes MakeUserDataFolder create it, and the check accepts either
    // case of the name.
    QDir(Native("userdata")).removeRecursively();
    EXPECT_TRUE(MakeUserDataFolder());
    EXPECT_TRUE(QDir(Native("Userdata")).exists() || QDir(Native("userdata")).exists());
}

}  // namespace
}  // namespace writer
