// The editor's first showing at start-up, its start documents read after its first paint.
#include "writer/editfrm.h"
#include "writer/first_paint.h"

namespace writer {

void ShowAtStart(TfrmEdit& editor) {
    // The user's keys and clicks wait until the start documents are in.
    ShowAndAwaitFirstPaint(editor);
    editor.LoadStartDocuments();
}

}  // namespace writer
