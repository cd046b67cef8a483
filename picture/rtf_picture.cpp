// The RTF picture group of a picture object: standard picture keywords for a metafile of the
// picture, and the module's own keywords for size, frame, descent and the three user strings.
#include <strings.h>
#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "picture/dib.h"
#include "picture/global_lock.h"
#include "picture/memory_guard.h"
#include "picture/module.h"
#include "picture/picture_limits.h"
#include "picture/picture_object.h"
#include "platform/win/bitmap_bits.h"
#include "platform/win/icon.h"
#include "platform/win/message_box.h"
#include "platform/win/metafile.h"
#include "platform/win/metrics.h"
#include "render/ryx_stream.h"

using namespace win;
using ole::SHORT;

namespace {

// Twips per 0.01 mm, the RTF picture unit.
constexpr float kHimetricPerTwip = 1.7638888f;
constexpr std::size_t kHexBlock = 16384;
constexpr int kMaxDigits = 10;
constexpr std::size_t kMaxWordLength = 32;

enum PictKeyword {
    kWmetafile,
    kPicw,
    kPich,
    kPicwgoal,
    kPichgoal,
    kPicscalex,
    kPicscaley,
    kPicbmp,
    kPicbpp,
    kWbitmap,
    kWbmbitspixel,
    kWbmplanes,
    kWbmwidthbytes,
    kRyxwidth,
    kRyxheight,
    kRyxframe,
    kRyxdiscent,
    kRyxusersone,
    kRyxuserstwo,
    kRyxusersthr,
    kUnknownKeyword,
    kKeywordCount
};

constexpr const char* kKeywords[kUnknownKeyword] = {
    "wmetafile", "picw",     "pich",       "picwgoal",     "pichgoal",    "picscalex",     "picscaley",
    "picbmp",    "picbpp",   "wbitmap",    "wbmbitspixel", "wbmplanes",   "wbmwidthbytes", "ryxwidth",
    "ryxheight", "ryxframe", "ryxdiscent", "ryxusersone",  "ryxuserstwo", "ryxusersthr"};

struct KeywordEntry {
    bool found = false;
    long value = 0;
    char* text = nullptr;  // owned (new[]): the hex-string keywords' value
};

// Values stay from one group to the next, as the reader has always kept them; only the found marks,
// the scales and the user strings start afresh.
std::array<KeywordEntry, kKeywordCount> keywordTable;

bool IsHexStringKeyword(int index) {
    return index >= kRyxusersone && index <= kRyxusersthr;
}

int IntValue(int index) {
    return static_cast<int>(
        std::clamp<long>(keywordTable[static_cast<std::size_t>(index)].value, 0, INT_MAX / 2));
}

// ---- Reading ------------------------------------------------------------------------------------

class RtfReader {
  public:
    explicit RtfReader(RYXSTREAM* stream) : stream_(stream) {}

    // The next character (0 at the end, -1 on error), or the one pushed back.
    int RtfGetChar() {
        if (pushed_) {
            const int c = *pushed_;
            pushed_.reset();
            return c;
        }
        return stream_->GetChar();
    }
    void PushBack(int c) { pushed_ = c; }

    void RtfReadControlWord();
    long RtfReadNumber();
    std::optional<std::vector<unsigned char>> RtfReadHexData();
    char* RtfReadHexString();
    int RtfReadHexByte(int first);
    void SkipHexData();
    // Reads up to the group's closing brace; the data block of the group, or none.
    std::optional<std::vector<unsigned char>> ReadPictGroup();

