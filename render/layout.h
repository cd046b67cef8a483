// Making sure a paragraph has items and lines before anything reads them.
#pragma once

struct CallContext;
struct ParCursor;
struct ParRecord;
struct RYXTEXT;

// Rebuilds what is missing of the cursor's paragraph and lowers the document's relayout mark to it
// when lines were broken: 1 with valid lines, 0 when it could not be laid out.
int ParEnsureLaidOut(CallContext* context, const ParCursor* cursor);
// The same for a paragraph record outside the paragraph array (header and footer texts, scratch
// paragraphs, fragments), measured in a context of its own on the document.
int LayoutParRecord(RYXTEXT* document, ParRecord* par);
