#include "platform/win/help.h"

#include <filesystem>
#include <string>

#include "platform/win/help_window.h"
#include "platform/win/message_box.h"
#include "platform/win/paths.h"

namespace win {
namespace {

// The help file's name without folder and extension.
std::string BaseName(std::string_view helpFile) {
    std::string name(helpFile.substr(FolderOf(helpFile).size()));
    const auto dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

// The native folder of a help book beside the program with its closing separator, or "" for a
// name that is no book's.
std::string BookFolder(const std::string& base) {
    if (base.empty() || base == "." || base == "..") return {};
    return ResolvePath(JoinPath(AppDir(), "help\\" + base + "\\"));
}

// The native path of a help page beside the program, or "" when there is no such page.
std::string PagePath(const std::string& base, const std::string& page) {
    if (BookFolder(base).empty()) return {};
    const std::string path = ResolvePath(JoinPath(AppDir(), "help\\" + base + "\\" + page));
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) ? path : std::string();
}

}  // namespace

BOOL WinHelp(HWND owner, const char* helpFile, UINT command, ULONG_PTR data) {
    const std::string name = helpFile ? helpFile : "";
    std::string page;
    switch (command) {
        case HELP_QUIT:
            CloseHelpBook(BookFolder(BaseName(name)));
            return TRUE;
        case HELP_CONTEXT:
            page = std::to_string(data) + ".html";
            break;
        case HELP_CONTENTS:
            page = "index.html";
            break;
        default:
            return FALSE;
    }
    const std::string path = PagePath(BaseName(name), page);
    if (path.empty()) {
        const std::string text =
            "Cannot find the help file " + (IsBareFileName(name) ? name : PathForMessage(name)) + ".";
        MessageBox(owner, text.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    ShowHelpPage(std::string(FolderOf(path)), page);
    return TRUE;
}

}  // namespace win
