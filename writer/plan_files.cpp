/*
 * Builds the paths of the writer's fixed data files from DataDir and AppDir and picks an export's
 * data type from a file name's last three characters. It also turns a found header into margins,
 * keeps a copy of a damaged plan file, and counts the harmless read errors of a plan file. The
 * functions share no state and can be called in any order.
 */
#include "writer/plan_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include "platform/win/codepage.h"
#include "platform/win/paths.h"
#include "writer/margin_header.h"

namespace writer {

std::string TemplatePath() {
    return DataDir + "template.kv3";
}
std::string StartScreenPath() {
    return AppDir + "Data\\startup.kvt";
}
std::string StartAdvicePath() {
    return AppDir + "data\\startup.rtf";
}
std::string NavigatorPath() {
    return AppDir + "Data\\kv3.nav";
}
std::string AdvicePath(int item) {
    return AppDir + "Data\\" + std::to_string(item) + ".adv";
}
std::string QuickPlanPath() {
    return AppDir + "UserData\\Kv" + ".kvs";
}

int ExportDataType(std::string_view fileName, int current) {
    // Names shorter than three characters have no ending to test, so the current type stands.
    if (fileName.size() < 3) return current;
    const std::string_view ending = fileName.substr(fileName.size() - 3);
    if (win::CompareNoCase(ending, "rtf") == 0) return kDataTypeRtfDocument;
    if (win::CompareNoCase(ending, "txt") == 0) return kDataTypeText;
    return current;
}

Margins MarginsFromFoundHeader(std::string_view header) {
    if (header.empty()) header = kDefaultMarginHeader;
    return ParseMarginHeader(header).value_or(DefaultMargins);
}

std::string KeepDamagedCopy(const std::string& planFile) {
    namespace fs = std::filesystem;
    const fs::path source = win::ResolvePath(planFile);
    fs::path copy = source;
    copy += ".damaged";
    fs::path partial = copy;
    partial += ".part";
    std::error_code error;
    // The copy goes to a ".part" name first and takes the ".damaged" name only by the rename once
    // complete; on either failure the partial file is removed and empty is returned.
    if (!fs::copy_file(source, partial, fs::copy_options::overwrite_existing, error)) {
        fs::remove(partial, error);
        return {};
    }
    fs::rename(partial, copy, error);
    if (error) {
        fs::remove(partial, error);
        return {};
    }
    // The name returned keeps the caller's form of planFile, not the resolved path.
    return planFile + ".damaged";
}

int HarmlessReadErrors(const std::string& planFile) {
    std::ifstream in(win::ResolvePath(planFile), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    constexpr std::string_view kRowGap = "\\trgaph";
    int count = 0;
    // Each search starts one past the last match, so every occurrence is counted; a file that
    // cannot be opened reads as an empty string and counts 0.
    for (std::size_t at = bytes.find(kRowGap); at != std::string::npos; at = bytes.find(kRowGap, at + 1))
        ++count;
    return count;
}

}  // namespace writer
