/*
 * Reads the writer's settings from the ini file named by kSettingsFile into shared globals at
 * start-up, derives the printable text area and its twip sizes from the printer's page and the
 * margins, and reads and writes the editor window's layout. Each call opens its own IniFile.
 * FindPrinter must run before ComputeTextArea, which asks the printer only when PrinterPresent is
 * set, and ComputeTextArea reads the margin globals MarginL to MarginB.
 */
#include "writer/startup_settings.h"

#include <QDir>
#include <QLocale>
#include <cmath>

#include "platform/win/ini_file.h"
#include "platform/win/paths.h"
#include "platform/win/printer_setup.h"
#include "platform/win/qt_text.h"
#include "writer/globals.h"

namespace writer {

namespace {

// Floor for Divider2, the upper panel's height: a smaller stored value is raised to it.
constexpr int kMinUpperPanel = 110;

win::IniFile Settings() {
    return win::IniFile(kSettingsFile);
}

float ReadMargin(const win::IniFile& settings, const char* key) {
    bool ok = false;
    // Parsed in the C locale, so "1.5" reads as one and a half whatever the desktop's locale; text
    // that fails to parse gives 1 inch.
    const double value =
        QLocale::c().toDouble(win::FromAnsi(settings.ReadString(kWriterSection, key, "1")), &ok);
    return ok ? static_cast<float>(value) : 1.0F;
}

// 1440 twips to the inch, rounded to nearest: 6.5 inches gives 9360.
int Twips(float inches) {
    return static_cast<int>(std::nearbyint(static_cast<double>(inches) * 1440));
}

}  // namespace

void FindPrinter() {
    double width = 0;
    double height = 0;
    // Only whether the query succeeded is kept; ComputeTextArea asks for the page size again.
    PrinterPresent = win::PrinterPageInches(width, height);
}

void ReadShowTips() {
    // Any stored value but 1, 0 included, turns the tips off.
    ShowTips = Settings().ReadInteger(kWriterSection, "tips", 1) == 1;
}

void ReadStartupSettings() {
    const win::IniFile settings = Settings();
    DefaultMargins = {ReadMargin(settings, "MarginL"), ReadMargin(settings, "MarginR"),
                      ReadMargin(settings, "MarginT"), ReadMargin(settings, "MarginB")};
    SetPlanMargins(DefaultMargins);
    WebHome = settings.ReadString("Web", "Home", kDefaultWebHome);
    WebExe = settings.ReadString("Web", "exe", "WEBGOX.EXE");
}

std::string KeytextKey(int index) {
    // The modulo wraps index 9 to keytext0, while 0 gives keytext1.
    return "keytext" + std::to_string((index + 1) % 10);
}

std::array<std::string, 10> ReadKeytexts() {
    const win::IniFile settings = Settings();
    std::array<std::string, 10> texts;
    for (int index = 0; index < 10; ++index)
        texts[index] = settings.ReadString(kWriterSection, KeytextKey(index), "");
    return texts;
}

bool MakeUserDataFolder() {
    return QDir().mkpath(QString::fromStdString(win::ResolvePath(AppDir + "Userdata")));
}

void ComputeTextArea() {
    double width = kStandInPageWidth;
    double height = kStandInPageHeight;
    if (!PrinterPresent || !win::PrinterPageInches(width, height)) {
        width = kStandInPageWidth;
        height = kStandInPageHeight;
    }
    TextWidthIn = static_cast<float>(width) - MarginL - MarginR;
    TextHeightIn = static_cast<float>(height) - MarginT - MarginB;
}

int DocWidthTwips() {
    return Twips(TextWidthIn);
}
int PageHeightTwips() {
    return Twips(TextHeightIn);
}

EditorLayout ReadEditorLayout() {
    const win::IniFile settings = Settings();
    const auto read = [&settings](const char* key, int fallback) {
        return settings.ReadInteger(kWriterSection, key, fallback);
    };
    EditorLayout layout;
    // Read with default 0 here and default 2 below: with the key absent, both normalRect and
    // maximised come out true, so the window opens maximised with the default rectangle read.
    layout.normalRect = read("WindowState", 0) == 0;
    if (layout.normalRect) {
        layout.left = read("WindowLeft", 0);
        layout.top = read("WindowTop", 0);
        layout.width = read("WindowWidth", 630);
        layout.height = read("WindowHeight", 470);
    }
    // The window is designed maximised: only 0 makes it normal, and any other value keeps it so.
    layout.maximised = read("WindowState", 2) != 0;
    layout.divider1 = read("Divider1", 220);
    // A stored 50 becomes 110.
    layout.divider2 = std::max(read("Divider2", kMinUpperPanel), kMinUpperPanel);
    layout.toolbar1 = read("Toolbar1", 1) == 1;
    layout.toolbar2 = read("Toolbar2", 1) == 1;
    layout.status = read("status", 1) == 1;
    layout.navigator = read("navigator", 1) == 1;
    return layout;
}

// Every field is written, the rectangle even when maximised; WindowState goes out only as 2 or 0,
// so a stored 1 comes back as 2.
void WriteEditorLayout(const EditorLayout& layout) {
    win::IniFile settings = Settings();
    const auto write = [&settings](const char* key, int value) {
        settings.WriteInteger(kWriterSection, key, value);
    };
    write("WindowLeft", layout.left);
    write("WindowTop", layout.top);
    write("WindowWidth", layout.width);
    write("WindowHeight", layout.height);
    write("Divider1", layout.divider1);
    write("Divider2", layout.divider2);
    write("Toolbar1", layout.toolbar1 ? 1 : 0);
    write("Toolbar2", layout.toolbar2 ? 1 : 0);
    write("status", layout.status ? 1 : 0);
    write("navigator", layout.navigator ? 1 : 0);
    write("WindowState", layout.maximised ? 2 : 0);
}

}  // namespace writer
