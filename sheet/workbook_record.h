// The open workbook as the program knows it: where it lives, how it is written and whether it has
// changed since. The workbook's content lives only in the spreadsheet control.
#pragma once

#include <string>
#include <string_view>

namespace sheet {

struct TWorkbookRecord {
    std::string FileName;  // full path; empty while untitled
    short FileType = 0;    // the control's code: 0 not yet known, 3 text, 4 ".XLS", 5 ".VTS"
    std::string FillInTable = "none";
    std::string NavTable;
    bool Saved = true;  // true: closing, File New and File Open ask nothing
};

// Results of the new-spreadsheet wizard.
namespace choice {
inline constexpr int Cancelled = -100, Blank = -500, LastSaved = -750, SoleMan = -1000, SoleServ = -2000,
                     ComMan = -3000, ComServ = -4000, PartMan = -5000, PartServ = -6000;
}

// The template file of a choice code from -1000 to -6000, empty for any other code.
std::string_view TemplateFileOf(int choiceCode);

// The control's file type told by a file name's extension; no or an unknown extension is ".VTS".
short FileTypeFromExt(std::string_view fileName);

// The file-name part of a path: what follows its last "\", "/" or ":".
std::string FileNamePart(std::string_view path);

void ResetWorkbookFile(TWorkbookRecord& record);

}  // namespace sheet
