// A look at each message that the main loop pulls, before it is translated and dispatched: the
// place where an in-place OLE control and then its container's shortcuts get a key first, as a
// container's message loop gives them on Windows.
#pragma once

#include "platform/win/message_loop.h"

namespace win {

// Answers TRUE when it took the message: the loop then neither translates nor dispatches it.
using MessagePreview = BOOL (*)(MSG* msg, void* context);

// Previews run newest first; the context is handed back unchanged. Adding one twice runs it twice.
void AddMessagePreview(MessagePreview preview, void* context);
void RemoveMessagePreview(MessagePreview preview, void* context);
// Offers the message to the previews; TRUE when one took it.
BOOL PreviewMessage(MSG* msg);

}  // namespace win
