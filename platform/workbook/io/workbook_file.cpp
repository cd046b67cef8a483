/*
 * Opens a workbook file of any supported kind and writes one in a chosen kind. Reading takes the
 * file's bytes and decides the kind from their content, not the path. It passes them to the
 * matching reader and rewrites any failure into a message that names the path and says what the
 * user can do. Writing picks the writer by type number and replaces the file with the whole
 * output.
 */
#include "platform/workbook/io/workbook_file.h"

#include <optional>

#include "platform/workbook/io/file_bytes.h"
#include "platform/workbook/io/text_file.h"
#include "platform/workbook/io/vts_format.h"
#include "platform/workbook/io/xls_file.h"
#include "platform/workbook/model/workbook_error.h"

namespace workbook {
namespace {

// How far into a file its header is looked for.
constexpr size_t kHeaderWindow = 4096;

// After an optional byte-order mark, the text must open with '{' past any whitespace and hold the
// quoted format name within the first 4096 bytes; the writer puts that key first.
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
    // Reached only for a value outside the three enumerators.
    throw WorkbookError(kUnsupportedFileFormat);
}

}  // namespace

FileType DetectFileType(std::string_view content) {
    // The order matters. The compound-file signature is binary and is checked first, a leading
    // "PK" is a zip archive and is rejected, and text is the fallback when nothing else matches.
    if (content.substr(0, kCompoundFileSignature.size()) == kCompoundFileSignature) return FileType::Xls;
    if (content.substr(0, 2) == "PK") throw WorkbookError(kUnsupportedFileFormat);
    if (LooksLikeVts(content)) return FileType::Vts;
    // Text has no NUL bytes; anything with them is some other binary format.
    if (content.find('\0') != std::string_view::npos) throw WorkbookError(kUnsupportedFileFormat);
    return FileType::Text;
}

namespace {

// What went wrong with a file that was found but could not be read, and what the user can do.
std::string UnreadableFileMessage(const std::string& path, std::optional<FileType> type,
                                  std::string_view error) {
    // With no type, detection failed. The error is "zip" only when the file began with "PK".
    if (!type) {
        const bool zip = error == "zip";
        return std::string(kUnsupportedFileFormat) + ": " + path +
               (zip ? " is a zip archive, such as an Excel 2007 or later workbook (.xlsx); save it as Excel "
                      "97-2003 (.xls) in the program that made it and open that."
                    : " is neither a workbook (.vts or .xls) nor a text file.");
    }
    switch (*type) {
        case FileType::Vts:
            // A newer version is recognised by the reader's exact message; any other VTS failure
            // is reported as damage.
            if (error == kUnsupportedFileFormat)
                return std::string(kUnsupportedFileFormat) + ": " + path +
                       " was saved by a newer version of this program, which is needed to open it.";
            return kCannotOpenFile + path +
                   "\nThe workbook file is damaged and cannot be read; the file was not changed. Open a copy "
                   "you kept, or ask for the file again.";
        case FileType::Xls:
            return kCannotOpenFile + path +
                   "\nThe Excel workbook is damaged, or it is not in the Excel 97-2003 (.xls) form this "
                   "program reads. Save it again as \"Excel 97-2003 Workbook\" in the program that made it.";
        case FileType::Text:
            break;
    }
    // The text reader's message is shown as given, with a full stop added when it lacks one.
    return kCannotOpenFile + path + "\n" + std::string(error) + (error.ends_with('.') ? "" : ".");
}

}  // namespace

LoadedWorkbook ReadWorkbookFile(const std::string& path) {
    std::string content = ReadFileBytes(path);
    FileType type;
    try {
        type = DetectFileType(content);
    } catch (const WorkbookError&) {
        // Detection throws only for zip archives and for NUL bytes, so the message is rebuilt from
        // the file's leading bytes.
        throw WorkbookError(
            UnreadableFileMessage(path, std::nullopt, content.substr(0, 2) == "PK" ? "zip" : ""));
    }
    try {
        return {ReadContent(content, type), type};
    } catch (const WorkbookError& error) {
        throw WorkbookError(UnreadableFileMessage(path, type, error.what()));
    } catch (const std::bad_alloc&) {
        // Running out of memory while reading is reported as a file too large to open.
        throw WorkbookError(UnreadableFileMessage(path, type, "too large"));
    }
}

// open is replaced only after the whole read succeeds; if reading throws, the workbook already
// open is kept.
FileType LoadWorkbookFile(std::unique_ptr<Workbook>& open, const std::string& path) {
    LoadedWorkbook loaded = ReadWorkbookFile(path);
    open = std::move(loaded.book);
    return loaded.type;
}

// An unknown type number reaches ThrowInvalidArgument before the file is touched.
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
