#include "render/rtf_destinations.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <utility>

#include "engine/colors.h"
#include "engine/control_link.h"
#include "engine/document.h"
#include "engine/error_box.h"
#include "engine/ext_object.h"
#include "engine/header_footer.h"
#include "engine/module_instance.h"
#include "render/reader_context.h"
#include "render/rtf_write_state.h"
#include "render/ryx_stream.h"

namespace {

constexpr int kTableRows = kRtfBuiltInDestinations + 1 + kRtfMaxModules;

RtfDestination table[kTableRows];
int rowCount = 0;  // rows searched
bool built = false;

// Input helpers that work across chunks.

int Take(ReaderContext* reader, std::string* raw) {
    const int c = RtfPeek(reader);
    if (c < 0) return c;
    RtfSkip(reader);
    if (raw != nullptr) raw->push_back(static_cast<char>(c));
    return c;
}

void SkipWhite(ReaderContext* reader, std::string* raw) {
    for (int c = RtfPeek(reader); c == ' ' || c == '\t' || c == '\r' || c == '\n'; c = RtfPeek(reader)) {
        Take(reader, raw);
    }
}

std::string TakeLetters(ReaderContext* reader, std::string* raw) {
    std::string word;
    while (std::isalpha(RtfPeek(reader)) != 0) word.push_back(static_cast<char>(Take(reader, raw)));
    return word;
}

// An optional "-" and digits; huge values stay at the 32-bit limits.
std::int32_t TakeNumber(ReaderContext* reader, std::string* raw) {
    bool negative = false;
    if (RtfPeek(reader) == '-') {
        Take(reader, raw);
        negative = true;
    }
    long long value = 0;
    while (std::isdigit(RtfPeek(reader)) != 0) {
        value = std::min<long long>(value * 10 + (Take(reader, raw) - '0'), INT32_MAX);
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

void MarkCommentOrObjectDone(ReaderContext* reader) {
    reader->objectState = kObjText;
    if (reader->status != kReadFailed) reader->status = kReadOk;
}

// Headers, footers and skipped groups.

void StoreCollected(ReaderContext* reader, std::string text) {
    // Line breaks are no text in RTF: those that a writer's stream put before the closing brace would be
    // written again, one more with every save. After a backslash the first is a word, and they stay.
    const std::size_t last = text.find_last_not_of("\r\n");
    if (last == std::string::npos || text[last] != '\\')
        text.resize(last == std::string::npos ? 0 : last + 1);
    RYXTEXT* document = reader->document;
    if (document->headerFooter == nullptr) document->headerFooter = new (std::nothrow) HeaderFooter;
    if (document->headerFooter == nullptr) {
        reader->status = kReadFailed;
        return;
    }
    const int slot = reader->headerFooterSlot;
    if (slot < 10) {
        document->headerFooter->SetHeader(slot, text.c_str());
    } else {
        document->headerFooter->SetFooter(slot - 10, text.c_str());
    }
}

void Collected(ReaderContext* reader, const RtfDestination&) {
    RtfCollectGroupText(reader);
}

void SkipReported(ReaderContext* reader, const RtfDestination&) {
    if (RtfReportParseError(reader)) RtfCollectGroupText(reader);
}

void HeaderFooterGroup(ReaderContext* reader, const RtfDestination& row) {
    static const int kSlots[] = {1, 11, 2, 12, 3, 13, 0, 10};  // kinds 5 to 12
    reader->headerFooterSlot = kSlots[row.kind - 5];
    // A number after the word is the word's parameter, not text of the header.
    if (RtfPeek(reader) == '-' && RtfLeft(reader) > 1 &&
        std::isdigit(static_cast<unsigned char>(RtfHere(reader)[1])))
        RtfSkip(reader);
    while (RtfPeek(reader) >= '0' && RtfPeek(reader) <= '9') RtfSkip(reader);
    // Line breaks are no text in RTF: the ones a writer's stream put between the word and the text
    // would otherwise be kept and written again, one more with every save.
    while (RtfPeek(reader) == '\r' || RtfPeek(reader) == '\n') RtfSkip(reader);
    RtfCollectGroupText(reader);
    reader->headerFooterSlot = -1;
}

// The font table.

enum class FontOption { None, CharSet, Pitch };

// The entry's option word that the input is at, if it is at one.
FontOption AtOptionWord(ReaderContext* reader) {
    if (RtfPeek(reader) != '\\' || RtfLeft(reader) < 2) return FontOption::None;
    const char* here = RtfHere(reader);
    const std::size_t left = RtfLeft(reader);
    if (left >= 9 && std::strncmp(here, "\\fcharset", 9) == 0) return FontOption::CharSet;
    if (left >= 5 && std::strncmp(here, "\\fprq", 5) == 0) return FontOption::Pitch;
    return FontOption::None;
}

void FontEntryHead(ReaderContext* reader, RtfFontEntry* entry, std::int32_t* number, std::string* raw) {
    if (Take(reader, raw) != '\\' || Take(reader, raw) != 'f' || !TakeLetters(reader, raw).empty()) {
        reader->status = kReadFailed;
        return;
    }
    *number = TakeNumber(reader, raw);
    SkipWhite(reader, raw);
    // Many writers leave the family out ({\f0 Arial;}, {\f1\fcharset0 Arial;}): it is unknown, as
    // "fnil" says, and the entry reads on.
    if (RtfPeek(reader) != '\\' || AtOptionWord(reader) != FontOption::None) return;
    Take(reader, raw);
    const std::string family = TakeLetters(reader, raw);
    if (family.empty() || family[0] != 'f') {
        reader->status = kReadFailed;
        return;
    }
    static const char* const kFamilies[] = {"fnil",    "froman", "fswiss", "fmodern",
                                            "fscript", "fdecor", "ftech"};
    for (int i = 0; i < 7; ++i) {
        if (family == kFamilies[i]) entry->family = i;
    }
}

std::int32_t KnownCharSet(std::int32_t value) {
    static const std::int32_t kKnown[] = {0, 2, 128, 161, 162, 177, 178, 179, 180, 181, 204, 238, 254, 255};
    for (std::int32_t known : kKnown) {
        if (value == known) return value;
    }
    return 1;
}

// \fcharset and \fprq words; any other word ends them and stays for the face name.
void FontEntryOptions(ReaderContext* reader, RtfFontEntry* entry, std::string* raw) {
    while (reader->status != kReadFailed) {
        SkipWhite(reader, raw);
        const FontOption option = AtOptionWord(reader);
        if (option == FontOption::None) return;
        Take(reader, raw);
        TakeLetters(reader, raw);
        const std::int32_t value = TakeNumber(reader, raw);
        if (option == FontOption::CharSet) entry->charSet = KnownCharSet(value);
        if (option == FontOption::Pitch) entry->pitch = value;
    }
}

void SkipBracedGroup(ReaderContext* reader, std::string* raw) {
    int depth = 0;
    for (int c = Take(reader, raw); c >= 0; c = Take(reader, raw)) {
        if (c == '\\') {
            Take(reader, raw);
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            return;
        }
    }
    reader->status = kReadFailed;
}

void FontEntryName(ReaderContext* reader, RtfFontEntry* entry, std::string* raw) {
    SkipWhite(reader, raw);
    if (RtfPeek(reader) == '{') SkipBracedGroup(reader, raw);
    SkipWhite(reader, raw);
    std::string name;
    bool cut = false;
    for (int c = Take(reader, raw); c != ';'; c = Take(reader, raw)) {
        if (c < 0) {
            reader->status = kReadFailed;
            return;
        }
        if (c == '{') cut = true;
        if (!cut) name.push_back(static_cast<char>(c));
    }
    if (name.size() > kRtfFaceSize) {
        reader->status = kReadFailed;
        return;
    }
    std::memcpy(entry->face, name.data(), name.size());
    entry->face[name.size()] = '\0';
}

// One entry, in braces or bare; its raw text is kept for the host.
void FontEntry(ReaderContext* reader, std::string* raw) {
    const bool braced = RtfPeek(reader) == '{';
    if (braced) Take(reader, raw);
    RtfFontEntry entry{};
    entry.charSet = 1;
    entry.pitch = 2;
    std::int32_t number = 0;
    FontEntryHead(reader, &entry, &number, raw);
    if (reader->status != kReadFailed) FontEntryOptions(reader, &entry, raw);
    if (reader->status != kReadFailed) FontEntryName(reader, &entry, raw);
    if (reader->status == kReadFailed) return;
    if (braced) {
        // Whatever follows the name inside the entry's braces is passed over.
        for (int c = Take(reader, raw); c != '}'; c = Take(reader, raw)) {
            if (c < 0) {
                reader->status = kReadFailed;
                return;
            }
        }
    }
    if (reader->fontCount >= kRtfFonts) return;
    const std::int32_t index = reader->fontCount++;
    reader->fonts[index] = entry;
    reader->fontMap[index] = RtfFontMapping{index, number};
}

void StoreFontTableText(RYXTEXT* document, const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy == nullptr) return;
    std::memcpy(copy, text.c_str(), text.size() + 1);
    std::free(document->fontTableText);
    document->fontTableText = copy;
}

void FontTableGroup(ReaderContext* reader, const RtfDestination&) {
    std::string text = "{\\fonttbl";
    reader->fontCount = 0;
    reader->fontTableRead = 1;
    while (reader->status != kReadFailed) {
        SkipWhite(reader, nullptr);
        const int c = RtfPeek(reader);
        if (c < 0) {
            reader->status = kReadFailed;
            break;
        }
        if (c == '}') break;
        std::string entry;
        FontEntry(reader, &entry);
        // Entries that no longer fit the host's copy are read but not kept in it.
        if (text.size() + entry.size() + 1 <= kFontTableTextMax) text += entry;
    }
    if (reader->status == kReadFailed) return;
    text += "}";
    StoreFontTableText(reader->document, text);
    RtfApplyPlain(reader);
    RtfSkip(reader);
    RtfSelectFont(reader, reader->defaultFont);
}

// The colour table.

// One entry up to its ";" (or the table's end); answers false at the table's end.
bool ColorEntry(ReaderContext* reader, int* depth) {
    std::int32_t parts[3] = {};
    for (int c = RtfPeek(reader); reader->status != kReadFailed; c = RtfPeek(reader)) {
        if (c < 0) {
            reader->status = kReadFailed;
            return false;
        }
        if (c == '}' && *depth == 0) return false;
        RtfSkip(reader);
        if (c == ';') break;
        if (c == '{') ++*depth;
        if (c == '}') --*depth;
        if (c != '\\') continue;
        const std::string word = TakeLetters(reader, nullptr);
        if (word.empty()) continue;
        const std::int32_t value = std::clamp(TakeNumber(reader, nullptr), 0, 255);
        switch (word[0]) {
            case 'r':
                parts[0] = value;
                break;
            case 'g':
                parts[1] = value;
                break;
            case 'b':
                parts[2] = value;
                break;
            default:
                reader->status = kReadFailed;
                return false;
        }
    }
    win::COLORREF color = win::RGB(parts[0], parts[1], parts[2]);
    if (reader->document->LimitFontColors != 0)
        color = 0xFF000000u | static_cast<win::COLORREF>(ColorToIndex(color));
    reader->colors[std::min(reader->colorCount, kRtfColors)] = color;
    if (reader->colorCount < kRtfColors) ++reader->colorCount;
    return true;
}

void ColorTableGroup(ReaderContext* reader, const RtfDestination&) {
    reader->colorCount = 0;
    reader->colorTableRead = 1;
    int depth = 0;
    while (reader->status != kReadFailed) {
        SkipWhite(reader, nullptr);
        if (!ColorEntry(reader, &depth)) break;
    }
    if (reader->status != kReadFailed) RtfSkip(reader);
}

// Objects and comments.

// The tokens of an object group; a linked or published object drops the rest of it.
void ObjectGroupBody(ReaderContext* reader) {
    RtfReadGroupBody(reader, true);
    if (reader->status == kReadObjectDropped) RtfCollectGroupText(reader);
}

void ObjectGroup(ReaderContext* reader, const RtfDestination&) {
    reader->objectGroup = 1;
    ObjectGroupBody(reader);
    reader->objectGroup = 0;
    MarkCommentOrObjectDone(reader);
}

void ObjectData(ReaderContext* reader, const RtfDestination&) {
    reader->objectState = kObjData;
    while (reader->status != kReadFailed && reader->objectState == kObjData) {
        const int c = RtfPeek(reader);
        if (c < 0 || c == '}') break;
        RtfNextToken(reader);
    }
    // An object that was made read its group to the end, closing brace included.
    const bool noData = reader->objectState == kObjData;
    reader->objectState = kObjText;
    if (reader->status == kReadObjectDropped) {
        RtfCollectGroupText(reader);
        return;
    }
    if (noData && RtfPeek(reader) == '}') RtfSkip(reader);
}

void Result(ReaderContext* reader, const RtfDestination&) {
    if (reader->objectGroup != 0) {
        ObjectGroupBody(reader);
    } else {
        RtfCollectGroupText(reader);
    }
}

void Comment(ReaderContext* reader, const RtfDestination&) {
    // The space after the word ends the word and line breaks are the stream's; any other white space
    // is the comment's own.
    std::string white;
    SkipWhite(reader, &white);
    if (!white.empty() && white[0] == ' ') white.erase(0, 1);
    if (RtfPeek(reader) == '}' && white.find_first_not_of("\r\n") == std::string::npos) {
        RtfSkip(reader);
        return;
    }
    reader->objectState = kObjComment;
    RtfAppendComment(reader, white.data(), white.size());
    RtfReadGroupBody(reader);
    MarkCommentOrObjectDone(reader);
}

// The read's budget: the objects that the document's text holds before the read adds any, shown and
// folded. Those that undo steps keep are left out: a document replaced by one of the same pictures
// fits again, and what the steps keep is no part of what the file costs.
ReadBudget* TakeBudget(ReaderContext* reader) {
    if (reader->budgetTaken) return &reader->budget;
    reader->budgetTaken = true;
    std::vector<const ExtObject*>& held = reader->heldObjects;
    const auto take = [&held](const ParRecord* par) {
        for (std::uint32_t i = 0; i < par->objects.count; ++i) {
            if (const ExtObject* object = *DAAt<ExtObject*>(&par->objects, i)) held.push_back(object);
        }
    };
    RYXTEXT* document = reader->document;
    try {
        for (std::int32_t p = 0; p < document->parCount; ++p) {
            const ParRecord* par = DocPar(document, p);
            take(par);
            ForEachFoldedPar(par, 0, par->length, take);
        }
    } catch (const std::bad_alloc&) {
        // Without the list, the objects count only what this read adds.
        held.clear();
    }
    std::sort(held.begin(), held.end(), std::less<>());
    reader->budget.held = held.data();
    reader->budget.heldCount = held.size();
    return &reader->budget;
}

// Puts a freshly made object into the paragraph after it read its group from the stream.
void ReadObjectFromStream(ReaderContext* reader, ExtObject* object) {
    object->x = kExtObjectUnplaced;
    object->y = kExtObjectUnplaced;
    reader->stream->SetReadPos(reader->chunk, static_cast<long>(reader->readPtr));
    reader->stream->budget = TakeBudget(reader);
    const std::int32_t read = object->ReadRtf(reader->stream, "rtf");
    reader->stream->budget = nullptr;
    // The stream goes on where the object stopped.
    reader->chunk = nullptr;
    reader->chunkLength = 0;
    reader->readPtr = 0;
    if (!RtfRefreshDocument(reader)) {
        object->Destroy(kExtObjectFree);
        return;
    }
    if (read == kReadRefused) {
        object->Destroy(kExtObjectFree);
        reader->status = kReadFailed;
        return;
    }
    if (read == 0) {
        object->Destroy(kExtObjectFree);
        ErrorBox("Erroneous OLE object", nullptr, nullptr);
        reader->status = kReadObjectDropped;
        return;
    }
    auto* slot = static_cast<ExtObject**>(DAEnsure(&reader->par.objects, reader->par.objects.count));
    if (slot == nullptr) {
        object->Destroy(kExtObjectFree);
        reader->status = kReadFailed;
        return;
    }
    *slot = object;
    RtfPutChar(reader, '\r');
}

win::HWND ReaderWindow(const ReaderContext* reader) {
    return reader->control != nullptr ? CtrlWindow(reader->control) : reader->document->window;
}

void ExtensionObject(ReaderContext* reader, const RtfDestination& row) {
    ExtObject* object = row.constructor(RyxInstance(), ReaderWindow(reader), nullptr, kExtObjectVersion);
    if (object == nullptr) {
        ErrorBox("New Object Create ERROR", nullptr, nullptr);
        reader->status = kReadObjectDropped;
        RtfCollectGroupText(reader);
        return;
    }
    ReadObjectFromStream(reader, object);
}

void AddRow(const char* word, RtfDestinationHandler handler) {
    RtfDestination& row = table[rowCount];
    std::strncpy(row.word, word, kRtfWordSize - 1);
    row.length = static_cast<std::uint8_t>(std::strlen(row.word));
    row.handler = handler;
    row.kind = rowCount;
    ++rowCount;
}

}  // namespace

void RtfBuildDestinations() {
    if (built) return;
    built = true;
    static const struct {
        const char* word;
        RtfDestinationHandler handler;
    } kRows[] = {
        {"\\fonttbl", FontTableGroup},
        {"\\colortbl", ColorTableGroup},
        {"\\footnote", SkipReported},
        {"\\stylesheet", SkipReported},
        {"\\pict", SkipReported},
        {"\\headerl", HeaderFooterGroup},
        {"\\footerl", HeaderFooterGroup},
        {"\\headerr", HeaderFooterGroup},
        {"\\footerr", HeaderFooterGroup},
        {"\\headerf", HeaderFooterGroup},
        {"\\footerf", HeaderFooterGroup},
        {"\\header", HeaderFooterGroup},
        {"\\footer", HeaderFooterGroup},
        {"\\info", SkipReported},
        {"\\field", SkipReported},
        {"\\xe", SkipReported},
        {"\\tc", SkipReported},
        {"\\object", ObjectGroup},
        {"\\*\\objdata", ObjectData},
        {"\\result", Result},
        {"\\*\\RYXcomment", Comment},
        {"\\*", SkipReported},
        {"", Collected},
    };
    for (const auto& row : kRows) AddRow(row.word, row.handler);
    // The plain-group row is built but never searched.
    rowCount = kRtfBuiltInDestinations;
}

int RtfAddDestination(const char* word, RtfObjectConstructor constructor) {
    if (word == nullptr || std::strlen(word) >= kRtfWordSize || constructor == nullptr) return 1;
    RtfBuildDestinations();
    // A word that a module brought before (one registered again after the modules were forgotten)
    // moves to the front with the newer creator rather than taking a second row, so that forgetting
    // and registering again never fills the table.
    int known = -1;
    for (int i = 0; i < rowCount && known < 0; ++i)
        if (table[i].kind >= kRtfModuleKind && std::strcmp(table[i].word, word) == 0) known = i;
    if (known < 0 && rowCount + 1 >= kTableRows) return 1;
    const int kind = known >= 0 ? table[known].kind : rowCount + 1;
    // Rows behind the searched ones (the plain-group row) move along.
    for (int i = known >= 0 ? known : kTableRows - 1; i > 0; --i) table[i] = table[i - 1];
    RtfDestination& row = table[0];
    row = RtfDestination{};
    std::strncpy(row.word, word, kRtfWordSize - 1);
    row.length = static_cast<std::uint8_t>(std::strlen(row.word));
    row.handler = ExtensionObject;
    row.kind = kind;
    row.constructor = constructor;
    if (known < 0) ++rowCount;
    return 0;
}

void RtfDispatchGroup(ReaderContext* reader) {
    if (reader->nesting >= kRtfGroupLevels) {
        reader->status = kReadFailed;
        return;
    }
    ++reader->nesting;
    RtfPeek(reader);  // the word after "{" may open the next chunk
    const char* text = RtfHere(reader);
    const std::size_t left = reader->chunk != nullptr ? RtfLeft(reader) : 0;
    const RtfDestination* match = nullptr;
    std::size_t consumed = 0;
    for (int i = 0; i < rowCount && match == nullptr; ++i) {
        const RtfDestination& row = table[i];
        const std::size_t length = row.length;
        // The words differ in their second byte, after the backslash, far more often than not.
        if (length <= left && (length < 2 || text[1] == row.word[1]) &&
            std::memcmp(text, row.word, length) == 0) {
            match = &row;
            consumed = length;
        } else if (row.kind >= kRtfModuleKind && std::strncmp(row.word, "\\*", 2) == 0 &&
                   (left < 2 || std::memcmp(text, "\\*", 2) != 0) && length - 2 <= left &&
                   std::memcmp(text, row.word + 2, length - 2) == 0) {
            match = &row;
            consumed = length - 2;
        }
    }
    if (match == nullptr) {
        RtfReadNestedGroup(reader);
    } else {
        reader->readPtr += consumed;
        match->handler(reader, *match);
    }
    --reader->nesting;
}

void RtfCollectGroupText(ReaderContext* reader) {
    const bool keep = reader->headerFooterSlot >= 0;
    std::string text;
    int depth = 0;
    while (true) {
        const int c = RtfPeek(reader);
        if (c < 0) {
            reader->status = kReadFailed;
            return;
        }
        RtfSkip(reader);
        if (c == '}' && depth == 0) break;
        if (keep) text.push_back(static_cast<char>(c));
        if (c == '\\') {
            // An escaped brace or backslash counts as text.
            const int next = Take(reader, nullptr);
            if (next >= 0 && keep) text.push_back(static_cast<char>(next));
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            --depth;
        }
        if (keep && text.size() > kGroupTextMax) {
            reader->status = kReadFailed;
            return;
        }
    }
    if (keep) StoreCollected(reader, std::move(text));
}

void RtfReadDataObject(ReaderContext* reader) {
    ExtObject* object = nullptr;
    const win::HWND window = ReaderWindow(reader);
    // The newest module first.
    for (int i = 0; i < rowCount && object == nullptr && window != nullptr; ++i) {
        if (table[i].kind >= kRtfModuleKind)
            object = table[i].constructor(RyxInstance(), window, "", kExtObjectVersion);
    }
    reader->objectState = kObjText;
    if (object == nullptr) {
        ErrorBox("New Object Create ERROR", nullptr, nullptr);
        reader->status = kReadObjectDropped;
        return;
    }
    reader->objectGroup = 2;
    ReadObjectFromStream(reader, object);
}
