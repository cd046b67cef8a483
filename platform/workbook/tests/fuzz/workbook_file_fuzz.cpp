// libFuzzer target: a workbook file read by one reader (KELVOR_FUZZ_FORMAT: vts, txt or xls), and
// what it reads written in the same format and read again. Either step may refuse the content
// with a WorkbookError; nothing else may escape.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/workbook/io/text_file.h"
#include "platform/workbook/io/vts_format.h"
#include "platform/workbook/io/xls_file.h"
#include "platform/workbook/model/workbook_error.h"

namespace {

std::unique_ptr<workbook::Workbook> Read(std::string_view content) {
    using namespace std::string_view_literals;
    if (KELVOR_FUZZ_FORMAT == "vts"sv) return workbook::ReadVts(content);
    if (KELVOR_FUZZ_FORMAT == "txt"sv) return workbook::ReadText(content);
    return workbook::ReadXls(content);
}

std::string Write(const workbook::Workbook& book) {
    using namespace std::string_view_literals;
    if (KELVOR_FUZZ_FORMAT == "vts"sv) return workbook::WriteVts(book);
    if (KELVOR_FUZZ_FORMAT == "txt"sv) return workbook::WriteText(book);
    return workbook::WriteXls(book);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const std::unique_ptr<workbook::Workbook> book =
            Read(std::string_view(reinterpret_cast<const char*>(data), size));
        Read(Write(*book));
    } catch (const workbook::WorkbookError&) {
    }
    return 0;
}
