// The eight parameters that a host reads and sets on a picture by index or by name.
#include <strings.h>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "picture/module.h"
#include "picture/picture_object.h"
#include "platform/ole/bstr.h"
#include "platform/win/gdi.h"
#include "platform/win/metrics.h"

namespace {

// Kind numbers that hosts pass and that GetParamType reports; a request kind of 0 matches the
// numeric parameters, and the picture parameter only when reading.
constexpr int kKindText = 1;
constexpr int kKindInteger = 2;
constexpr int kKindChoice = 5;
constexpr int kKindPicture = 13;

// The order is relied on: KindFits treats every index below kPicture as numeric, and SetParam and
// GetParam map kUserStr1..kUserStr3 to userStrings[0..2] by subtracting kUserStr1.
enum ParamIndex {
    kFrameType,
    kDescent,
    kWidth,
    kHeight,
    kPicture,
    kUserStr1,
    kUserStr2,
    kUserStr3,
    kParamCount
};

struct ParamInfo {
    const char* name;
    int kind;
    const char* list;
};

// Indexed by ParamIndex; the name is what GetParamName returns and GetParamType matches, and the
// list goes into the record's text.
constexpr ParamInfo kParams[kParamCount] = {
    {"Frame Type", kKindChoice, "005=None007=Single007=Shadow004=Upp005=Down"},
    {"Base Line Descent", kKindInteger, ""},
    {"Width", kKindInteger, ""},
    {"Height", kKindInteger, ""},
    {"PictureHandler", kKindPicture, "*.bmp;*.dib;*.ico;*.wmf"},
    {"UserStr1", kKindText, ""},
    {"UserStr2", kKindText, ""},
    {"UserStr3", kKindText, ""},
};

// Whether a request of this kind may touch the parameter: the numbers need their own kind (or 0),
// the picture its own, the texts take any.
bool KindFits(int index, int kind, bool reading) {
    // For example, Width (index 2) accepts kind 2 or 0 and refuses kind 1; the picture needs kind
    // 13 to be set, but 0 also reads it.
    if (index < kPicture) return kind == 0 || kind == kParams[index].kind;
    if (index == kPicture) return kind == kKindPicture || (reading && kind == 0);
    return true;
}

// Decimal only. errno is cleared first so that an earlier ERANGE is not taken for this call's;
// fails on null, on text without leading digits, or on overflow.
bool ReadNumber(const char* text, unsigned long long* value) {
    if (!text) return false;
    errno = 0;
    char* end = nullptr;
    *value = std::strtoull(text, &end, 10);
    return end != text && errno == 0;
}

}  // namespace

// The struct is cleared first, so fields the type does not use stay zero; getter results are not
// checked, and a failing get_Type leaves PICTYPE_NONE with handle 0.
void PictDescFromPicture(ole::IPicture* picture, ole::PICTDESC* desc) {
    *desc = ole::PICTDESC{};
    desc->cbSizeofstruct = sizeof(ole::PICTDESC);
    ole::SHORT type = ole::PICTYPE_NONE;
    ole::OLE_HANDLE handle = 0;
    picture->get_Type(&type);
    picture->get_Handle(&handle);
    desc->picType = static_cast<ole::UINT>(type);
    switch (type) {
        case ole::PICTYPE_BITMAP: {
            ole::OLE_HANDLE palette = 0;
            picture->get_hPal(&palette);
            desc->bmp = {reinterpret_cast<win::HBITMAP>(handle), reinterpret_cast<win::HPALETTE>(palette)};
            break;
        }
        case ole::PICTYPE_METAFILE: {
            ole::OLE_XSIZE_HIMETRIC w = 0;
            ole::OLE_YSIZE_HIMETRIC h = 0;
            picture->get_Width(&w);
            picture->get_Height(&h);
            desc->wmf = {reinterpret_cast<win::HMETAFILE>(handle), static_cast<int>(w), static_cast<int>(h)};
            break;
        }
        case ole::PICTYPE_ICON:
            desc->icon.hicon = reinterpret_cast<win::HICON>(handle);
            break;
        default:
            break;
    }
}

int PictureObject::SetParam(const char* typeName, int index, const char* value, int kind) {
    if (!IsPictureTypeName(typeName) || index < 0 || index >= kParamCount || !KindFits(index, kind, false))
        return -1;
    if (index >= kUserStr1) {
        char*& text = userStrings[static_cast<std::size_t>(index - kUserStr1)];
        delete[] text;
        text = CopyText(value);
        return 0;
    }
    // Every non-text parameter must parse as a number, including the picture's address.
    unsigned long long number = 0;
    if (!ReadNumber(value, &number)) return -1;
    // Only the low 32 bits reach the four numeric parameters; the picture parameter uses the full
    // value.
    const auto small = static_cast<std::int32_t>(number);
    switch (index) {
        case kFrameType:
            // Only the low 6 bits are kept, the bits FrameKind reads: 65 is stored as 1, a single
            // frame.
            frameBits = static_cast<std::uint16_t>(small & 0x3F);
            break;
        case kDescent:
            // Sets both the inherited descent and the copy that GetParam and WriteRtf read.
            descent = descentPx = small;
            break;
        case kWidth:
            // The host gives twips; they are stored as screen pixels and turned back into twips by
            // GetParam.
            width = TwipsToPxX(small);
            break;
        case kHeight:
            height = TwipsToPxY(small);
            break;
        default:
            // Only kPicture reaches here, since the user strings returned above.
            return SetPictureParam(static_cast<std::uintptr_t>(number));
    }
    return 0;
}

