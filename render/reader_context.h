// The state of one RTF or plain-text read, and the steps the reader's parts share: the input
// pointer over the stream's chunks, putting text and ending paragraphs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/dyn_array.h"
#include "engine/ext_object.h"
#include "engine/paragraph.h"
#include "engine/text_pos.h"
#include "platform/win/types.h"

class CRyx32Ctrl;
struct CallContext;
class RYXSTREAM;
struct RYXTEXT;

constexpr int kRtfFonts = 200;
constexpr int kRtfColors = 200;
constexpr int kRtfGroupLevels = 200;
constexpr int kRtfFaceSize = 32;
constexpr std::int32_t kRtfParLimit = 31999;  // characters a read paragraph holds
constexpr std::int32_t kRtfTextStep = 64;     // text buffers grow by this
constexpr std::size_t kFontTableTextMax = 31999;
constexpr std::size_t kGroupTextMax = 32766;  // raw header and footer text

// Status values.
constexpr int kReadOk = 0;
constexpr int kReadFailed = 1;
constexpr int kReadObjectDropped = 2;
constexpr int kReadNotANumber = 4;

// Object states.
constexpr int kObjText = 0;
constexpr int kObjData = 1;
constexpr int kObjComment = 2;

struct ReaderContext;

struct RtfCell {
    std::int32_t right;    // px
    std::int32_t borders;  // 0x40-0x200
};

// Row border bits of \trbrdr* and cell border bits of \clbrdr*.
constexpr std::int32_t kRowBorderBits = 0x3F;
constexpr std::int32_t kCellBorderBits = 0x3C0;

struct RtfTableBuilder {
    std::int32_t rowHeight = 0;  // px
    std::int32_t rowLeft = 0;    // px
    DynArray cells;              // RtfCell
    ReaderContext* reader = nullptr;
    std::int32_t previousInTable = 0;
    std::int32_t inTable = 0;
    std::int32_t tableNumber = 0;
    std::int32_t row = 0;
    std::int32_t cell = 0;
    std::int32_t borders = 0;
    // Set by a row or cell side word: the border style words that follow describe that side, not
    // the paragraph's border, until a paragraph side word or the cell's \cellx.
    std::int32_t sideStyle = 0;
};

struct RtfFontEntry {
    std::int32_t family;
    char face[kRtfFaceSize + 1];
    std::int32_t charSet;
    std::int32_t pitch;
};

struct RtfFontMapping {
    std::int32_t entry;
    std::int32_t number;
};

struct RtfGroupState {
    std::int32_t font;
    std::int32_t color;
    std::int32_t hTag;
    std::int32_t subSupHeight;
    std::int32_t subSupState;
    std::int32_t nTag;
};

struct ReaderContext {
    std::int16_t objectGroup = 0;  // 0; 1 inside \object; 2 after an object was created
    std::int16_t textRead = 0;     // plain text: a line was read
    std::int32_t pnTextDepth = -1;
    CRyx32Ctrl* control = nullptr;  // not owned
    RYXTEXT* document = nullptr;    // not owned; re-read from the control after every event
    TextPos* position = nullptr;    // not owned
    RYXSTREAM* stream = nullptr;    // not owned
    // Whether the host listens to RYXError: asked again, like the document, after host code ran, so
    // that the unknown words of a foreign file cost nothing while nobody listens.
    bool errorHeard = false;

    // The font table and the group stack are read only up to their counts: left unset, they spare
    // every read clearing some 16 KB.
    RtfFontEntry fonts[kRtfFonts];
    RtfFontMapping fontMap[kRtfFonts];
    std::int32_t fontCount = 0;
    std::int32_t fontTableRead = 0;
    win::COLORREF colors[kRtfColors + 1] = {};
    std::int32_t colorCount = 0;
    std::int32_t colorTableRead = 0;

    RtfGroupState groups[kRtfGroupLevels];
    std::int32_t groupStackDepth = 0;
    ParRecord par;  // the paragraph being read, owned

    std::int32_t status = kReadOk;
    std::int32_t objectState = kObjText;
    std::int32_t emptyDocument = 0;
    std::int32_t noOwnWords = 1;
    std::int32_t rtfSeen = 0;
    std::int32_t ownHeader = 0;
    std::int32_t groupDepth = 0;
    std::int32_t nesting = 0;  // groups of every kind open; deeper input than kRtfGroupLevels fails

    // The input: the current chunk (the stream's) and the next byte to read in it.
    char* chunk = nullptr;
    std::size_t chunkLength = 0;
    std::size_t readPtr = 0;
    std::int32_t endOfInput = 0;

