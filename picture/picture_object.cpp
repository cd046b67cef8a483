/*
 * Implements the picture object that the host drives through a table of function pointers; each
 * table entry casts the ExtObject back and forwards to a member. A creation string carries a file
 * path whose extension chooses a reader. LoadPictureFile fills a local PICTDESC and the object's
 * pixel size, TakeDescription moves it into the object's own description and wraps it in an OLE
 * picture, and Register gives the object a fresh number and adds it as a client of the module
 * state. Release unregisters the object and frees the holder, the description and, unless they are
 * borrowed, its GDI handles.
 */
#include "picture/picture_object.h"

#include <strings.h>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "engine/private_messages.h"
#include "picture/dib.h"
#include "picture/gif_reader.h"
#include "picture/jpeg_decoder.h"
#include "picture/memory_guard.h"
#include "picture/module.h"
#include "platform/win/cursor.h"
#include "platform/win/global_memory.h"
#include "platform/win/icon.h"
#include "platform/win/message_loop.h"
#include "platform/win/metafile.h"

using namespace win;
using ole::SHORT;

namespace {

// "RYXpic" and one separator come before the path in a creation string.
constexpr std::size_t kCreationPrefix = 7;

// The table is installed only by PictureObject's constructor, so any object that reaches these
// entries through it is a PictureObject.
PictureObject* Self(ExtObject* object) {
    return static_cast<PictureObject*>(object);
}

// Only the union member that picType selects is read. A value-initialised description matches no
// case and deletes nothing.
void DeleteHandles(const ole::PICTDESC& desc) {
    switch (static_cast<SHORT>(desc.picType)) {
        case ole::PICTYPE_BITMAP:
            DeleteObject(desc.bmp.hbitmap);
            DeleteObject(desc.bmp.hpal);
            break;
        case ole::PICTYPE_METAFILE:
            DeleteMetaFile(desc.wmf.hmeta);
            break;
        case ole::PICTYPE_ICON:
            DestroyIcon(desc.icon.hicon);
            break;
        default:
            break;
    }
}

void SizeOfBitmap(HBITMAP bitmap, std::int32_t* width, std::int32_t* height) {
    BITMAP info{};
    // If the handle cannot be queried, width and height keep their earlier values, which start as
    // the module state's defaults.
    if (GetObject(bitmap, sizeof info, &info) == 0) return;
    *width = info.bmWidth;
    *height = info.bmHeight;
}

// Reads the picture file of one type into desc; false when nothing was loaded.
bool LoadPictureFile(PictureObject* self, const char* path, const char* type, ole::PICTDESC* desc) {
    if (strcasecmp(type, "wmf") == 0) {
        if (!ReadPlaceableMetafile(path, desc)) return false;
        // The extents are converted as twips, so 1440 becomes 96 pixels at 96 dpi.
        self->width = TwipsToPxX(desc->wmf.xExt);
        self->height = TwipsToPxY(desc->wmf.yExt);
        return true;
    }
    if (strcasecmp(type, "dib") == 0 || strcasecmp(type, "bmp") == 0) {
        HGLOBAL dib = OpenDibFile(path);
        if (!dib) return false;
        // The palette is made from the DIB first so that the bitmap is built against it. The DIB
        // memory is freed on success and on failure.
        HPALETTE palette = CreateDibPalette(dib);
        HBITMAP bitmap = BitmapFromDib(dib, palette);
        GlobalFree(dib);
        if (!bitmap) {
            DeleteObject(palette);
            return false;
        }
        desc->picType = ole::PICTYPE_BITMAP;
        desc->bmp = {bitmap, palette};
        SizeOfBitmap(bitmap, &self->width, &self->height);
        return true;
    }
    if (strcasecmp(type, "ico") == 0) {
        // An icon leaves width and height as they were; index 0 takes the file's first icon.
        HICON icon = ExtractIcon(GetModuleInstance(), path, 0);
        if (!icon) return false;
        desc->picType = ole::PICTYPE_ICON;
        desc->icon.hicon = icon;
        return true;
    }
    if (strcasecmp(type, "gif") == 0) {
        GifReader reader;
        HBITMAP bitmap = reader.LoadBitmap(path);
        // A palette is asked for only after a bitmap loaded. If there is no palette, the bitmap,
        // which may be null, is deleted and the load fails.
        HPALETTE palette = bitmap ? reader.CreatePalette() : nullptr;
        if (!palette) {
            DeleteObject(bitmap);
            return false;
        }
        desc->picType = ole::PICTYPE_BITMAP;
        desc->bmp = {bitmap, palette};
        SizeOfBitmap(bitmap, &self->width, &self->height);
        return true;
    }
    if (strcasecmp(type, "jpg") == 0) {
        // The wait cursor is set here and not restored in this function.
        SetCursor(LoadCursor(nullptr, IDC_WAIT));
        const JpegImage image = DecodeJpegFile(path);
        if (!image.bitmap) return false;
        desc->picType = ole::PICTYPE_BITMAP;
        desc->bmp = {image.bitmap, image.palette};
        self->width = image.width;
        self->height = image.height;
        return true;
    }
    // The comparisons ignore case, so "JPG" is read, but any other extension, such as "jpeg",
    // loads nothing.
    return false;
}

// ---- The operation table ------------------------------------------------------------------------

std::int32_t OpCreate(ExtObject* self, const char* text) {
    return Self(self)->Create(text);
}
std::int32_t OpLoadFromFile(ExtObject* self, const char* text) {
    return Self(self)->LoadFromFile(text);
}
void OpDrawToDevice(ExtObject* self, HDC dc, std::int32_t x, std::int32_t y) {
    Self(self)->DrawToDevice(dc, x, y);
}
std::int32_t OpBeforeDraw(ExtObject*, HDC, std::int32_t, std::int32_t) {
    return 0;
}
void OpDraw(ExtObject* self, HDC dc, std::int32_t x, std::int32_t y) {
    Self(self)->Draw(dc, x, y);
}
void OpPlaceInWindow(ExtObject*, HWND, std::int32_t, std::int32_t) {}
void OpGetExtent(ExtObject* self, RECT* extent) {
    Self(self)->GetExtent(extent);
}
void OpDoAction(ExtObject* self, HWND, std::int32_t verb) {
    Self(self)->DoAction(verb);
}
const char* OpGetName(ExtObject* self) {
    return Self(self)->GetName();
}
std::int32_t OpGetNumber(ExtObject* self) {
    return Self(self)->number;
}
std::int32_t OpWriteRtf(ExtObject* self, RYXSTREAM* stream, const char*) {
    return Self(self)->WriteRtf(stream);
}
std::int32_t OpReadRtf(ExtObject* self, RYXSTREAM* stream, const char*) {
    return Self(self)->ReadRtf(stream);
}
void OpRelease(ExtObject* self) {
    Self(self)->Release();
}
void OpDetach(ExtObject*, ParRecord*) {}
std::int32_t OpGetKind(ExtObject*) {
    return 8;
}
std::int32_t OpSetParam(ExtObject* self, const char* typeName, std::int32_t index, const char* value,
                        std::int32_t kind) {
    return Self(self)->SetParam(typeName, index, value, kind);
}
std::int32_t OpGetParam(ExtObject* self, const char* typeName, std::int32_t index, ole::BSTR* value,
                        std::int32_t kind) {
    return Self(self)->GetParam(typeName, index, value, kind);
}
std::int32_t OpGetParamName(ExtObject* self, const char* typeName, std::int32_t index, ole::BSTR* name) {
    return Self(self)->GetParamName(typeName, index, name);
}
std::int32_t OpGetParamType(ExtObject* self, const char* typeName, const char* paramName,
                            ParamTypeRecord* record) {
    return Self(self)->GetParamType(typeName, paramName, record);
}
void OpReserved21(ExtObject*, std::int32_t) {}

// The entries must follow the field order of ExtObjectOps; slots this object does not handle take
// kExtObjectDefaultOps' entries.
const ExtObjectOps kPictureObjectOps = {
    ExtObjectDestroyAs<PictureObject>,
    OpCreate,
    OpLoadFromFile,
    OpDrawToDevice,
    OpBeforeDraw,
    OpDraw,
    OpPlaceInWindow,
    OpGetExtent,
    OpDoAction,
    kExtObjectDefaultOps.Reserved9,
    OpGetName,
    OpGetNumber,
    OpWriteRtf,
    OpReadRtf,
    OpRelease,
    OpDetach,
    OpGetKind,
    OpSetParam,
    OpGetParam,
    OpGetParamName,
    OpGetParamType,
    OpReserved21,
    kExtObjectDefaultOps.IsSame,
    kExtObjectDefaultOps.NotifyInView,
};

}  // namespace