  private:
    RYXSTREAM* stream_;
    std::optional<int> pushed_;
};

bool IsBlank(int c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

int HexDigitValue(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

bool IsHexDigit(int c) {
    return c > 0 && std::isxdigit(c) != 0;
}

int LookupPictKeyword(const std::string& name) {
    for (int i = 0; i < kUnknownKeyword; ++i) {
        if (strcasecmp(name.c_str(), kKeywords[i]) == 0) return i;
    }
    return kUnknownKeyword;
}

int RtfReader::RtfReadHexByte(int first) {
    int c = RtfGetChar();
    while (IsBlank(c)) c = RtfGetChar();
    if (!IsHexDigit(c)) {
        PushBack(c);
        return HexDigitValue(first) << 4;
    }
    return (HexDigitValue(first) << 4) | HexDigitValue(c);
}

void RtfReader::SkipHexData() {
    int c = RtfGetChar();
    while (IsBlank(c) || IsHexDigit(c)) c = RtfGetChar();
    PushBack(c);
}

std::optional<std::vector<unsigned char>> RtfReader::RtfReadHexData() {
    std::vector<unsigned char> bytes;
    try {
        bytes.reserve(kHexBlock);
        for (int c = RtfGetChar();; c = RtfGetChar()) {
            if (IsBlank(c)) continue;
            if (!IsHexDigit(c)) {
                PushBack(c);
                break;
            }
            // Growing by a fixed block copies the data again at every block: a picture of tens of
            // megabytes took seconds. At least half again keeps the copying linear.
            if (bytes.size() == bytes.capacity())
                bytes.reserve(std::max(bytes.capacity() + kHexBlock, bytes.capacity() / 2 * 3));
            bytes.push_back(static_cast<unsigned char>(RtfReadHexByte(c)));
        }
    } catch (const std::bad_alloc&) {
        SkipHexData();
        return std::nullopt;
    }
    bytes.shrink_to_fit();
    return bytes;
}

char* RtfReader::RtfReadHexString() {
    const std::optional<std::vector<unsigned char>> bytes = RtfReadHexData();
    if (!bytes) return nullptr;
    // The text ends at its first zero byte.
    const auto end = std::find(bytes->begin(), bytes->end(), 0);
    auto* text = new (std::nothrow) char[static_cast<std::size_t>(end - bytes->begin()) + 1];
    if (!text) return nullptr;
    std::copy(bytes->begin(), end, text);
    text[end - bytes->begin()] = '\0';
    return text;
}

long RtfReader::RtfReadNumber() {
    std::string digits;
    int c = RtfGetChar();
    while (c >= '0' && c <= '9' && static_cast<int>(digits.size()) < kMaxDigits) {
        digits.push_back(static_cast<char>(c));
        c = RtfGetChar();
    }
    // An eleventh character is dropped; any other stop is pushed back, so a sign reads as 0.
    if (static_cast<int>(digits.size()) < kMaxDigits) PushBack(c);
    return digits.empty() ? 0 : std::strtol(digits.c_str(), nullptr, 10);
}

void RtfReader::RtfReadControlWord() {
    int c = RtfGetChar();
    if (c == '*') return;
    std::string name;
    for (;; c = RtfGetChar()) {
        if (std::isalpha(c) != 0 && c < 0x80) {
            if (name.size() < kMaxWordLength) name.push_back(static_cast<char>(c));
        } else if (c != ' ') {
            break;
        }
    }
    const int index = LookupPictKeyword(name);
    KeywordEntry& entry = keywordTable[static_cast<std::size_t>(index)];
    entry.found = true;
    if ((c >= '0' && c <= '9') || c == '-') {
        if (IsHexStringKeyword(index)) {
            delete[] entry.text;
            entry.text = RtfReadHexString();
        } else {
            PushBack(c);
            entry.value = RtfReadNumber();
        }
    } else {
        PushBack(c);
    }
}

std::optional<std::vector<unsigned char>> RtfReader::ReadPictGroup() {
    for (KeywordEntry& entry : keywordTable) entry.found = false;
    keywordTable[kPicscalex].value = keywordTable[kPicscaley].value = 100;
    std::optional<std::vector<unsigned char>> data;
    int depth = 0;
    for (int c = RtfGetChar(); c > 0; c = RtfGetChar()) {
        if (c == '}' && depth == 0) break;
        if (c == '\\') {
            RtfReadControlWord();
        } else if (IsBlank(c)) {
            data = RtfReadHexData();
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            --depth;
        }
    }
    return data;
}

int HimetricToTwips(int value) {
    return static_cast<int>(static_cast<float>(value) / kHimetricPerTwip + 0.5f);
}

// The bitmap of a group from another writer; bits missing from its data are zeros. A group that
// declares a large size and holds little is not padded to it: the bitmap takes the bits it holds.
HBITMAP BitmapFromGroup(std::vector<unsigned char>& data) {
    const int width = IntValue(kPicw), height = IntValue(kPich);
    const int bits = IntValue(kWbmbitspixel), planes = IntValue(kWbmplanes);
    if (!PictureSizeAllowed(width, height) || bits <= 0 || bits > 32 || planes != 1) return nullptr;
    const std::size_t needed = (static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32 *
                               4 * static_cast<std::size_t>(height);
    if (needed > (std::size_t{1} << 30)) return nullptr;
    if (data.size() < needed && bits == 1) data.resize(needed, 0);  // it starts white; zeros are black
    if (data.size() >= needed)
        return CreateBitmap(width, height, static_cast<UINT>(planes), static_cast<UINT>(bits), data.data());
    // A colour bitmap starts black: the zeros that are not there.
    HBITMAP bitmap = CreateBitmap(width, height, static_cast<UINT>(planes), static_cast<UINT>(bits), nullptr);
    if (bitmap && SetBitmapBits(bitmap, static_cast<DWORD>(data.size()), data.data()) == 0 && !data.empty()) {
        DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}

// The pixels of the picture's bitmap, or of the bitmaps its metafile holds (a bitmap is saved as a
// metafile of it, and reopened as one); 0 for any other picture.
long long BitmapPixels(const PictureObject& picture) {
    if (picture.desc && picture.desc->picType == static_cast<UINT>(ole::PICTYPE_METAFILE))
        return MetafileBitmapPixels(picture.desc->wmf.hmeta);
    if (!picture.desc || picture.desc->picType != static_cast<UINT>(ole::PICTYPE_BITMAP)) return 0;
    BITMAP size{};
    if (GetObject(picture.desc->bmp.hbitmap, static_cast<int>(sizeof size), &size) == 0) return 0;
    return static_cast<long long>(size.bmWidth) * size.bmHeight;
}

// Counts, once a read, what the pictures among the document's objects hold.
void CountHeldPictures(ReadBudget& budget) {
    if (budget.counted) return;
    budget.counted = true;
    const ExtObject* const* end = budget.held + budget.heldCount;
    for (const ClientEntry& entry : ModuleState().clients) {
        if (!entry.object || !std::binary_search(budget.held, end, entry.object, std::less<>())) continue;
        const auto* picture = static_cast<const PictureObject*>(entry.object);
        budget.pixels += BitmapPixels(*picture);
        budget.unbackedPixels += picture->unbackedPixels;
    }
}

// The pixels of the group's bitmap that its data does not hold; 0 for any other group.
long long UnbackedPixels(std::size_t dataSize) {
    if (keywordTable[kWmetafile].found || !keywordTable[kWbitmap].found) return 0;
    const int width = IntValue(kPicw), height = IntValue(kPich), bits = IntValue(kWbmbitspixel);
    if (!PictureSizeAllowed(width, height) || bits <= 0 || bits > 32) return 0;
    const long long pixels = static_cast<long long>(width) * height;
    return std::max(0LL,
                    pixels - static_cast<long long>(std::min<std::size_t>(dataSize, 1ULL << 40)) * 8 / bits);
}

// The pixels of the bitmap the group declares; 0 for any other group, and for a size that is
// refused anyway: it makes no bitmap.
long long DeclaredPixels() {
    if (keywordTable[kWmetafile].found || !keywordTable[kWbitmap].found) return 0;
    const int width = IntValue(kPicw), height = IntValue(kPich);
    if (!PictureSizeAllowed(width, height)) return 0;
    return static_cast<long long>(width) * height;
}

// Whether the group's bitmap would take the document's pictures past what a document may hold, or
// past what its groups may declare without data.
bool OverDocumentBudget(ReadBudget& budget, long long declared, long long unbacked) {
    if (declared == 0) return false;
    CountHeldPictures(budget);
    return budget.pixels + declared > kMaxDocumentPixels ||
           budget.unbackedPixels + unbacked > kMaxUnbackedPixels;
}

ole::PICTDESC DescriptionFromGroup(std::vector<unsigned char>& data) {
    ole::PICTDESC made{};
    made.cbSizeofstruct = sizeof(ole::PICTDESC);
    if (keywordTable[kWmetafile].found) {
        if (HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(data.size()), data.data())) {
            made.picType = ole::PICTYPE_METAFILE;
            made.wmf = {metafile, HimetricToTwips(IntValue(kPicw)), HimetricToTwips(IntValue(kPich))};
        }
    } else if (keywordTable[kWbitmap].found) {
        if (HBITMAP bitmap = BitmapFromGroup(data)) {
            made.picType = ole::PICTYPE_BITMAP;
            made.bmp = {bitmap, nullptr};
        }
    }
    return made;
}

// Sizes read from a group stay within what a picture can be drawn at, whatever its goal and scale.
int ScaledSize(int twips, int scale, bool horizontal) {
    const long long pixels = horizontal ? TwipsToPxX(twips) : TwipsToPxY(twips);
    return static_cast<int>(std::clamp<long long>(pixels * scale / 100, 0, kMaxPictureSide));
}

int SizeValue(int index) {
    return std::min(IntValue(index), kMaxPictureSide);
}

// ---- Writing ------------------------------------------------------------------------------------

// Each piece goes to the stream whole, so that the stream's line breaks fall between words.
void StreamPutText(RYXSTREAM* stream, std::string_view text) {
    stream->Put(text.data(), static_cast<long>(text.size()));
}

// Two lower-case hex digits at out. Picture data runs to millions of bytes: no formatted printing.
void RtfPutHexByte(unsigned char byte, char* out) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out[0] = kDigits[byte >> 4];
    out[1] = kDigits[byte & 15];
}

// The same for eight bytes at once, sixteen digits at out: picture data runs to tens of millions of
// bytes, and a step per byte costs more than its digits.
void RtfPutHexWord(const unsigned char* bytes, char* out) {
    static_assert(std::endian::native == std::endian::little);
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    // A nibble n in each byte becomes '0' + n, and 'a' + n - 10 from 10 on (where n + 6 carries).
    const auto digits = [](std::uint64_t nibbles) {
        return nibbles + kOnes * '0' + (((nibbles + kOnes * 6) >> 4) & kOnes) * ('a' - '0' - 10);
    };
    const std::uint64_t high = digits((word >> 4) & (kOnes * 0x0F)), low = digits(word & (kOnes * 0x0F));
    // Four digits from the low half of a word to every other byte: byte i's digits go to 2i and 2i + 1.
    const auto spread = [](std::uint64_t half) {
        half = (half | (half << 16)) & 0x0000FFFF0000FFFF;
        return (half | (half << 8)) & 0x00FF00FF00FF00FF;
    };
    const std::uint64_t first = spread(high & 0xFFFFFFFF) | (spread(low & 0xFFFFFFFF) << 8);
    const std::uint64_t second = spread(high >> 32) | (spread(low >> 32) << 8);
    std::memcpy(out, &first, sizeof first);
    std::memcpy(out + 8, &second, sizeof second);
}

// The digits of count bytes at out (twice as many characters).
void RtfPutHexBytes(const unsigned char* bytes, std::size_t count, char* out) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) RtfPutHexWord(bytes + i, out + 2 * i);
    for (; i < count; ++i) RtfPutHexByte(bytes[i], out + 2 * i);
}

std::string RtfPutHexString(const unsigned char* bytes, std::size_t count) {
    std::string text(count * 2, '\0');
    RtfPutHexBytes(bytes, count, text.data());
    return text;
}

std::string Word(const char* name, long value) {
    return std::string("\\") + name + std::to_string(value);
}

void WritePictExtensionWords(RYXSTREAM* stream, const PictureObject& object) {
    static constexpr const char* kUserWords[] = {"\\ryxusersone1", "\\ryxuserstwo2", "\\ryxusersthr3"};
    for (std::size_t i = 0; i < object.userStrings.size(); ++i) {
        const char* text = object.userStrings[i];
        if (!text || !*text) continue;
        StreamPutText(stream,
                      std::string("{\\*") + kUserWords[i] +
                          RtfPutHexString(reinterpret_cast<const unsigned char*>(text), std::strlen(text)) +
                          "}");
    }
    StreamPutText(stream, Word("ryxwidth", object.width) + Word("ryxheight", object.height) +
                              Word("ryxframe", object.FrameKind()) + Word("ryxdiscent", object.descentPx));
}

int ScalePercent(int pixelsAsTwips, int extent) {
    return SaturatedInt(static_cast<float>(pixelsAsTwips) * 100.0f / static_cast<float>(extent) + 0.5f);
}

struct GoalAndScale {
    int goal;   // twips
    int scale;  // percent
};

// The goal is the picture's extent and the scale the object's size against it, when reading them
// gives back the object's size. Otherwise (a whole percent, or a twip truncated to pixels, is too
// coarse for it) the goal is the object's own size at the scale of 100: a picture keeps its size
// over any number of saves.
GoalAndScale GoalFor(int pixels, int extent, bool horizontal) {
    // A picture without extents has no scale to state.
    const int scale =
        extent != 0 ? ScalePercent(horizontal ? PxToTwipsX(pixels) : PxToTwipsY(pixels), extent) : 100;
    // Read back as the reader takes numbers: none below 0, none beyond half the range of an int.
    const auto asRead = [](int value) { return std::clamp(value, 0, INT_MAX / 2); };
    if (ScaledSize(asRead(extent) + 3, asRead(scale), horizontal) == pixels || pixels < 0 ||
        pixels > kMaxPictureSide)
        return {extent, scale};
    const int near = (horizontal ? PxToTwipsX(pixels) : PxToTwipsY(pixels)) - 3;
    for (int goal = std::max(near - 8, 0); goal <= near + 32; ++goal) {
        if (ScaledSize(goal + 3, 100, horizontal) == pixels) return {goal, 100};
    }
    return {extent, scale};
}

// The picture's data in hex, in pieces of 64 bytes counted from its first byte however the bytes
// come: the stream breaks lines between pieces, so the same bytes always make the same lines.
class HexPieces {
  public:
    explicit HexPieces(RYXSTREAM* stream) : stream_(stream) {}
    HexPieces(const HexPieces&) = delete;
    HexPieces& operator=(const HexPieces&) = delete;

