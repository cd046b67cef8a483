// The control words of the RTF dialect: recognising a word and its parameter, and what each word does
// to the character format, the paragraph being read or the reader's own state.
#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/colors.h"
#include "engine/document.h"
#include "engine/font_table.h"
#include "engine/tabs.h"
#include "engine/units.h"
#include "render/reader_context.h"
#include "render/rtf_reader.h"

namespace {

// What the word step found after the word.
struct RtfWordArg {
    std::int32_t value;  // the parameter, or what the decimal conversion makes of the text after the word
    bool valid;          // false: the text was no number and the word is ignored
    char after;          // the character right after the word ("0" turns a switch off)
};

using RtfWordHandler = void (*)(ReaderContext* reader, int id, const RtfWordArg& arg);

// A word has at most 19 letters plus its NUL, and RtfLookupWord turns longer words away before
// comparing.
struct RtfControlWordRow {
    char word[20];
    RtfWordHandler handler;
};

// Each id is the index of its row in RtfControlWordTable, so the two must stay in the same order.
// ParagraphWord takes the alignment from id - kQl and ObjectWord tests the range
// kObjlink..kObjicemb, so those runs must stay together. kUnrecognised must stay the last id,
// since it names the table's empty-word row.
enum WordId : int {
    kRYXnt,
    kRYXht,
    kRYXpt,
    kRYXwd,
    kRYXul,
    kRYXv,
    kRYXsh,
    kRYXph,
    kF,
    kFs,
    kCf,
    kB,
    kI,
    kUl,
    kUlnone,
    kUldb,
    kUld,
    kUlw,
    kUp,
    kDn,
    kSuper,
    kSub,
    kNosupersub,
    kStrike,
    kShad,
    kV,
    kQl,
    kQr,
    kQc,
    kQj,
    kLi,
    kRi,
    kFi,
    kSl,
    kSb,
    kSa,
    kPar,
    kSect,
    kPaperw,
    kMargl,
    kMargr,
    kPard,
    kPlain,
    kDeff,
    kDeftab,
    kRYXts,
    kTx,
    kTqr,
    kTqc,
    kTqdec,
    kRYXbrdr,
    kBrdrt,
    kBrdrb,
    kBrdrr,
    kBrdrl,
    kBox,
    kBrdrs,
    kBrdrth,
    kBrdrdb,
    kBrdrsh,
    kBrsp,
    kBrdrw,
    kTab,
    kTilde,
    kLine,
    kPage,
    kHex,
    kObjw,
    kObjh,
    kObjemb,
    kObjlink,
    kObjautlink,
    kObjsub,
    kObjpub,
    kObjicemb,
    kRYXoN,
    kEndash,
    kEmdash,
    kBullet,
    kLquote,
    kRquote,
    kLdblquote,
    kRdblquote,
    kUnderscore,
    kPntext,
    kCell,
    kRow,
    kTrowd,
    kCellx,
    kTrleft,
    kIntbl,
    kTrbrdrt,
    kTrbrdrl,
    kTrbrdrb,
    kTrbrdrr,
    kTrbrdrh,
    kTrbrdrv,
    kClbrdrt,
    kClbrdrl,
    kClbrdrb,
    kClbrdrr,
    kTrrh,
    kRYXendtbl,
    kRtf,
    kAnsi,
    kDeflang,
    kUnrecognised,
    kWordCount
};

// A \RYXts step that converts to fewer pixels than this is stored as 0.
constexpr std::int32_t kMinTabStep = 16;
constexpr std::int32_t kPaperTwips = 12240;
// The bounds docWidth keeps under \paperw, \margl and \margr.
constexpr std::int32_t kMinDocWidth = 40;
constexpr std::int32_t kMaxDocWidth = 32000;

// Every font size and offset stays within what a font can have.
constexpr std::int32_t kMaxHalfPoints = 3276;

// The twips are clamped first so that the conversion never sees a length beyond the pixel limit;
// the result is clamped again so that it stays within ±kRtfMaxLengthPx whatever the conversion
// rounds to.
std::int32_t LengthX(std::int32_t twips) {
    const std::int32_t limit = PxToTwipsX(kRtfMaxLengthPx);
    return std::clamp(TwipsToPxX(std::clamp(twips, -limit, limit)), -kRtfMaxLengthPx, kRtfMaxLengthPx);
}

std::int32_t LengthY(std::int32_t twips) {
    const std::int32_t limit = PxToTwipsY(kRtfMaxLengthPx);
    return std::clamp(TwipsToPxY(std::clamp(twips, -limit, limit)), -kRtfMaxLengthPx, kRtfMaxLengthPx);
}

std::int32_t HalfPoints(std::int32_t n) {
    return std::clamp(n, -kMaxHalfPoints, kMaxHalfPoints);
}

// A numeric word's number; a text that is no number makes the word ignored.
bool Number(ReaderContext* reader, const RtfWordArg& arg, std::int32_t* value) {
    if (!arg.valid) {
        reader->status = kReadOk;  // the word is ignored and the read goes on
        return false;
    }
    *value = arg.value;
    return true;
}

// Only a 0 right after the word turns it off: "\b0" clears bold, while "\b", "\b1" and "\b " set
// it.
bool SwitchOn(const RtfWordArg& arg) {
    return arg.after != '0';
}

// -trunc(|points / points-per-pixel + 0.5|), the LOGFONT height of a size in half-points.
std::int32_t HalfPointsToHeight(std::int32_t halfPoints) {
    // The division is an integer one, so odd sizes lose their half point: 25 half-points become 12
    // points. The points are then converted to pixels, rounded, and negated as a LOGFONT character
    // height.
    const double pixels =
        std::fabs((HalfPoints(halfPoints) / 2) / static_cast<double>(FontPointsPerPixel()) + 0.5);
    // The min keeps the cast within int range for any input.
    return -static_cast<std::int32_t>(std::min(pixels, static_cast<double>(INT_MAX)));
}

// Every character word writes into the document's pending font record, after CurFontMakePending
// has been called on the document.
FontRecord& Pending(ReaderContext* reader) {
    CurFontMakePending(reader->document);
    return reader->document->fonts.pending;
}

// Any word of the dialect, \RYXoN included, clears noOwnWords, which changes how \cf treats a set
// underline. \RYXoN takes no number.
void OwnWord(ReaderContext* reader, int id, const RtfWordArg& arg) {
    reader->noOwnWords = 0;
    std::int32_t n = 0;
    if (id == kRYXoN || !Number(reader, arg, &n)) return;
    RYXTEXT* document = reader->document;
    ParRecord& par = reader->par;
    switch (id) {
        case kRYXnt:
            document->curNTag = n;
            break;
        case kRYXht:
            document->curHTag = n;
            break;
        case kRYXpt:
            par.pTag = n;
            break;
        case kRYXwd:
            Pending(reader).width = HalfPointsToHeight(n);
            break;
        case kRYXul:
            Pending(reader).underline = n;
            break;
        case kRYXsh:
            Pending(reader).shadow = n;
            break;
        case kRYXv:
            Pending(reader).hidden = n;
            break;
        case kRYXph:
            // Only a positive height is taken; zero or a negative value leaves the page height
            // unchanged.
            if (n > 0) document->pageHeight = LengthX(n);
            break;
        case kRYXts: {
            const std::int32_t step = LengthX(n);
            // For example, a step that converts to 10 px is stored as 0.
            par.tabStep = step < kMinTabStep ? 0 : step;
            break;
        }
        case kRYXbrdr:
            par.border = n;
            break;
        default:
            break;
    }
}

std::int32_t UnderlineWord(ReaderContext* reader, const RtfWordArg& arg, std::int32_t style) {
    if (!SwitchOn(arg)) return 0;
    return ColorToIndex(static_cast<win::COLORREF>(reader->document->curColor)) | style;
}

void CharacterWord(ReaderContext* reader, int id, const RtfWordArg& arg) {
    std::int32_t n = 0;
    switch (id) {
        case kB:
            Pending(reader).bold = SwitchOn(arg) ? 1 : 0;
            break;
        case kI:
            Pending(reader).italic = SwitchOn(arg) ? 1 : 0;
            break;
        case kStrike:
            Pending(reader).strike = SwitchOn(arg) ? 1 : 0;
            break;
        case kShad:
            Pending(reader).shadow = SwitchOn(arg) ? 0x11F0 : 0;
            break;
        case kV:
            Pending(reader).hidden = SwitchOn(arg) ? kHiddenText : 0;
            break;
        case kUl:
        case kUlw:
            Pending(reader).underline = UnderlineWord(reader, arg, 0x400);
            break;
        case kUldb:
            Pending(reader).underline = UnderlineWord(reader, arg, 0x500);
            break;
        case kUld:
            Pending(reader).underline = UnderlineWord(reader, arg, 0xC00);
            break;
        case kUlnone:
            Pending(reader).underline = 0;
            break;
        case kUp:
            if (Number(reader, arg, &n)) Pending(reader).raise = HalfPoints(n);
            break;
        case kDn:
            if (Number(reader, arg, &n)) Pending(reader).raise = -HalfPoints(n);
            break;
        case kSuper:
            RtfSubSupApply(reader, 1);
            break;
        case kSub:
            RtfSubSupApply(reader, -1);
            break;
        case kNosupersub:
            RtfSubSupEnd(reader);
            break;
        default:
            break;
    }
    // \ulw is read as \ul and still reported, as the dialect has no word underline.
    if (id == kUlw) RtfReportParseError(reader);
}

void FontWord(ReaderContext* reader, int id, const RtfWordArg& arg) {
    std::int32_t n = 0;
    if (id == kPlain) {
        RtfApplyPlain(reader);
        return;
    }
    if (!Number(reader, arg, &n)) return;
    switch (id) {
        case kF:
            RtfSelectFont(reader, n);
            break;
        case kFs: {
            // The sub- or superscript is ended first, so the new size replaces the base height.
            // The same state is then applied again, so the reduced height and the raise are worked
            // out from the new size.
            const std::int32_t state = reader->subSupState;
            RtfSubSupEnd(reader);
            Pending(reader).height = HalfPointsToHeight(n);
            RtfSubSupApply(reader, state);
            break;
        }
        case kCf: {
            RYXTEXT* document = reader->document;
            document->curColor = static_cast<std::int32_t>(RtfColor(reader, n));
            FontRecord& format = Pending(reader);
            // When no word of the dialect has been read, a set underline also takes the new
            // colour's index, OR-ed into its bits.
            if (reader->noOwnWords != 0 && format.underline != 0) {
                format.underline |= ColorToIndex(static_cast<win::COLORREF>(document->curColor));
            }
            break;
        }
        case kDeff:
            reader->defaultFont = n;
            break;
        default:
            break;
    }
}

void ParagraphWord(ReaderContext* reader, int id, const RtfWordArg& arg) {
    ParRecord& par = reader->par;
    std::int32_t n = 0;
    switch (id) {
        case kQl:
        case kQr:
        case kQc:
        case kQj:
            // The low three bits hold the alignment. Because ql, qr, qc and qj are in that order,
            // \qc gives 2 - 0 = 2.
            par.alignment = (par.alignment & ~7) | (id - kQl);
            return;
        case kTqc:
            reader->tabKind = kTabCentered;
            return;
        case kTqr:
            reader->tabKind = kTabRight;
            return;
        case kBrdrth:
        case kBrdrdb:
        case kBrdrsh:
            // The style of a row's or cell's side: the cells keep their sides in the row's bits.
            if (reader->table->sideStyle != 0) return;
            break;
        case kBrdrt:
        case kBrdrb:
        case kBrdrr:
        case kBrdrl:
        case kBox:
            // A paragraph side word ends the side mode that row and cell border words began.
            reader->table->sideStyle = 0;
            break;
        default:
            break;
    }
    switch (id) {
        case kBrdrt:
            par.border |= 4;
            return;
        case kBrdrb:
            par.border |= 8;
            return;
        case kBrdrr:
            par.border |= 2;
            return;
        case kBrdrl:
            par.border |= 1;
            return;
        case kBox:
            par.border |= 0x0F;
            return;
        case kBrdrth:
            par.border |= 0x100;
            return;
        case kBrdrdb:
            par.border |= 0x200;
            return;
        case kBrdrsh:
            par.border |= 0x800;
            return;
        default:
            break;
    }
    // Every word below takes a number; a missing or invalid one makes the word ignored.
    if (!Number(reader, arg, &n)) return;
    switch (id) {
        case kLi:
            reader->leftIndent = LengthX(n);
            break;
        case kRi:
            reader->rightIndent = LengthX(n);
            break;
        case kFi:
            par.firstIndent = LengthX(n);
            break;
        // In the dialect \sl carries the top indent (stored plus one) and \sb the line spacing.
        case kSl:
            par.spaceBefore = LengthY(n) + 1;
            break;
        case kSb:
            par.lineSpacing = LengthY(n);
            break;
        case kSa:
            par.spaceAfter = LengthY(n);
            break;
        case kTx:
            // Tab positions are measured from the same kMinLeftIndent origin as the paragraph's
            // left edge. A \tqr or \tqc before this \tx applies to this stop only, and the next
            // stop is left-aligned again.
            TabsAdd(&par, LengthX(n) + kMinLeftIndent, reader->tabKind);
            reader->tabKind = kTabLeft;
            break;
        default:
            break;
    }
}

void Pard(ReaderContext* reader) {
    // Inside a \pntext group \pard has no effect.
    if (reader->pnTextDepth >= 0) return;
    ++reader->pardCount;
    // The row's left edge belongs to the row's definition, as its cells do: only \trowd sets it
    // back. A paragraph of the row's first cell after \pard would otherwise lay out and save its
    // cell from another left edge than the row's, and the row would widen with every save.
    reader->table->inTable = 0;
    // Only the \pard that brings pardCount to 1 resets the paragraph's properties; any later \pard
    // is only counted.
    if (reader->pardCount != 1) return;
    ParRecord& par = reader->par;
    TabsClear(&par);
    par.alignment &= ~7;
    par.tabStep = 0;
    par.left = kMinLeftIndent;
    par.cellLeftIndent = kMinLeftIndent;
    par.border = 0;
    // 1 is the stored form of a top indent of zero (see \sl).
    par.spaceBefore = 1;
    par.spaceAfter = 0;
    par.firstIndent = 0;
    par.lineSpacing = 0;
    par.pTag = 0;
    reader->leftIndent = 0;
    reader->rightIndent = 0;
}

// Each margin narrows docWidth and becomes the given indent. When a margin comes before any
// \paperw, the width first starts from a 12240-twip paper plus kMinLeftIndent. A margin that would
// leave a width outside 40..32000 is ignored whole; for example, a width of 100 and a 70 px margin
// would leave 30, so both the width and the indent stay as they are.
void Margin(ReaderContext* reader, std::int32_t twips, std::int32_t* indent) {
    if (reader->widthSettled == 0) {
        reader->widthSettled = 1;
        reader->docWidth = TwipsToPxX(kPaperTwips) + kMinLeftIndent;
    }
    const std::int32_t pixels = LengthX(twips);
    // The subtraction is done in 64 bits so that it cannot overflow whatever docWidth holds.
    const std::int64_t width = std::int64_t{reader->docWidth} - pixels;
    if (width < kMinDocWidth || width > kMaxDocWidth) return;
    reader->docWidth = static_cast<std::int32_t>(width);
    *indent = pixels;
}

void DocumentWord(ReaderContext* reader, int id, const RtfWordArg& arg) {
    switch (id) {
        case kPar:
            RtfEndParagraph(reader);
            return;
        case kSect:
            RtfEndParagraph(reader);
            Pard(reader);
            RtfApplyPlain(reader);
            return;
        case kPard:
            Pard(reader);
            return;
        case kRtf:
            reader->rtfSeen = 1;
            return;
        default:
            break;
    }
    std::int32_t n = 0;
    // Page setup words take effect only when the read goes into an empty document.
    if (reader->emptyDocument == 0 || !Number(reader, arg, &n)) return;
    switch (id) {
        case kPaperw:
            reader->widthSettled = 1;
            // The paper width counts as settled, so margins that follow subtract from this width
            // and not from the default paper.
            reader->docWidth = std::clamp(LengthX(n), kMinDocWidth, kMaxDocWidth);
            break;
        case kMargl:
            Margin(reader, n, &reader->leftIndent);
            break;
        case kMargr:
            Margin(reader, n, &reader->rightIndent);
            break;
        default:
            break;
    }
}

void CharWord(ReaderContext* reader, int id, const RtfWordArg&) {
    static const struct {
        int id;
        unsigned char c;
    } kChars[] = {{kTab, 9},         {kTilde, 160},  {kLine, 11},       {kPage, 12},
                  {kUnderscore, 45}, {kBullet, 149}, {kEndash, 150},    {kEmdash, 151},
                  {kLquote, 145},    {kRquote, 146}, {kLdblquote, 147}, {kRdblquote, 148}};
    for (const auto& entry : kChars) {
        if (entry.id == id) RtfPutChar(reader, static_cast<char>(entry.c));
    }
}

void TableWord(ReaderContext* reader, int id, const RtfWordArg& arg) {
    RtfTableBuilder* table = reader->table;
    static const struct {
        int id;
        std::int32_t bit;
    } kBorders[] = {{kTrbrdrt, 0x01},  {kTrbrdrl, 0x02}, {kTrbrdrb, 0x04}, {kTrbrdrr, 0x08},
                    {kTrbrdrh, 0x10},  {kTrbrdrv, 0x20}, {kClbrdrt, 0x40}, {kClbrdrl, 0x80},
                    {kClbrdrb, 0x100}, {kClbrdrr, 0x200}};
    // A row or cell border word sets its bit in the builder and turns on side mode, so the style
    // words that follow describe that side.
    for (const auto& entry : kBorders) {
        if (entry.id != id) continue;
        table->borders |= entry.bit;
        table->sideStyle = 1;
    }
    // \cellx and \trowd close the side that border words opened.
    if (id == kCellx || id == kTrowd) table->sideStyle = 0;
    std::int32_t n = 0;
    switch (id) {
        case kTrowd:
            RtfTableRowDefinition(reader);
            break;
        case kIntbl:
            table->inTable = 1;
            break;
        case kCell:
            RtfTableNextCell(reader);
            break;
        case kRow:
            RtfTableNextRow(reader);
            break;
        case kRYXendtbl:
            // \RYXendtbl also counts as a word of the dialect.
            reader->noOwnWords = 0;
            RtfTableEnd(reader);
            break;
        case kTrleft:
            if (Number(reader, arg, &n)) table->rowLeft = LengthX(n);
            break;
        case kTrrh:
            if (Number(reader, arg, &n)) table->rowHeight = LengthY(n);
            break;
        case kCellx:
            if (Number(reader, arg, &n)) RtfTableAddCell(reader, LengthX(n));
            break;
        default:
            break;
    }
}

void ObjectWord(ReaderContext* reader, int id, const RtfWordArg&) {
    if (id == kPntext) {
        reader->pnTextDepth = reader->groupDepth;
        return;
    }
    // Linked and published objects are not read.
    if (id >= kObjlink && id <= kObjicemb) reader->status = kReadObjectDropped;
}

void Ignored(ReaderContext*, int, const RtfWordArg&) {}

// Reads up to two hex digits after \'. When a non-hex character or the end of input comes first,
// the call returns without putting anything: "\'4g" takes the 4 and puts no character.
void Hex(ReaderContext* reader, int, const RtfWordArg&) {
    int value = 0;
    for (int i = 0; i < 2; ++i) {
        const int c = RtfPeek(reader);
        if (c < 0 || std::isxdigit(c) == 0) return;
        RtfSkip(reader);
        value = value * 16 + (std::isdigit(c) != 0 ? c - '0' : std::toupper(c) - 'A' + 10);
    }
    // Line ends written in hex (\'0a, \'0d) are dropped rather than put as text.
    if (value != 10 && value != 13) RtfPutChar(reader, static_cast<char>(value));
}

void Unrecognised(ReaderContext* reader, int, const RtfWordArg&) {
    RtfReportParseError(reader);
}

// The last row, with an empty word, is the one an unknown word is sent to.
const RtfControlWordRow RtfControlWordTable[kWordCount] = {
    {"RYXnt", OwnWord},
    {"RYXht", OwnWord},
    {"RYXpt", OwnWord},
    {"RYXwd", OwnWord},
    {"RYXul", OwnWord},
    {"RYXv", OwnWord},
    {"RYXsh", OwnWord},
    {"RYXph", OwnWord},
    {"f", FontWord},
    {"fs", FontWord},
    {"cf", FontWord},
    {"b", CharacterWord},
    {"i", CharacterWord},
    {"ul", CharacterWord},
    {"ulnone", CharacterWord},
    {"uldb", CharacterWord},
    {"uld", CharacterWord},
    {"ulw", CharacterWord},
    {"up", CharacterWord},
    {"dn", CharacterWord},
    {"super", CharacterWord},
    {"sub", CharacterWord},
    {"nosupersub", CharacterWord},
    {"strike", CharacterWord},
    {"shad", CharacterWord},
    {"v", CharacterWord},
    {"ql", ParagraphWord},
    {"qr", ParagraphWord},
    {"qc", ParagraphWord},
    {"qj", ParagraphWord},
    {"li", ParagraphWord},
    {"ri", ParagraphWord},
    {"fi", ParagraphWord},
    {"sl", ParagraphWord},
    {"sb", ParagraphWord},
    {"sa", ParagraphWord},
    {"par", DocumentWord},
    {"sect", DocumentWord},
    {"paperw", DocumentWord},
    {"margl", DocumentWord},
    {"margr", DocumentWord},
    {"pard", DocumentWord},
    {"plain", FontWord},
    {"deff", FontWord},
    {"deftab", Ignored},
    {"RYXts", OwnWord},
    {"tx", ParagraphWord},
    {"tqr", ParagraphWord},
    {"tqc", ParagraphWord},
    {"tqdec", Ignored},
    {"RYXbrdr", OwnWord},
    {"brdrt", ParagraphWord},
    {"brdrb", ParagraphWord},
    {"brdrr", ParagraphWord},
    {"brdrl", ParagraphWord},
    {"box", ParagraphWord},
    {"brdrs", Ignored},
    {"brdrth", ParagraphWord},
    {"brdrdb", ParagraphWord},
    {"brdrsh", ParagraphWord},
    {"brsp", Ignored},
    {"brdrw", Ignored},
    {"tab", CharWord},
    {"~", CharWord},
    {"line", CharWord},
    {"page", CharWord},
    {"'", Hex},
    {"objw", Ignored},
    {"objh", Ignored},
    {"objemb", Ignored},
    {"objlink", ObjectWord},
    {"objautlink", ObjectWord},
    {"objsub", ObjectWord},
    {"objpub", ObjectWord},
    {"objicemb", ObjectWord},
    {"RYXoN", OwnWord},
    {"endash", CharWord},
    {"emdash", CharWord},
    {"bullet", CharWord},
    {"lquote", CharWord},
    {"rquote", CharWord},
    {"ldblquote", CharWord},
    {"rdblquote", CharWord},
    {"_", CharWord},
    {"pntext", ObjectWord},
    {"cell", TableWord},
    {"row", TableWord},
    {"trowd", TableWord},
    {"cellx", TableWord},
    {"trleft", TableWord},
    {"intbl", TableWord},
    {"trbrdrt", TableWord},
    {"trbrdrl", TableWord},
    {"trbrdrb", TableWord},
    {"trbrdrr", TableWord},
    {"trbrdrh", TableWord},
    {"trbrdrv", TableWord},
    {"clbrdrt", TableWord},
    {"clbrdrl", TableWord},
    {"clbrdrb", TableWord},
    {"clbrdrr", TableWord},
    {"trrh", TableWord},
    {"RYXendtbl", TableWord},
    {"rtf", DocumentWord},
    {"ansi", Ignored},
    {"deflang", Ignored},
    {"", Unrecognised},
};

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// White space as the C locale has it: blank, tab, line feed, vertical tab, form feed, return.
bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The rows by their word, in an open-addressed table filled once: a document has a control word
// every few characters, and most words in other word processors' files are not in the table, so
// a miss must be as cheap as a hit.
constexpr std::size_t kWordSlotBits = 9;
constexpr std::size_t kWordSlots = std::size_t{1} << kWordSlotBits;
constexpr std::uint8_t kNoRow = 0xFF;
// Row ids must fit in a byte with 0xFF kept as the empty-slot mark, and the table must stay under
// a third full so that probe chains stay short.
static_assert(kWordCount < kNoRow && kWordCount * 3 < kWordSlots);

// A word's hash is taken letter by letter as the word step scans it, so the word is read once.
std::uint32_t WordHashStep(std::uint32_t h, char letter) {
    return h * 31 + static_cast<unsigned char>(letter);
}

std::size_t WordSlot(std::uint32_t hash, std::size_t length) {
    // The length is added before mixing, so words whose letter hashes are equal but whose lengths
    // differ still fall apart; the top 9 bits of the product give a slot from 0 to 511.
    return ((hash + static_cast<std::uint32_t>(length)) * 2654435761U) >> (32 - kWordSlotBits);
}

struct WordIndex {
    std::array<std::uint8_t, kWordSlots> rows;
    std::array<std::uint8_t, kWordCount> lengths;
    // Built once, through the static in RtfLookupWord. Each row except the empty-word row is put
    // in its hashed slot, or in the next free slot after it.
    WordIndex() {
        rows.fill(kNoRow);
        for (int id = 0; id < kUnrecognised; ++id) {
            const char* word = RtfControlWordTable[id].word;
            lengths[id] = static_cast<std::uint8_t>(std::strlen(word));
            std::uint32_t hash = 0;
            for (std::size_t i = 0; i < lengths[id]; ++i) hash = WordHashStep(hash, word[i]);
            std::size_t slot = WordSlot(hash, lengths[id]);
            while (rows[slot] != kNoRow) slot = (slot + 1) % kWordSlots;
            rows[slot] = static_cast<std::uint8_t>(id);
        }
    }
};

int RtfLookupWord(const char* word, std::size_t length, std::uint32_t hash) {
    static const WordIndex index;
    // A word this long matches no row, and turning it away here keeps the memcmp within the row's
    // array.
    if (length >= sizeof(RtfControlWordTable[0].word)) return kUnrecognised;
    // Probing stops at the first empty slot; the length is compared first, so most rows are passed
    // over without a memcmp.
    for (std::size_t slot = WordSlot(hash, length); index.rows[slot] != kNoRow;
         slot = (slot + 1) % kWordSlots) {
        const int id = index.rows[slot];
        if (index.lengths[id] == length && std::memcmp(RtfControlWordTable[id].word, word, length) == 0)
            return id;
    }
    return kUnrecognised;
}

// What the C library's decimal conversion makes of the text after a word without digits: white
// space, a sign and digits; an empty text (the chunk's end) counts as zeros.
RtfWordArg ConvertFollowing(const char* text, std::size_t left) {
    // Input that ends right after the word reads as 0 and still counts as valid.
    if (left == 0) return {0, true, '\0'};
    std::size_t i = 0;
    while (i < left && IsSpace(text[i])) ++i;
    const bool negative = i < left && text[i] == '-';
    if (i < left && (text[i] == '-' || text[i] == '+')) ++i;
    // A negative number reaches INT32_MIN: tag values use the whole range.
    const long long most = negative ? -static_cast<long long>(INT32_MIN) : INT32_MAX;
    long long value = 0;
    // Digits beyond the limit saturate: "99999999999" gives 2147483647.
    while (i < left && IsDigit(text[i])) {
        value = std::min<long long>(value * 10 + (text[i++] - '0'), most);
    }
    const auto result = static_cast<std::int32_t>(negative ? -value : value);
    // A result of 0 marks the text as no number. A word without digits still converts what
    // follows, so "\li 30" gives 30 while " 30" stays in the input to be read as text.
    return {result, result != 0, text[0]};
}

// A backslash followed by a non-letter: only \', \_ and \~ are known. Any other symbol is reported
// as an unknown word and takes one following blank with it.
void ControlSymbol(ReaderContext* reader) {
    const char c = *RtfHere(reader);
    RtfSkip(reader);
    const int id = c == '\'' ? kHex : c == '_' ? kUnderscore : c == '~' ? kTilde : kUnrecognised;
    RtfControlWordTable[id].handler(reader, id, RtfWordArg{0, true, '\0'});
    if (id == kUnrecognised && RtfPeek(reader) == ' ') RtfSkip(reader);
}

}  // namespace