    std::int32_t docWidth = 0;
    std::int32_t widthSettled = 0;
    // Read into a table's cell: what is read becomes paragraphs of that cell, rows included, since a
    // cell holds no table of its own.
    bool intoCell = false;
    std::int32_t leftIndent = 0;
    std::int32_t rightIndent = 0;
    std::int32_t pardCount = 0;
    std::int32_t defaultFont = 0;
    std::int32_t tabKind = 0;
    std::int32_t subSupHeight = 0;
    std::int32_t subSupState = 0;
    std::int32_t headerFooterSlot = -1;
    RtfTableBuilder* table = nullptr;  // owned

    CallContext* call = nullptr;  // not owned: the engine context of the read

    // What the document's objects cost, taken when the first object is read; the objects listed are
    // only compared, never touched.
    bool budgetTaken = false;
    std::vector<const ExtObject*> heldObjects;
    ReadBudget budget;
};

// The input. RtfPeek answers the next byte without taking it (-1 at the end of input or after a
// failure, which sets status 1); it fetches the next chunk when the current one is used up.
int RtfFetchChunk(ReaderContext* reader);
inline int RtfPeek(ReaderContext* reader) {
    if (reader->chunk != nullptr && reader->readPtr < reader->chunkLength)
        return static_cast<unsigned char>(reader->chunk[reader->readPtr]);
    return RtfFetchChunk(reader);
}
inline void RtfSkip(ReaderContext* reader) {
    if (reader->chunk != nullptr && reader->readPtr < reader->chunkLength) ++reader->readPtr;
}
// Bytes left in the current chunk.
inline std::size_t RtfLeft(const ReaderContext* reader) {
    return reader->chunkLength - reader->readPtr;
}
inline const char* RtfHere(const ReaderContext* reader) {
    return reader->chunk + reader->readPtr;
}
// Reads on the document from the control after host code ran; false (status 1) when it is gone.
bool RtfRefreshDocument(ReaderContext* reader);
// Fires RYXError 15301; false (status 1) when the control was destroyed during the event.
bool RtfReportParseError(ReaderContext* reader);

// Puts text into the paragraph being read (or the comment): raw text keeps CR and LF.
void RtfPutText(ReaderContext* reader, const char* text, std::size_t length, bool raw);
void RtfPutChar(ReaderContext* reader, char c);
void RtfEndParagraph(ReaderContext* reader);
// Appends text to the document comment.
void RtfAppendComment(ReaderContext* reader, const char* text, std::size_t length);

// Tokens and groups.
void RtfNextToken(ReaderContext* reader);
// Reads tokens up to the "}" that ends the current group and consumes it; with stopAtDrop it stops
// early, before that "}", once an object was dropped.
void RtfReadGroupBody(ReaderContext* reader, bool stopAtDrop = false);
// Skips (or, with a header/footer slot set, collects) the rest of the group and its "}".
void RtfCollectGroupText(ReaderContext* reader);
void RtfDispatchGroup(ReaderContext* reader);
// A group of no destination: the character state is saved and restored around it.
void RtfReadNestedGroup(ReaderContext* reader);
// The control-word step after a backslash.
void RtfControlWord(ReaderContext* reader);

// Character format helpers the words and groups share.
void RtfSelectFont(ReaderContext* reader, std::int32_t number);
void RtfSubSupEnd(ReaderContext* reader);
void RtfSubSupApply(ReaderContext* reader, std::int32_t state);
void RtfApplyPlain(ReaderContext* reader);
win::COLORREF RtfColor(const ReaderContext* reader, std::int32_t number);

// The table builder: mode 0 places the paragraph in its cell, mode 1 marks it.
void RtfTablePlace(ReaderContext* reader, std::int32_t* left, std::int32_t* right);
void RtfTableMark(ReaderContext* reader);
void RtfTableRowDefinition(ReaderContext* reader);
void RtfTableAddCell(ReaderContext* reader, std::int32_t right);
void RtfTableNextCell(ReaderContext* reader);
void RtfTableNextRow(ReaderContext* reader);
void RtfTableEnd(ReaderContext* reader);
// After the parse, on the paragraphs from..to: before the tables are built, a paragraph narrower
// than its cell pads to the cell's edge; after, those in rows that made no table take the indents a
// plain paragraph may have.
void RtfPadCells(RYXTEXT* document, std::int32_t from, std::int32_t to);
void RtfSettleLooseRows(RYXTEXT* document, std::int32_t from, std::int32_t to);
