// What the writer reads from section [Kv3] of "Kelvor.INI" when it starts and writes when its
// editor closes, and the page geometry that follows from the printer and the margins.
#pragma once

#include <array>
#include <string>

namespace writer {

// The page taken when there is no printer or it cannot be asked, in inches.
inline constexpr float kStandInPageWidth = 7.79F;
inline constexpr float kStandInPageHeight = 11.24F;
inline constexpr char kDefaultWebHome[] = "http://www.kelvor.com/";

// PrinterPresent: whether the desktop has a printer.
void FindPrinter();
// ShowTips, read as the splash window is made.
void ReadShowTips();
// The margins of [Kv3] into MarginL ... MarginB and DefaultMargins; a text that is not a number
// counts as 1 inch. WebHome and WebExe from [Web].
void ReadStartupSettings();
// The key of keytext number index: keytext1 ... keytext9 for 0 ... 8, keytext0 for 9.
std::string KeytextKey(int index);
// The ten keytexts, keytext1 ... keytext9 then keytext0.
std::array<std::string, 10> ReadKeytexts();
// The user-data folder is made when it is missing.
bool MakeUserDataFolder();

// TextWidthIn and TextHeightIn from the printer's page less the current margins.
void ComputeTextArea();
// The plan control's document width and page height for the text area, in twips.
int DocWidthTwips();
int PageHeightTwips();

// The editor window's layout as [Kv3] keeps it.
struct EditorLayout {
    bool normalRect = false;  // WindowState read 0: the window is normal at left, top, width, height
    bool maximised = false;   // WindowState read with default 2 is 2
    int left = 0;
    int top = 0;
    int width = 630;
    int height = 470;
    int divider1 = 220;  // navigator panel width
    int divider2 = 110;  // upper panel height, never less than 110
    bool toolbar1 = true;
    bool toolbar2 = true;
    bool status = true;
    bool navigator = true;
};

EditorLayout ReadEditorLayout();
void WriteEditorLayout(const EditorLayout& layout);

}  // namespace writer
