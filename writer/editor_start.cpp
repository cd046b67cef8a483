// The editor's first showing at start-up, its start documents read after its first paint.
#include "platform/forms/first_paint.h"
#include "writer/editfrm.h"

namespace writer {

void ShowAtStart(TfrmEdit& editor) {
    // The user's keys and clicks wait until the start documents are in.
    forms::ShowAndAwaitFirstPaint(editor);
    editor.LoadStartDocuments();
}

}  // namespace writer
