/*
 * Keeps the help file's name in one function-local string and passes that name to WinHelp whenever
 * help is asked for.
 */
#include "platform/forms/application_help.h"

#include <utility>

#include "platform/win/help.h"

namespace forms {
namespace {

// The static is built on first use, so the name can be set before or after any other static is
// made.
std::string& HelpFile() {
    static std::string helpFile;
    return helpFile;
}

}  // namespace

void SetApplicationHelpFile(std::string helpFile) {
    HelpFile() = std::move(helpFile);
}

const std::string& ApplicationHelpFile() {
    return HelpFile();
}

bool ApplicationHelpContext(win::HWND owner, int context) {
    const win::UINT command = context == 0 ? win::HELP_CONTENTS : win::HELP_CONTEXT;
    return win::WinHelp(owner, HelpFile().c_str(), command, static_cast<win::ULONG_PTR>(context)) !=
           win::FALSE;
}

}  // namespace forms
