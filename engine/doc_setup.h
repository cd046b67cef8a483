// A control's document from creation to destruction: the empty record of the first call, the
// defaults of WM_CREATE, the reset, and the freeing of WM_DESTROY.
#pragma once

class CRyx32Ctrl;
struct CallContext;
struct EngineBlock;
struct RYXTEXT;

// The empty record a control's first engine call makes: no paragraphs, but every list set up, so
// that any request on it finds nothing rather than nothing valid. None when memory ran out.
RYXTEXT* DocCreate();
// Frees a document record and everything it owns.
void DocDelete(RYXTEXT* document);
// WM_CREATE: the document's and the control's defaults and the first, empty paragraph.
void EngineCreate(CallContext* context);
// Empties the document and makes its first paragraph; the font table is kept without a new one.
void ResetDoc(CallContext* context, bool newFontTable);
// Makes the first paragraph of an empty document from the scratch-paragraph values: false when it
// could not be had (the error row is pending).
bool MakeFirstParagraph(CallContext* context);
// Frees the document and the scratch paragraph and everything they own, takes the control out of the
// live-control registry and clears the block's pointers.
void EngineFreeDocument(CRyx32Ctrl* control, EngineBlock* block);
