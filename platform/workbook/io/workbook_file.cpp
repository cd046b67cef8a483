#include "platform/workbook/io/workbook_file.h"

#include "platform/workbook/io/file_bytes.h"
#include "platform/workbook/io/text_file.h"
#include "platform/workbook/io/vts_format.h"
#include "platform/workbook/io/xls_file.h"
#include "platform/workbook/model/workbook_error.h"

namespace workbook {
namespace {

// How far into a file its header is looked for.
constexpr size_t kHeaderWindow = 4096;

bool LooksLikeVts(std::string_view content) {
    if (content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
    size_t first = content.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos || content[first] != '{') return false;
    return content.substr(0, kHeaderWindow).find(std::string("\"") + kVtsFormatName + "\"") !=
           std::string_view::npos;
}

std::unique_ptr<Workbook> ReadContent(std::string_view content, FileType type) {
    switch (type) {
        case FileType::Xls:
            return ReadXls(content);
        case FileType::Vts:
            return ReadVts(content);
        case FileType::Text:
            return ReadText(content);
    }
    throw WorkbookError(kUnsupportedFileFormat);
}

}  // namespace

FileType DetectFileType(std::string_view content) {
    if (content.substr(0, kCompoundFileSignature.size()) == kCompoundFileSignature) return FileType::Xls;
    if (content.substr(0, 2) == "PK") throw WorkbookError(kUnsupportedFileFormat);
    if (LooksLikeVts(content)) return FileType::Vts;
    // Text has no NUL bytes; anything with them is some other binary format.
    if (content.find('\0') != std::string_view::npos) throw WorkbookError(kUnsupportedFileFormat);
    return FileType::Text;
}

LoadedWorkbook ReadWorkbookFile(const std::string& path) {
    std::string content = ReadFileBytes(path);
    FileType type = DetectFileType(content);
    try {
        return {ReadContent(content, type), type};
    } catch (const WorkbookError& error) {
        if (std::string_view(error.what()) == kUnsupportedFileFormat) throw;
        throw WorkbookError(kCannotOpenFile + path);
    } catch (const std::bad_alloc&) {
        throw WorkbookError(kCannotOpenFile + path);
    }
}

FileType LoadWorkbookFile(std::unique_ptr<Workbook>& open, const std::string& path) {
    LoadedWorkbook loaded = ReadWorkbookFile(path);
    open = std::move(loaded.book);
    return loaded.type;
}

void WriteWorkbookFile(const Workbook& book, const std::string& path, int type) {
    std::string content;
    switch (type) {
        case static_cast<int>(FileType::Text):
            content = WriteText(book);
            break;
        case static_cast<int>(FileType::Xls):
            content = WriteXls(book);
            break;
        case static_cast<int>(FileType::Vts):
            content = WriteVts(book);
            break;
        default:
            ThrowInvalidArgument();
    }
    WriteFileReplacing(path, content);
}

}  // namespace workbook
