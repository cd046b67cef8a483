// The picture object: a bitmap, icon or metafile embedded in the rich-text document, drawn inside a
// frame, set through eight parameters and stored as an RTF picture group.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/ext_object.h"
#include "picture/exports.h"
#include "picture/picture_limits.h"
#include "platform/ole/picture.h"

// Frame types, in the low 6 bits of the frame word.
enum class FrameType { None = 0, Single = 1, Shadow = 2, Raised = 3, Sunken = 4 };

struct PictureObject : ExtObject {
    explicit PictureObject(const char* name);
    ~PictureObject();
    PictureObject(const PictureObject&) = delete;
    PictureObject& operator=(const PictureObject&) = delete;

    int Create(const char* creation);
    int LoadFromFile(const char* creation);
    void Draw(win::HDC dc, int atX, int atY);
    void DrawToDevice(win::HDC dc, int atX, int atY);
    void GetExtent(win::RECT* extent) const;
    void DoAction(std::int32_t verb);
    const char* GetName() const;
    int WriteRtf(RYXSTREAM* stream);
    int ReadRtf(RYXSTREAM* stream);
    // The group's reading, which ReadRtf runs with the memory guard around it.
    int ReadRtfGroup(RYXSTREAM* stream);
    void Release();
    int SetParam(const char* typeName, int index, const char* value, int kind);
    int GetParam(const char* typeName, int index, ole::BSTR* value, int kind);
    int GetParamName(const char* typeName, int index, ole::BSTR* name) const;
    int GetParamType(const char* typeName, const char* paramName, ParamTypeRecord* record) const;

    // Takes the new description and makes the OLE picture of it; its handles become the object's.
    // False when the OLE picture could not be made (the holder is then left as it was).
    bool TakeDescription(const ole::PICTDESC& made);
    int SetPictureParam(std::uintptr_t address);
    // Deletes the handles of the description that the object made itself.
    void DeleteOwnHandles();
    // Registers with the module under the next free number; 1, or 0.
    int Register();
    int FrameKind() const { return frameBits & 0x3F; }
    int DrawWidth() const { return std::clamp(width, 1, kMaxPictureSide); }
    int DrawHeight() const { return std::clamp(height, 1, kMaxPictureSide); }

    void* control = nullptr;  // the control object, as the host's resolver gave it
    win::HWND window = nullptr;
    std::int32_t number = 0;
    std::uint16_t frameBits = 0;
    std::int32_t descentPx = 0;  // kept equal to the header's descent
    std::int32_t width = 0;      // screen pixels
    std::int32_t height = 0;
    std::array<char*, 3> userStrings{};    // owned (new[]), or null
    ole::PICTDESC* desc = nullptr;         // owned, with its handles unless handlesBorrowed
    ole::PictureHolder* holder = nullptr;  // owned
    bool handlesBorrowed = false;          // a picture given through "PictureHandler" keeps its handles
    bool fromBitmap = false;               // a metafile read from a group that stored a bitmap
    long long unbackedPixels = 0;          // pixels of a bitmap group's size that its data did not hold
    RyxExternOleActionProc actionEntry = nullptr;
};

// Whether a parameter request is meant for pictures: no name, an empty one, or "RYXpic" in any case.
bool IsPictureTypeName(const char* typeName);
// Fills desc from an OLE picture: its type and handles, and a metafile's size as extents.
void PictDescFromPicture(ole::IPicture* picture, ole::PICTDESC* desc);
// Draws the picture of desc into the rectangle on the screen or on a printer.
void DrawPictureOnScreen(win::HDC dc, const ole::PICTDESC& desc, const win::RECT& rect);
void DrawPictureOnDevice(win::HDC dc, const ole::PICTDESC& desc, const win::RECT& rect);
// A bitmap of the system icon size with the icon drawn over white (the caller's).
win::HBITMAP IconToBitmap(win::HICON icon);
void DrawPictureFrame(win::HDC dc, const win::RECT& rect, int frameType);
bool SameHandles(const ole::PICTDESC& a, const ole::PICTDESC& b);
// Text copies of the module's own (new[]), or null.
char* CopyText(const char* text);