// Null gives null. Otherwise the copy includes the terminator and is owned by the caller, freed
// with delete[] as the destructor does.
char* CopyText(const char* text) {
    if (!text) return nullptr;
    const std::size_t length = std::strlen(text);
    auto* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

// A new object starts from the module state's current frame bits, descent, size and user strings.
// The strings are copied, so later changes to the module state do not reach it. The description
// starts empty, with only its size field set.
PictureObject::PictureObject(const char*) {
    ops = &kPictureObjectOps;
    holder = new ole::PictureHolder;
    desc = new ole::PICTDESC{};
    desc->cbSizeofstruct = sizeof(ole::PICTDESC);
    const ExtModuleState& state = ModuleState();
    frameBits = state.frameBits;
    descent = descentPx = state.descent;
    width = state.width;
    height = state.height;
    for (std::size_t i = 0; i < userStrings.size(); ++i) userStrings[i] = CopyText(state.userStrings[i]);
}

PictureObject::~PictureObject() {
    Release();
    for (char*& text : userStrings) {
        delete[] text;
        text = nullptr;
    }
}

// The insert message is sent, with the ExtObject base pointer, only when both the load and the
// registration succeed.
int PictureObject::Create(const char* creation) {
    if (!LoadFromFile(creation)) return 0;
    SendMessage(window, MSG_INSERT_OBJECT, 0, reinterpret_cast<LPARAM>(static_cast<ExtObject*>(this)));
    return 1;
}

// For example, "RYXpic plan.gif" skips seven characters, leaving the path "plan.gif" and the type
// "gif".
int PictureObject::LoadFromFile(const char* creation) {
    bool loaded = false;
    // The creation string must be longer than the prefix so that a path is left; after Release,
    // desc is null and nothing loads.
    if (creation && std::strlen(creation) > kCreationPrefix && desc) {
        const char* path = creation + kCreationPrefix;
        // The type is what follows the first dot of the path, as the picture types were named.
        if (const char* dot = std::strchr(path, '.')) {
            ole::PICTDESC made{};
            made.cbSizeofstruct = sizeof(ole::PICTDESC);
            // The reader fills a local description, so a failed load, or memory running out,
            // leaves the current picture in place with loaded false.
            RunWithinMemory([&] { loaded = LoadPictureFile(this, path, dot + 1, &made); });
            if (loaded) TakeDescription(made);
        }
    }
    // Registration runs even when the load failed, and each call takes a new number; 1 needs both
    // steps to succeed.
    const int registered = Register();
    return loaded && registered ? 1 : 0;
}

void PictureObject::DeleteOwnHandles() {
    // Borrowed handles belong to another owner and are left alone.
    if (desc && !handlesBorrowed) DeleteHandles(*desc);
}

namespace {

const void* HandleOf(const ole::PICTDESC& desc) {
    switch (static_cast<SHORT>(desc.picType)) {
        case ole::PICTYPE_BITMAP:
            return desc.bmp.hbitmap;
        case ole::PICTYPE_METAFILE:
            return desc.wmf.hmeta;
        case ole::PICTYPE_ICON:
            return desc.icon.hicon;
        default:
            return nullptr;
    }
}

}  // namespace

// Two empty descriptions compare equal, since both have the same type and a null handle.
bool SameHandles(const ole::PICTDESC& a, const ole::PICTDESC& b) {
    return a.picType == b.picType && HandleOf(a) == HandleOf(b);
}

// The old owned handles are deleted before being overwritten, and the object then owns the new
// ones. Passing FALSE tells OLE that the picture does not own them. On failure, desc still holds
// the new handles and the holder is left unchanged.
bool PictureObject::TakeDescription(const ole::PICTDESC& made) {
    DeleteOwnHandles();
    *desc = made;
    handlesBorrowed = false;
    fromBitmap = false;
    unbackedPixels = 0;
    void* picture = nullptr;
    if (ole::OleCreatePictureIndirect(desc, ole::IID_IPicture, FALSE, &picture) == ole::S_OK) {
        holder->TakePicture(static_cast<ole::IPicture*>(picture));
        holder->m_pPict->PictureChanged();
        return true;
    }
    return false;
}

int PictureObject::Register() {
    number = ModuleState().NextNumber();
    return AddClient(this, number);
}

void PictureObject::GetExtent(RECT* extent) const {
    // Each side gets 6 pixels over the draw size: 100 by 50 gives {0, 0, 106, 56}.
    if (extent) *extent = RECT{0, 0, DrawWidth() + 6, DrawHeight() + 6};
}

void PictureObject::DoAction(std::int32_t verb) {
    // An object's own action entry is bound only for this call and the module's previous entry is
    // put back afterwards. ctl and the number start at zero and the host's values in them are
    // dropped.
    const RyxExternOleActionProc moduleEntry = actionEntry ? SetActionEntry(actionEntry) : nullptr;
    std::int32_t ctl = 0, objectNumber = 0;
    FireExternOleAction(control, 6, kTypeName, &ctl, &objectNumber, static_cast<std::int16_t>(verb), 0, "",
                        nullptr);
    if (actionEntry) SetActionEntry(moduleEntry);
}

const char* PictureObject::GetName() const {
    // One buffer is shared by all objects and each call overwrites it; number 7 gives "RYXpic
    // 0007".
    static char name[32];
    std::snprintf(name, sizeof name, "%s %04d", kTypeName, number);
    return name;
}

void PictureObject::Release() {
    // The holder is deleted before the handles are; its picture was made without owning them, so
    // they are freed here, unless borrowed. The pointers are nulled, so the destructor's second
    // call frees neither again.
    ModuleState().RemoveClient(this);
    delete holder;
    holder = nullptr;
    if (desc) {
        DeleteOwnHandles();
        delete desc;
        desc = nullptr;
    }
}

// A null or empty type name counts as the picture's own. Otherwise it must be exactly the six
// letters of kTypeName, in any case.
bool IsPictureTypeName(const char* typeName) {
    if (!typeName || !*typeName) return true;
    return std::strlen(typeName) == kTypeNameLength && strcasecmp(typeName, kTypeName) == 0;
}