// The letters and digits are scanned only within the current chunk, and the hash is built as the
// letters are read, so the word is looked up without a second pass.
void RtfControlWord(ReaderContext* reader) {
    const char* here = RtfHere(reader);
    const std::size_t left = RtfLeft(reader);
    std::size_t letters = 0;
    std::uint32_t hash = 0;
    while (letters < left && IsLetter(here[letters])) hash = WordHashStep(hash, here[letters++]);
    if (letters == 0) {
        ControlSymbol(reader);
        return;
    }
    const int id = RtfLookupWord(here, letters, hash);
    std::size_t end = letters;
    // A minus sign counts only when a digit follows it: "\li-30" gives -30, while "\li-x" leaves
    // the minus in the input as text.
    if (end < left && here[end] == '-' && end + 1 < left && IsDigit(here[end + 1])) {
        ++end;
    }
    const std::size_t digitsStart = end;
    while (end < left && IsDigit(here[end])) ++end;
    const bool hasDigits = end > digitsStart;
    // For example, in "\fs24b" only "fs" is consumed: the handler is not run and "24b" is read as
    // text.
    if (hasDigits && end < left && IsLetter(here[end])) {
        // A letter right after the digits: the word is left undone and its digits are read as text.
        reader->readPtr += letters;
        return;
    }
    // With digits, only the sign and digits are converted; without them, the rest of the chunk is,
    // as ConvertFollowing describes.
    RtfWordArg arg = hasDigits ? ConvertFollowing(here + letters, end - letters)
                               : ConvertFollowing(here + letters, left - letters);
    if (hasDigits) arg.valid = true;
    arg.after = letters < left ? here[letters] : '\0';
    reader->readPtr += end;
    RtfControlWordTable[id].handler(reader, id, arg);
    // Status 4 applies to a single word and is cleared after its handler runs.
    if (reader->status == kReadNotANumber) reader->status = kReadOk;
    // One blank that ends the word is consumed. The peek may fetch the next chunk when the word
    // ended at the end of the current one.
    if (reader->status != kReadFailed && RtfPeek(reader) == ' ') RtfSkip(reader);
}