    void Add(const unsigned char* bytes, std::size_t count) {
        while (count > 0) {
            if (filled_ == 0 && count >= kPiece) {
                Put(bytes, kPiece);
                bytes += kPiece, count -= kPiece;
                continue;
            }
            const std::size_t taken = std::min(count, kPiece - filled_);
            std::memcpy(pending_ + filled_, bytes, taken);
            filled_ += taken, bytes += taken, count -= taken;
            if (filled_ == kPiece) Put(pending_, kPiece), filled_ = 0;
        }
    }
    // The last, shorter piece.
    void Finish() {
        if (filled_ > 0) Put(pending_, filled_);
        filled_ = 0;
    }

  private:
    static constexpr std::size_t kPiece = 64;
    void Put(const unsigned char* bytes, std::size_t length) {
        char digits[kPiece * 2];
        RtfPutHexBytes(bytes, length, digits);
        StreamPutText(stream_, std::string_view(digits, length * 2));
    }
    RYXSTREAM* stream_;
    unsigned char pending_[kPiece];
    std::size_t filled_ = 0;
};

// The control words of a metafile picture, up to the line break before its data.
void WritePictWords(RYXSTREAM* stream, const PictureObject& object, int extentX, int extentY,
                    bool fromBitmap) {
    std::string words = "\\wmetafile8";
    words += Word("picw", static_cast<long>(static_cast<float>(extentX) * kHimetricPerTwip + 0.5f));
    words += Word("pich", static_cast<long>(static_cast<float>(extentY) * kHimetricPerTwip + 0.5f));
    const GoalAndScale x = GoalFor(object.width, extentX, true);
    const GoalAndScale y = GoalFor(object.height, extentY, false);
    words += Word("picwgoal", x.goal) + Word("pichgoal", y.goal) + " ";
    StreamPutText(stream, words);
    const int scaleX = x.scale, scaleY = y.scale;
    if (scaleX != 100) StreamPutText(stream, Word("picscalex", scaleX));
    if (scaleY != 100) StreamPutText(stream, Word("picscaley", scaleY));
    if (fromBitmap) StreamPutText(stream, "\\picbmp\\picbpp1");
    WritePictExtensionWords(stream, object);
    StreamPutText(stream, "\r\n");
}

// The metafile's bytes (header first) as the picture's data, in hex.
void WritePictMetafile(RYXSTREAM* stream, const PictureObject& object, const std::vector<BYTE>& bytes,
                       int extentX, int extentY, bool fromBitmap) {
    WritePictWords(stream, object, extentX, extentY, fromBitmap);
    if (bytes.size() < sizeof(METAHEADER)) return;
    METAHEADER header;
    std::memcpy(&header, bytes.data(), sizeof header);
    const std::size_t count = std::min<std::size_t>(std::size_t{header.mtSize} * 2, bytes.size());
    HexPieces hex(stream);
    hex.Add(bytes.data(), count);
    hex.Finish();
}

// A metafile of one DIB stretched over its own size, as bitmaps and icons are stored, recorded with
// the DIB's bits left out when bits is null.
void RecordDibStretch(MetaFileRecorder& recorder, const BITMAPINFO* info, const unsigned char* bits,
                      bool icon) {
    const int w = info->bmiHeader.biWidth, h = info->bmiHeader.biHeight;
    const auto headerSize = static_cast<std::size_t>(DibPaletteSize(info)) + info->bmiHeader.biSize;
    const std::size_t bitsSize = (static_cast<std::size_t>(w) * info->bmiHeader.biBitCount + 31) / 32 * 4 *
                                 static_cast<std::size_t>(h);
    recorder.SetWindowOrgEx(0, 0);
    recorder.SetWindowExtEx(w, h);
    recorder.SetTextColor(0);
    recorder.SetBkColor(0xC0C0C0);
    recorder.SetStretchBltMode(BLACKONWHITE);
    if (icon) recorder.SetStretchBltMode(COLORONCOLOR);
    recorder.StretchDIBits(0, 0, w, h, 0, 0, w, h, bits, bitsSize, info, headerSize, SRCCOPY);
}

// The line end stands for the group's data, none: without it the reader would refuse the group and
// the picture's place in the text would be lost on the next load.
void WritePictEmpty(RYXSTREAM* stream, const PictureObject& object) {
    WritePictExtensionWords(stream, object);
    StreamPutText(stream, "\r\n");
}

// A bitmap of more than 8 bits a pixel is stored as a metafile of a 24-bit DIB. Its bits are read
// from the bitmap and written a band of rows at a time, as they are recorded: a large picture's
// run to tens of megabytes, which need not be held whole on the way out.
void WriteDeepDibPicture(RYXSTREAM* stream, const PictureObject& object, HBITMAP bitmap, HPALETTE palette,
                         bool icon, BITMAPINFOHEADER header) {
    auto* info = reinterpret_cast<BITMAPINFO*>(&header);
    // A bitmap that cannot give its rows writes no data at all.
    if (header.biWidth <= 0 || header.biHeight <= 0 ||
        DibRowsFromBitmap(bitmap, palette, info, 0, header.biHeight, nullptr) == 0)
        return;
    MetaFileRecorder recorder;
    RecordDibStretch(recorder, info, nullptr, icon);
    const MetaFileRecorder::AroundBits parts = recorder.CloseAroundBits();
    const std::size_t stride = parts.bitsSize / static_cast<std::size_t>(header.biHeight);
    constexpr std::size_t kBandBytes = 1024 * 1024;
    const int bandRows = static_cast<int>(std::clamp<std::size_t>(kBandBytes / stride, 1, INT_MAX));
    // Everything that takes memory is had before the first word goes out.
    std::vector<unsigned char> band(stride * static_cast<std::size_t>(std::min(bandRows, header.biHeight)));
    WritePictWords(stream, object, PxToTwipsX(header.biWidth), PxToTwipsY(header.biHeight), true);
    HexPieces hex(stream);
    hex.Add(parts.before.data(), parts.before.size());
    for (int first = 0; first < header.biHeight; first += bandRows) {
        const int rows = std::min(bandRows, header.biHeight - first);
        // A band that cannot be read is written as zeros, as a short DIB reads: the group keeps its size.
        if (DibRowsFromBitmap(bitmap, palette, info, first, rows, band.data()) == 0)
            std::fill(band.begin(), band.end(), 0);
        hex.Add(band.data(), stride * static_cast<std::size_t>(rows));
    }
    hex.Add(parts.after.data(), parts.after.size());
    hex.Finish();
}

void WriteDibPicture(RYXSTREAM* stream, const PictureObject& object, HBITMAP bitmap, HPALETTE palette,
                     bool icon) {
    BITMAPINFOHEADER header;
    if (!DibHeaderOfBitmap(bitmap, &header)) return;
    if (header.biBitCount > 8) return WriteDeepDibPicture(stream, object, bitmap, palette, icon, header);
    std::vector<BYTE> metafile;
    int width = 0, height = 0;
    {
        GlobalBlockLock dib(DibFromBitmap(bitmap, palette));
        if (!dib.data()) return;
        const auto* info = static_cast<const BITMAPINFO*>(dib.data());
        width = info->bmiHeader.biWidth;
        height = info->bmiHeader.biHeight;
        MetaFileRecorder recorder;
        RecordDibStretch(recorder, info, FindDibBits(info), icon);
        metafile = recorder.Close();
    }
    WritePictMetafile(stream, object, metafile, PxToTwipsX(width), PxToTwipsY(height), true);
}

void WritePictBitmap(RYXSTREAM* stream, const PictureObject& object) {
    WriteDibPicture(stream, object, object.desc->bmp.hbitmap, object.desc->bmp.hpal, false);
}

void WritePictIcon(RYXSTREAM* stream, const PictureObject& object) {
    HBITMAP bitmap = IconToBitmap(object.desc->icon.hicon);
    if (!bitmap) return;
    WriteDibPicture(stream, object, bitmap, nullptr, true);
    DeleteObject(bitmap);
}

void WritePictBody(RYXSTREAM* stream, const PictureObject& object) {
    const SHORT type = object.desc ? static_cast<SHORT>(object.desc->picType) : ole::PICTYPE_NONE;
    switch (type) {
        case ole::PICTYPE_NONE:
            WritePictEmpty(stream, object);
            break;
        case ole::PICTYPE_BITMAP:
            WritePictBitmap(stream, object);
            break;
        case ole::PICTYPE_METAFILE: {
            HMETAFILE metafile = object.desc->wmf.hmeta;
            std::vector<BYTE> bytes(GetMetaFileBitsEx(metafile, 0, nullptr));
            GetMetaFileBitsEx(metafile, static_cast<UINT>(bytes.size()), bytes.data());
            WritePictMetafile(stream, object, bytes, object.desc->wmf.xExt, object.desc->wmf.yExt,
                              object.fromBitmap);
            break;
        }
        case ole::PICTYPE_ICON:
            WritePictIcon(stream, object);
            break;
        default:
            break;
    }
}

}  // namespace

