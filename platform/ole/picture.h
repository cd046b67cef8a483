// OLE pictures: a bitmap, metafile or icon wrapped as an object that hosts pass around by interface,
// and the class library's holder that keeps one for a control or an embedded object.
#pragma once

#include <cstdint>

#include "platform/ole/dispatch.h"
#include "platform/win/types.h"

namespace ole {

using OLE_HANDLE = std::uintptr_t;
using OLE_XSIZE_HIMETRIC = LONG;
using OLE_YSIZE_HIMETRIC = LONG;

constexpr SHORT PICTYPE_UNINITIALIZED = -1;
constexpr SHORT PICTYPE_NONE = 0;
constexpr SHORT PICTYPE_BITMAP = 1;
constexpr SHORT PICTYPE_METAFILE = 2;
constexpr SHORT PICTYPE_ICON = 3;
constexpr SHORT PICTYPE_ENHMETAFILE = 4;

// What a picture is made from. A metafile's extents are kept as given and read back through
// get_Width and get_Height.
struct PICTDESC {
    UINT cbSizeofstruct;  // sizeof(PICTDESC)
    UINT picType;
    union {
        struct {
            win::HBITMAP hbitmap;
            win::HPALETTE hpal;
        } bmp;
        struct {
            win::HMETAFILE hmeta;
            int xExt;
            int yExt;
        } wmf;
        struct {
            win::HICON hicon;
        } icon;
        struct {
            void* hemf;
        } emf;
    };
};

inline constexpr IID IID_IPicture{
    0x7BF80980, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};
inline constexpr IID IID_IPictureDisp{
    0x7BF80981, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};

// The dispatch numbers of a picture's properties.
constexpr DISPID DISPID_PICT_HANDLE = 0;
constexpr DISPID DISPID_PICT_HPAL = 2;
constexpr DISPID DISPID_PICT_TYPE = 3;
constexpr DISPID DISPID_PICT_WIDTH = 4;
constexpr DISPID DISPID_PICT_HEIGHT = 5;

class IPicture : public IUnknown {
  public:
    virtual HRESULT get_Handle(OLE_HANDLE* handle) = 0;
    virtual HRESULT get_hPal(OLE_HANDLE* palette) = 0;
    virtual HRESULT get_Type(SHORT* type) = 0;
    // Bitmaps and icons in HIMETRIC; metafiles answer the extents they were made with.
    virtual HRESULT get_Width(OLE_XSIZE_HIMETRIC* width) = 0;
    virtual HRESULT get_Height(OLE_YSIZE_HIMETRIC* height) = 0;
    virtual HRESULT set_hPal(OLE_HANDLE palette) = 0;
    virtual HRESULT PictureChanged() = 0;

  protected:
    ~IPicture() = default;
};

// The same picture for late-bound callers: its properties by the DISPID_PICT_ numbers.
class IPictureDisp : public IDispatch {
  protected:
    ~IPictureDisp() = default;
};

// Makes a picture from desc (null: an empty picture) and answers the interface iid of it in *out.
// With own TRUE the picture deletes the handles when its last reference goes; else they stay the
// caller's.
HRESULT OleCreatePictureIndirect(const PICTDESC* desc, REFIID iid, BOOL own, void** out);

// The live picture whose IPictureDisp has this address, with a new reference; null for any other
// number. Hosts hand pictures around as numbers, which must not be taken on trust.
IPictureDisp* PictureDispFromAddress(std::uintptr_t address);

// The class library's picture holder: keeps one picture (or none) and hands it out.
class PictureHolder {
  public:
    PictureHolder() = default;
    ~PictureHolder();
    PictureHolder(const PictureHolder&) = delete;
    PictureHolder& operator=(const PictureHolder&) = delete;

    // Lets go of the current picture and holds an empty one.
    BOOL CreateEmpty();
    // Takes a reference to disp's picture in place of the current one (null: none).
    void SetPictureDispatch(IPictureDisp* disp);
    // The picture's dispatch interface with a new reference (the caller releases it), or null.
    IPictureDisp* GetPictureDispatch() const;
    // Replaces the current picture with this one, taking over the caller's reference.
    void TakePicture(IPicture* picture);
    SHORT GetType() const;

    IPicture* m_pPict = nullptr;  // owned reference, or null
};

}  // namespace ole