// Puts back the height saved when the sub- or superscript began, and sets the raise to 0.
void RtfSubSupEnd(ReaderContext* reader) {
    if (reader->subSupState == 0) return;
    FontRecord& format = Pending(reader);
    format.height = reader->subSupHeight;
    format.raise = 0;
    reader->subSupState = 0;
}

void RtfSubSupApply(ReaderContext* reader, std::int32_t state) {
    // Applying the state already in force does nothing, so a second \super does not shrink the
    // text again.
    if (state == 0 || state == reader->subSupState) return;
    RtfSubSupEnd(reader);
    FontRecord& format = Pending(reader);
    const std::int32_t height = format.height;
    reader->subSupHeight = height;
    // The text is drawn at three quarters of its height. A 12-point font gives a superscript raise
    // of 7 (12 * 0.625 = 7.5, truncated) and a subscript raise of -4 (-4.5, truncated).
    format.height = static_cast<std::int32_t>(height * 0.75);
    const auto points =
        static_cast<std::int32_t>(std::fabs(height * static_cast<double>(FontPointsPerPixel())) + 0.5);
    format.raise =
        state > 0 ? static_cast<std::int32_t>(points * 0.625) : static_cast<std::int32_t>(-points * 0.375);
    reader->subSupState = state;
}

void RtfSelectFont(ReaderContext* reader, std::int32_t number) {
    // The sub- or superscript is ended before the face changes and applied again afterwards, so
    // the saved base height stays right.
    const std::int32_t state = reader->subSupState;
    RtfSubSupEnd(reader);
    FontRecord& format = Pending(reader);
    if (reader->fontTableRead != 0) {
        std::int32_t entry = number;
        // Every mapping is checked and the last one with this number wins. When none matches, the
        // number is used as the entry itself, and any entry out of range falls back to 0.
        for (std::int32_t i = 0; i < reader->fontCount; ++i) {
            if (reader->fontMap[i].number == number) entry = reader->fontMap[i].entry;
        }
        if (entry < 0 || entry >= reader->fontCount) entry = 0;
        if (reader->fontCount > 0) {
            const RtfFontEntry& font = reader->fonts[entry];
            SetFontFace(format, font.face, kRtfFaceSize);
            format.charSet = font.charSet;
            // The family goes into the high nibble, as in LOGFONT's pitch-and-family byte.
            format.family = font.family << 4;
        }
    } else {
        // Without a font table from the input, the number indexes the document's own fonts; a
        // number out of range means font 0.
        const FontTable& table = reader->document->fonts;
        const FontRecord& font = FontAt(table, number >= 0 && number < table.count ? number : 0);
        std::memcpy(format.face, font.face, kFaceSize);
        format.charSet = font.charSet;
        format.family = font.family;
    }
    RtfSubSupApply(reader, state);
}