int PictureObject::WriteRtf(RYXSTREAM* stream) {
    if (InHostEvent() || !stream) return 0;
    StreamPutText(stream, "{");
    StreamPutText(stream, kRtfWord);
    // Out of memory the group still closes: what follows it in the file stays in its place.
    RunWithinMemory([&] { WritePictBody(stream, *this); });
    StreamPutText(stream, "}");
    return 0;
}

int PictureObject::ReadRtf(RYXSTREAM* stream) {
    int result = 0;
    RunWithinMemory([&] { result = ReadRtfGroup(stream); });
    return result;
}

int PictureObject::ReadRtfGroup(RYXSTREAM* stream) {
    if (!stream || !holder || !desc) return 0;
    for (int i = kRyxusersone; i <= kRyxusersthr; ++i) {
        delete[] keywordTable[static_cast<std::size_t>(i)].text;
        keywordTable[static_cast<std::size_t>(i)].text = nullptr;
    }
    RtfReader reader(stream);
    std::optional<std::vector<unsigned char>> data = reader.ReadPictGroup();
    if (!data) return 0;
    ReadBudget own;
    ReadBudget& budget = stream->budget ? *stream->budget : own;
    const long long declared = DeclaredPixels();
    const long long unbacked = UnbackedPixels(data->size());
    if (OverDocumentBudget(budget, declared, unbacked)) return kReadRefused;
    const ole::PICTDESC made = DescriptionFromGroup(*data);
    data.reset();
    // A metafile's bitmaps count as a bitmap group's do: a bitmap saved as one comes back as one.
    const long long held =
        made.picType == static_cast<UINT>(ole::PICTYPE_METAFILE) ? MetafileBitmapPixels(made.wmf.hmeta) : 0;
    if (OverDocumentBudget(budget, held, 0)) {
        DeleteMetaFile(made.wmf.hmeta);
        return kReadRefused;
    }
    budget.pixels += held;
    holder->TakePicture(nullptr);
    if (!TakeDescription(made)) {
        MessageBox(nullptr, "RYXPIC", "OleCreatePictureIndirect NO SUCCESS", MB_OK);
        DeleteOwnHandles();
        desc->picType = ole::PICTYPE_NONE;
    } else if (made.picType == static_cast<UINT>(ole::PICTYPE_BITMAP)) {
        holder->m_pPict->set_hPal(reinterpret_cast<ole::OLE_HANDLE>(made.bmp.hpal));
        unbackedPixels = unbacked;
        budget.pixels += declared;
        budget.unbackedPixels += unbacked;
    } else {
        // Written again, it says so as it did, or every reopened plan would save differently once.
        fromBitmap = made.picType == static_cast<UINT>(ole::PICTYPE_METAFILE) && keywordTable[kPicbmp].found;
    }
    if (made.picType != static_cast<UINT>(ole::PICTYPE_NONE)) {
        width = ScaledSize(IntValue(kPicwgoal) + 3, IntValue(kPicscalex), true);
        height = ScaledSize(IntValue(kPichgoal) + 3, IntValue(kPicscaley), false);
    } else {
        width = SizeValue(kRyxwidth);
        height = SizeValue(kRyxheight);
    }
    frameBits = keywordTable[kRyxframe].found ? static_cast<std::uint16_t>(IntValue(kRyxframe) & 0x3F) : 0;
    descent = descentPx = keywordTable[kRyxdiscent].found ? IntValue(kRyxdiscent) : ModuleState().descent;
    for (std::size_t i = 0; i < userStrings.size(); ++i) {
        delete[] userStrings[i];
        userStrings[i] = std::exchange(keywordTable[kRyxusersone + i].text, nullptr);
    }
    Register();
    return 1;
}
