// The editor's first showing at start-up, its start documents read after its first paint.
#include "platform/forms/first_paint.h"
#include "writer/editfrm.h"

namespace writer {

void ShowAtStart(TfrmEdit& editor) {
    // The user's keys and clicks wait until the start documents are in; the window is painted
    // before it is mapped, so it is not on the screen unpainted meanwhile.
    forms::PaintImageBeforeMap(editor);
    forms::ShowAndAwaitFirstPaint(editor);
    editor.LoadStartDocuments();
}

}  // namespace writer
