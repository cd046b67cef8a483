/*
 * Builds the text of the engine's two error boxes and shows each one task-modal with no owner
 * window, answering the box's result.
 */
#include "engine/error_box.h"

#include <string>

#include "platform/win/message_box.h"

int ErrorBox(const char* line1, const char* line2, const char* line3) {
    std::string text;
    for (const char* line : {line1, line2, line3}) {
        // Each line that is given gets a break in front of it, so the text opens with a break:
        // "a", none, "b" gives "\r\na\r\nb".
        if (line != nullptr) text.append("\r\n").append(line);
    }
    return win::MessageBox(nullptr, text.c_str(), "Error",
                           win::MB_TASKMODAL | win::MB_ICONWARNING | win::MB_OK);
}

int ErrorBoxNumbers(const char* text, int a, int b) {
    // The numbers follow with no separator: "x", 12 and 3 give "x123".
    const std::string message =
        std::string(text != nullptr ? text : "") + std::to_string(a) + std::to_string(b);
    // Cancel only closes the box: the host program decides itself when to end.
    return win::MessageBox(nullptr, message.c_str(), "Error",
                           win::MB_TASKMODAL | win::MB_ICONERROR | win::MB_OKCANCEL);
}
