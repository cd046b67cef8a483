// Cut, copy and paste through the clipboard, and the data of OLE drag-and-drop: plain text (CF_TEXT)
// and the control's RTF ("Rich Text Format"), each passed in a global memory block.
#pragma once

#include "platform/win/types.h"

struct CallContext;

namespace ole {
class IDataObject;
}

// The registered format "Rich Text Format"; registered on the first call, the same number after.
win::UINT RtfClipboardFormat();

// Puts the selection on the clipboard as plain text and, with FormatPaste set, as RTF beside it.
// True when the clipboard holds all of it; nothing happens, false, with an empty selection.
bool ClipboardCopy(CallContext* context);
// Replaces the selection by the clipboard's RTF (with FormatPaste set, when there is some) or plain
// text; the cursor ends behind what was inserted. 0, or -1 when the control was destroyed while the
// RTF was read (nothing of it may be touched then).
int ClipboardPaste(CallContext* context);

// The selection as CF_TEXT or RTF in a fresh block without size limit, owned by the caller; null for
// another format or when no block could be made.
win::HGLOBAL RenderSel(CallContext* context, win::UINT format);
// Inserts the block's plain text or RTF at the cursor, collapsing the selection there; the caller
// keeps the block. 1, or 0 when the control was destroyed while the RTF was read.
int DropData(CallContext* context, win::UINT format, win::HGLOBAL data);
// Whether the data object gives the format in a global block.
bool DataObjectOffers(ole::IDataObject* data, win::UINT format);
// Inserts the first format the data object offers, RTF before plain text with FormatPaste set, plain
// text first otherwise. 1 inserted, 0 when the object offers neither or the control was destroyed.
int PasteFromDataObject(CallContext* context, ole::IDataObject* data);