void RtfApplyPlain(ReaderContext* reader) {
    RYXTEXT* document = reader->document;
    document->curColor = static_cast<std::int32_t>(RtfColor(reader, 0));
    reader->subSupState = 0;
    RtfSelectFont(reader, reader->defaultFont);
    FontRecord& format = Pending(reader);
    // Plain text is 10 points (20 half-points) before \rtf has been seen or when ownHeader is set,
    // and 12 points otherwise.
    format.height = HalfPointsToHeight(reader->rtfSeen == 0 || reader->ownHeader != 0 ? 20 : 24);
    document->curHTag = 0;
    document->curNTag = 0;
    format.bold = 0;
    format.italic = 0;
    format.strike = 0;
    format.hidden = 0;
    format.underline = 0;
    format.shadow = 0;
    format.raise = 0;
    format.width = 0;
}

win::COLORREF RtfColor(const ReaderContext* reader, std::int32_t number) {
    // With a colour table read, an index out of range gives entry 0.
    if (reader->colorTableRead != 0)
        return reader->colors[number >= 0 && number < reader->colorCount ? number : 0];
    // With limited colours, a positive number is returned as a palette index marked in the top
    // byte; 0 falls through to the first default colour.
    if (reader->document->LimitFontColors != 0 && number > 0)
        return 0xFF000000u | static_cast<win::COLORREF>(number);
    // The sixteen default colours; any other number gives the first of them.
    return DefaultColorTable[number >= 0 && number <= 15 ? number : 0];
}
