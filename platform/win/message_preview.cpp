/*
 * A list of hook functions, each with a context pointer, that get to see a message before the main
 * loop translates and dispatches it. The newest hook is asked first, and the first one that
 * answers TRUE stops the search.
 */
#include "platform/win/message_preview.h"

#include <algorithm>
#include <vector>

namespace win {
namespace {

struct Preview {
    MessagePreview function;
    void* context;
};

std::vector<Preview>& Previews() {
    // This is allocated once and never deleted, so the list is still there during static
    // destruction.
    static auto* previews = new std::vector<Preview>;
    return *previews;
}

}  // namespace

void AddMessagePreview(MessagePreview preview, void* context) {
    if (preview) Previews().push_back({preview, context});
}

void RemoveMessagePreview(MessagePreview preview, void* context) {
    auto& previews = Previews();
    const auto it = std::find_if(previews.rbegin(), previews.rend(), [&](const Preview& p) {
        return p.function == preview && p.context == context;
    });
    // Only the newest matching entry goes, so a hook added twice needs two removals.
    // std::next(it).base() is the forward iterator for the element that it points at.
    if (it != previews.rend()) previews.erase(std::next(it).base());
}

BOOL PreviewMessage(MSG* msg) {
    // A preview may add or remove previews, so it works on a copy.
    const std::vector<Preview> previews = Previews();
    for (auto it = previews.rbegin(); it != previews.rend(); ++it)
        if (it->function(msg, it->context)) return TRUE;
    return FALSE;
}

}  // namespace win
