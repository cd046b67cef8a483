/*
 * Looks up the template file of a wizard choice, takes the file-name part of a path, tells the
 * control's file type from that name's extension and returns a workbook record to its untitled
 * state.
 */
#include "sheet/workbook_record.h"

#include "platform/win/codepage.h"

namespace sheet {

std::string_view TemplateFileOf(int choiceCode) {
    switch (choiceCode) {
        case choice::SoleMan:
            return "SoleMan.VTS";
        case choice::SoleServ:
            return "SoleServ.VTS";
        case choice::ComMan:
            return "ComMan.VTS";
        case choice::ComServ:
            return "ComServ.VTS";
        case choice::PartMan:
            return "PartMan.VTS";
        case choice::PartServ:
            return "PartServ.VTS";
        default:
            return {};
    }
}

std::string FileNamePart(std::string_view path) {
    // The last separator of any kind wins, so "C:\Plans\a.xls" and "C:a.xls" both give "a.xls".
    const size_t slash = path.find_last_of("\\/:");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

short FileTypeFromExt(std::string_view fileName) {
    const std::string name = FileNamePart(fileName);
    // The dot is sought in the name part only, so "C:\v1.2\plan" has no extension and gives 5.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return 5;
    const std::string_view ext = std::string_view(name).substr(dot);
    // The extension keeps its dot and is compared without case: "plan.xls" gives 4 and "notes.Txt"
    // gives 3.
    if (win::CompareNoCase(ext, ".XLS") == 0) return 4;
    if (win::CompareNoCase(ext, ".TXT") == 0) return 3;
    return 5;
}

void ResetWorkbookFile(TWorkbookRecord& record) {
    record.FileName.clear();
    record.FileType = 0;
    record.FillInTable = "none";
    record.Saved = true;
}

}  // namespace sheet
