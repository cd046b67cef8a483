// The work of the shared timer's tick: formatting in the background, the deferred relayout and the
// timed repaint, the scroll bars, the change poll, the objects in view and the deferred caret.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

struct CallContext;
struct RYXTEXT;

// Lets background formatting look for waiting input between paragraphs; 0 formats one per tick.
extern int BackgroundYield;

// The whole tick, in its order; wParam 1 asks for the shared timer to be started.
void OnIdleMessage(CallContext* context, win::WPARAM wParam);
// The deferred relayout, the printer check and the timed repaint: 13 without a document, 2 when
// already running, 1 after work, 0 when there was none.
int IdleTick(CallContext* context);
// Lays out paragraphs outside the view until input waits: 1 when it ran, 0 with nothing to do.
int BackgroundFormat(CallContext* context);
// Lays out the paragraphs in the window and draws their objects.
void FormatVisiblePars(CallContext* context);
// Lays out one paragraph and places and draws its objects: false when it could not be laid out.
bool FormatParVisible(CallContext* context, std::int32_t index);
// Whether a character lies inside the selection.
bool PosInSelection(const RYXTEXT* document, std::int32_t paragraph, std::int32_t offset);
// Tells the embedded objects in the view that they are shown.
void NotifyObjectsInView(CallContext* context);
// A change that wants the timed repaint once the document has been quiet for a while.
void MarkChangeTime(RYXTEXT* document);