// The number must be the address of a live picture: anything else is refused. The picture keeps
// its own handles; the ones the object made before are deleted, unless it is the same picture.
int PictureObject::SetPictureParam(std::uintptr_t address) {
    ole::IPictureDisp* disp = ole::PictureDispFromAddress(address);
    if (!disp) return -1;
    // Both holder and desc are needed to take a picture; the looked-up reference is still released
    // when they are absent.
    if (!holder || !desc) {
        disp->Release();
        return -1;
    }
    holder->SetPictureDispatch(disp);
    disp->Release();
    ole::PICTDESC given;
    PictDescFromPicture(holder->m_pPict, &given);
    // When the new picture has the same handles as the current description, nothing is deleted and
    // ownership is unchanged.
    if (!SameHandles(given, *desc)) {
        DeleteOwnHandles();
        *desc = given;
        handlesBorrowed = true;
    }
    // The object's size follows the new picture: a metafile's extents, a bitmap's own pixel size,
    // or the system icon size. A failed GetObject leaves the size as it was.
    switch (static_cast<ole::SHORT>(desc->picType)) {
        case ole::PICTYPE_METAFILE:
            width = TwipsToPxX(desc->wmf.xExt);
            height = TwipsToPxY(desc->wmf.yExt);
            break;
        case ole::PICTYPE_BITMAP: {
            win::BITMAP info{};
            if (win::GetObject(desc->bmp.hbitmap, sizeof info, &info) != 0) {
                width = info.bmWidth;
                height = info.bmHeight;
            }
            break;
        }
        case ole::PICTYPE_ICON:
            width = win::GetSystemMetrics(win::SM_CXICON);
            height = win::GetSystemMetrics(win::SM_CYICON);
            break;
        default:
            break;
    }
    return 0;
}

int PictureObject::GetParam(const char* typeName, int index, ole::BSTR* value, int kind) {
    if (!value || !IsPictureTypeName(typeName) || index < 0 || index >= kParamCount ||
        !KindFits(index, kind, true))
        return -1;
    std::string text;
    switch (index) {
        case kFrameType:
            text = std::to_string(FrameKind());
            break;
        case kDescent:
            text = std::to_string(descentPx);
            break;
        case kWidth:
            text = std::to_string(PxToTwipsX(width));
            break;
        case kHeight:
            text = std::to_string(PxToTwipsY(height));
            break;
        case kPicture: {
            // Only the number goes out; the picture stays the holder's.
            ole::IPictureDisp* disp = holder ? holder->GetPictureDispatch() : nullptr;
            // Sent as a decimal number; 0 when there is no holder or picture.
            text = std::to_string(reinterpret_cast<std::uintptr_t>(disp));
            if (disp) disp->Release();
            break;
        }
        default:
            // A user string that was never set reads back as empty text.
            if (const char* user = userStrings[static_cast<std::size_t>(index - kUserStr1)]) text = user;
            break;
    }
    *value = BstrFromText(text.data(), static_cast<int>(text.size()));
    return *value ? 0 : -1;
}

int PictureObject::GetParamName(const char* typeName, int index, ole::BSTR* name) const {
    // The output is cleared before the other checks, so every failure leaves it null.
    if (!name) return -1;
    *name = nullptr;
    if (!IsPictureTypeName(typeName) || index < 0 || index >= kParamCount) return -1;
    *name = BstrFromText(kParams[index].name, -1);
    return *name ? 0 : -1;
}

int PictureObject::GetParamType(const char* typeName, const char* paramName, ParamTypeRecord* record) const {
    // Names that are empty or start with a space are refused; the others match case-insensitively,
    // so "width" finds index 2.
    if (!record || !IsPictureTypeName(typeName) || !paramName || *paramName == '\0' || *paramName == ' ')
        return -1;
    for (int i = 0; i < kParamCount; ++i) {
        if (strcasecmp(paramName, kParams[i].name) != 0) continue;
        record->kind = kParams[i].kind;
        record->index = i;
        // A record handed in again still holds the list of the last answer.
        ole::SysFreeString(record->text);
        record->text = BstrFromText(kParams[i].list, -1);
        return 0;
    }
    return -1;
}
