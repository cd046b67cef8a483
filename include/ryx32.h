/* The public interface of libRyx32.so: the rich-text control's C functions, its in-process server
 * entries, the identities and dispatch numbers a host needs to create and drive the control, and the
 * OLE string functions. Valid C99 and C++.
 *
 * A C program (or C++ compiled with RYX32_CINTERFACE defined) sees the OLE pieces it needs as C
 * structures: interfaces are a pointer to a table of functions that starts with QueryInterface,
 * AddRef and Release. The library's own C++ code sees its C++ classes in their place; both describe
 * the same objects.
 *
 * How texts travel:
 * - a text put into a property or passed as a method's argument is a wide OLE string, converted to
 *   the control's 8-bit Windows-1252 text;
 * - a text read from a property, or handed out by a C function, is an OLE string that holds the
 *   control's 8-bit bytes as they are (SysStringByteLen gives their count); the receiver frees it;
 * - a text given to an event (RYXError's message, RYXGet's and RYXPut's text, DropFile's name,
 *   ExternOleAction's texts, PrintThisPage's dialog text) is a wide OLE string converted from the
 *   8-bit text, and what the sink leaves in it is converted back;
 * - a text argument of a C function (const char*) is 8-bit text ending with a NUL.
 *
 * The library creates the Qt application itself when the process has none: on the display when
 * there is one, else offscreen. Everything runs on the thread that first called the library. */
#ifndef RYX32_H
#define RYX32_H

#include <stdint.h>

#if defined(__cplusplus) && !defined(RYX32_CINTERFACE)
#define RYX32_CPP_VIEW 1
#endif

#ifdef __cplusplus
#define RYX32_API extern "C" __attribute__((visibility("default")))
#else
#define RYX32_API extern __attribute__((visibility("default")))
#endif

/* ---- Identities: {Data1, Data2, Data3, {Data4}} ---- */

#define RYX32_GUID_LIBID_Ryx32Lib                      \
    0x6A3C2E50, 0x91B4, 0x4D27, {                      \
        0xA8, 0x5E, 0x3F, 0x60, 0x1C, 0x9D, 0x47, 0xB2 \
    }
#define RYX32_GUID_IID_DRyx32                          \
    0x6A3C2E51, 0x91B4, 0x4D27, {                      \
        0xA8, 0x5E, 0x3F, 0x60, 0x1C, 0x9D, 0x47, 0xB2 \
    }
#define RYX32_GUID_IID_DRyx32Events                    \
    0x6A3C2E52, 0x91B4, 0x4D27, {                      \
        0xA8, 0x5E, 0x3F, 0x60, 0x1C, 0x9D, 0x47, 0xB2 \
    }
#define RYX32_GUID_CLSID_Ryx32                         \
    0x6A3C2E53, 0x91B4, 0x4D27, {                      \
        0xA8, 0x5E, 0x3F, 0x60, 0x1C, 0x9D, 0x47, 0xB2 \
    }
#define RYX32_GUID_CLSID_Ryx32PropPage                 \
    0x6A3C2E54, 0x91B4, 0x4D27, {                      \
        0xA8, 0x5E, 0x3F, 0x60, 0x1C, 0x9D, 0x47, 0xB2 \
    }

#define RYX32_PROGID "Ryx32.Ryx32Ctrl.1"

/* ---- Types ---- */

#ifdef RYX32_CPP_VIEW

namespace ole {
class IUnknown;
struct GUID;
}  // namespace ole
namespace win {
struct WindowObject;
struct DeviceContext;
}  // namespace win
class CRyx32Ctrl;

typedef char16_t RyxOleChar;
typedef ole::IUnknown* const* RyxCtrlRef;
typedef const ole::GUID& RyxRefGuid;
typedef win::WindowObject* RyxHwnd;
typedef win::DeviceContext* RyxHdc;
typedef CRyx32Ctrl RyxControl;

#else /* the C view */

#ifdef __cplusplus
typedef char16_t RyxOleChar;
#else
typedef uint16_t RyxOleChar;
#endif

typedef RyxOleChar OLECHAR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;
/* Points at the text; the 32-bit byte length sits in the four bytes before it. */
typedef OLECHAR* BSTR;
typedef int32_t HRESULT;
typedef int32_t SCODE;
typedef int32_t DISPID;
typedef uint32_t LCID;
typedef uint16_t VARTYPE;
typedef int16_t VARIANT_BOOL;

typedef struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
} GUID;
typedef GUID IID;
typedef GUID CLSID;
typedef const GUID* REFGUID;
typedef const IID* REFIID;
typedef const CLSID* REFCLSID;

#if defined(__GNUC__)
#define RYX32_UNUSED __attribute__((unused))
#else
#define RYX32_UNUSED
#endif

static const IID IID_IUnknown RYX32_UNUSED = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const IID IID_IDispatch RYX32_UNUSED = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const IID IID_IClassFactory RYX32_UNUSED = {
    0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const IID IID_IPersistPropertyBag RYX32_UNUSED = {
    0x37D84F60, 0x42CB, 0x11CE, {0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};
static const IID IID_IConnectionPointContainer RYX32_UNUSED = {
    0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
static const IID IID_IConnectionPoint RYX32_UNUSED = {
    0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
static const IID IID_IEnumConnectionPoints RYX32_UNUSED = {
    0xB196B285, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
static const IID IID_IEnumConnections RYX32_UNUSED = {
    0xB196B287, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
static const IID IID_NULL RYX32_UNUSED = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
static const CLSID CLSID_Ryx32 RYX32_UNUSED = {RYX32_GUID_CLSID_Ryx32};
static const IID IID_DRyx32 RYX32_UNUSED = {RYX32_GUID_IID_DRyx32};
static const IID IID_DRyx32Events RYX32_UNUSED = {RYX32_GUID_IID_DRyx32Events};

enum {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_UNKNOWN = 13,
    VT_BYREF = 0x4000
};
#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)

/* Results a host meets and a sink gives. */
#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define E_NOTIMPL ((HRESULT)0x80004001L)
#define E_NOINTERFACE ((HRESULT)0x80004002L)
#define E_POINTER ((HRESULT)0x80004003L)
#define DISP_E_MEMBERNOTFOUND ((HRESULT)0x80020003L)
#define CONNECT_E_NOCONNECTION ((HRESULT)0x80040200L)
#define CONNECT_E_CANNOTCONNECT ((HRESULT)0x80040202L)

enum { DISPATCH_METHOD = 1, DISPATCH_PROPERTYGET = 2, DISPATCH_PROPERTYPUT = 4 };
enum { DISPID_PROPERTYPUT = -3 };

struct IUnknown;
struct IDispatch;

typedef struct VARIANT {
    VARTYPE vt;
    uint16_t wReserved1;
    uint16_t wReserved2;
    uint16_t wReserved3;
    union {
        int16_t iVal;
        int32_t lVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        BSTR bstrVal;
        struct IUnknown* punkVal;
        struct IDispatch* pdispVal;
        int16_t* piVal;
        int32_t* plVal;
        VARIANT_BOOL* pboolVal;
        BSTR* pbstrVal;
        void* byref;
    } u;
} VARIANT;
typedef VARIANT VARIANTARG;

/* Arguments last to first; a property put passes its value as the named argument DISPID_PROPERTYPUT. */
typedef struct DISPPARAMS {
    VARIANTARG* rgvarg;
    DISPID* rgdispidNamedArgs;
    unsigned int cArgs;
    unsigned int cNamedArgs;
} DISPPARAMS;

typedef struct EXCEPINFO {
    uint16_t wCode;
    uint16_t wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    uint32_t dwHelpContext;
    void* pvReserved;
    HRESULT (*pfnDeferredFillIn)(struct EXCEPINFO*);
    SCODE scode;
} EXCEPINFO;

typedef struct IUnknown IUnknown;
typedef struct IUnknownVtbl {
    HRESULT (*QueryInterface)(IUnknown* self, REFIID iid, void** object);
    uint32_t (*AddRef)(IUnknown* self);
    uint32_t (*Release)(IUnknown* self);
} IUnknownVtbl;
struct IUnknown {
    const IUnknownVtbl* lpVtbl;
};

typedef struct IDispatch IDispatch;
typedef HRESULT (*RyxGetIDsOfNames)(IDispatch* self, REFIID iid, LPOLESTR* names, unsigned int count,
                                    LCID lcid, DISPID* ids);
typedef HRESULT (*RyxInvoke)(IDispatch* self, DISPID id, REFIID iid, LCID lcid, uint16_t flags,
                             DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo, unsigned int* argErr);
typedef struct IDispatchVtbl {
    HRESULT (*QueryInterface)(IDispatch* self, REFIID iid, void** object);
    uint32_t (*AddRef)(IDispatch* self);
    uint32_t (*Release)(IDispatch* self);
    HRESULT (*GetTypeInfoCount)(IDispatch* self, unsigned int* count);
    HRESULT (*GetTypeInfo)(IDispatch* self, unsigned int index, LCID lcid, void** typeInfo);
    RyxGetIDsOfNames GetIDsOfNames;
    RyxInvoke Invoke;
} IDispatchVtbl;
struct IDispatch {
    const IDispatchVtbl* lpVtbl;
};

typedef struct IClassFactory IClassFactory;
typedef struct IClassFactoryVtbl {
    HRESULT (*QueryInterface)(IClassFactory* self, REFIID iid, void** object);
    uint32_t (*AddRef)(IClassFactory* self);
    uint32_t (*Release)(IClassFactory* self);
    HRESULT (*CreateInstance)(IClassFactory* self, IUnknown* outer, REFIID iid, void** object);
    HRESULT (*LockServer)(IClassFactory* self, int lock);
} IClassFactoryVtbl;
struct IClassFactory {
    const IClassFactoryVtbl* lpVtbl;
};

/* InitNew gives a new control its default properties and its empty document, one empty paragraph
 * that takes typed keys; a host calls it (or Load) once before using a control. */
typedef struct IPersistPropertyBag IPersistPropertyBag;
typedef struct IPersistPropertyBagVtbl {
    HRESULT (*QueryInterface)(IPersistPropertyBag* self, REFIID iid, void** object);
    uint32_t (*AddRef)(IPersistPropertyBag* self);
    uint32_t (*Release)(IPersistPropertyBag* self);
    HRESULT (*GetClassID)(IPersistPropertyBag* self, CLSID* clsid);
    HRESULT (*InitNew)(IPersistPropertyBag* self);
    HRESULT (*Load)(IPersistPropertyBag* self, void* bag, void* errorLog);
    HRESULT (*Save)(IPersistPropertyBag* self, void* bag, int clearDirty, int saveAll);
} IPersistPropertyBagVtbl;
struct IPersistPropertyBag {
    const IPersistPropertyBagVtbl* lpVtbl;
};

/* Events. The control answers IConnectionPointContainer; FindConnectionPoint with IID_DRyx32Events
 * gives the point to which a host connects its sink with Advise. The sink is an IDispatch (it is
 * asked for IID_DRyx32Events or IID_IDispatch and keeps one reference until Unadvise); each event
 * reaches its Invoke as DISPATCH_METHOD with the event's dispatch number (below) and its arguments
 * last to first, most of them by reference, so that the sink may change them. A sink written in C
 * is a structure whose first member points at its table of functions. */
typedef struct IConnectionPoint IConnectionPoint;
typedef struct IConnectionPointContainer IConnectionPointContainer;

/* One connection: the sink, with a reference for the receiver, and its cookie. */
typedef struct CONNECTDATA {
    IUnknown* pUnk;
    uint32_t dwCookie;
} CONNECTDATA;

/* Next hands out up to count items, each with a reference for the receiver (fetched may be NULL
 * when count is 1) and answers 1 (S_FALSE) when fewer were left; Skip answers 1 when it ran past
 * the end; Clone gives a new enumerator at the same place. */
typedef struct IEnumConnections IEnumConnections;
typedef struct IEnumConnectionsVtbl {
    HRESULT (*QueryInterface)(IEnumConnections* self, REFIID iid, void** object);
    uint32_t (*AddRef)(IEnumConnections* self);
    uint32_t (*Release)(IEnumConnections* self);
    HRESULT (*Next)(IEnumConnections* self, uint32_t count, CONNECTDATA* items, uint32_t* fetched);
    HRESULT (*Skip)(IEnumConnections* self, uint32_t count);
    HRESULT (*Reset)(IEnumConnections* self);
    HRESULT (*Clone)(IEnumConnections* self, IEnumConnections** copy);
} IEnumConnectionsVtbl;
struct IEnumConnections {
    const IEnumConnectionsVtbl* lpVtbl;
};

typedef struct IEnumConnectionPoints IEnumConnectionPoints;
typedef struct IEnumConnectionPointsVtbl {
    HRESULT (*QueryInterface)(IEnumConnectionPoints* self, REFIID iid, void** object);
    uint32_t (*AddRef)(IEnumConnectionPoints* self);
    uint32_t (*Release)(IEnumConnectionPoints* self);
    HRESULT (*Next)(IEnumConnectionPoints* self, uint32_t count, IConnectionPoint** items, uint32_t* fetched);
    HRESULT (*Skip)(IEnumConnectionPoints* self, uint32_t count);
    HRESULT (*Reset)(IEnumConnectionPoints* self);
    HRESULT (*Clone)(IEnumConnectionPoints* self, IEnumConnectionPoints** copy);
} IEnumConnectionPointsVtbl;
struct IEnumConnectionPoints {
    const IEnumConnectionPointsVtbl* lpVtbl;
};

/* Advise gives a cookie that is never 0; Unadvise takes it back. */
typedef struct IConnectionPointVtbl {
    HRESULT (*QueryInterface)(IConnectionPoint* self, REFIID iid, void** object);
    uint32_t (*AddRef)(IConnectionPoint* self);
    uint32_t (*Release)(IConnectionPoint* self);
    HRESULT (*GetConnectionInterface)(IConnectionPoint* self, IID* iid);
    HRESULT (*GetConnectionPointContainer)(IConnectionPoint* self, IConnectionPointContainer** container);
    HRESULT (*Advise)(IConnectionPoint* self, IUnknown* sink, uint32_t* cookie);
    HRESULT (*Unadvise)(IConnectionPoint* self, uint32_t cookie);
    HRESULT (*EnumConnections)(IConnectionPoint* self, IEnumConnections** connections);
} IConnectionPointVtbl;
struct IConnectionPoint {
    const IConnectionPointVtbl* lpVtbl;
};

typedef struct IConnectionPointContainerVtbl {
    HRESULT (*QueryInterface)(IConnectionPointContainer* self, REFIID iid, void** object);
    uint32_t (*AddRef)(IConnectionPointContainer* self);
    uint32_t (*Release)(IConnectionPointContainer* self);
    HRESULT (*EnumConnectionPoints)(IConnectionPointContainer* self, IEnumConnectionPoints** points);
    HRESULT (*FindConnectionPoint)(IConnectionPointContainer* self, REFIID iid, IConnectionPoint** point);
} IConnectionPointContainerVtbl;
struct IConnectionPointContainer {
    const IConnectionPointContainerVtbl* lpVtbl;
};

/* The window messages that MCTRCtlProc takes from a host, beside the private ones below. A control
 * without a window takes them with the window NULL. Keys: WM_KEYDOWN and WM_KEYUP carry a virtual
 * key code in wParam, WM_CHAR an 8-bit character; the mouse messages carry the point in lParam
 * (x in the low 16 bits, y in the high 16 bits) and the buttons held in wParam. */
enum {
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_MOVE = 0x0003,
    WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006,
    WM_SETFOCUS = 0x0007,
    WM_KILLFOCUS = 0x0008,
    WM_PAINT = 0x000F,
    WM_ERASEBKGND = 0x0014,
    WM_SETCURSOR = 0x0020,
    WM_GETDLGCODE = 0x0087,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_HSCROLL = 0x0114,
    WM_VSCROLL = 0x0115,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204
};

/* Virtual key codes of the keys the control acts on; letters and digits are their upper-case
 * characters. */
enum {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_ESCAPE = 0x1B,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E
};

/* The address of a variable that holds an interface pointer of the control. */
typedef const void* RyxCtrlRef;
typedef REFGUID RyxRefGuid;
typedef struct RyxWindow* RyxHwnd;
typedef struct RyxDeviceContext* RyxHdc;
typedef struct CRyx32Ctrl RyxControl;

#endif /* the C view */

typedef RyxOleChar* RyxBstr;
/* A colour, 0x00BBGGRR. */
typedef uint32_t RyxColor;
/* An OLE colour, the type of the colour properties (FontColor, BackColor) and of RYX_BACKCOLOR:
 * a RyxColor, or 0x80000000 plus a system colour index. In a VARIANT it travels as VT_I4. */
typedef uint32_t RyxOleColor;

/* An external object that a module made; the engine's paragraphs own it. */
struct ExtObject;

/* A parameter of an external object: kind, index and a text the receiver frees. */
typedef struct ParamTypeRecord {
    int32_t kind;
    int32_t index;
    RyxBstr text;
} ParamTypeRecord;

/* A place in the text: paragraph, character offset and an item hint. */
typedef struct RyxTextPos {
    int32_t par;
    int32_t offset;
    int32_t item;
} RyxTextPos;

/* The selection block of RYX_SAVECURSOR and RYX_RESTORECURSOR. */
typedef struct RyxSelectionBlock {
    RyxTextPos start;
    RyxTextPos end;
    RyxTextPos anchor;
    RyxTextPos cursor;
} RyxSelectionBlock;

/* ---- Codes ---- */

/* Dispatch numbers of the control's properties and methods. */
enum {
    DISPID_RYX_OleVerb = 1,
    DISPID_RYX_SelFType = 2,
    DISPID_RYX_F3ON = 3,
    DISPID_RYX_ShowHidden = 4,
    DISPID_RYX_MousePointer = 5,
    DISPID_RYX_BackPictureRefresh = 6,
    DISPID_RYX_BackPictureX = 7,
    DISPID_RYX_BackPictureY = 8,
    DISPID_RYX_BackStyle = 9,
    DISPID_RYX_Border = 10,
    DISPID_RYX_BottomIndent = 11,
    DISPID_RYX_CaretWidth = 12,
    DISPID_RYX_ChangeEventMask = 13,
    DISPID_RYX_CurChar = 14,
    DISPID_RYX_CurPar = 15,
    DISPID_RYX_DPAdd = 16,
    DISPID_RYX_DPBottomIndent = 17,
    DISPID_RYX_DPFirstLineIndent = 18,
    DISPID_RYX_DPLeftIndent = 19,
    DISPID_RYX_DPLineSpacing = 20,
    DISPID_RYX_DPRightIndent = 21,
    DISPID_RYX_DPtoParF = 22,
    DISPID_RYX_DPtoParP = 23,
    DISPID_RYX_DataType = 24,
    DISPID_RYX_DirectScreenOut = 25,
    DISPID_RYX_DocWidth = 26,
    DISPID_RYX_DropFileMode = 27,
    DISPID_RYX_ExtDataType = 28,
    DISPID_RYX_ExtObjParam = 29,
    DISPID_RYX_ExtObjPicture = 30,
    DISPID_RYX_ExtObjValue = 31,
    DISPID_RYX_F2ON = 32,
    DISPID_RYX_FText = 33,
    DISPID_RYX_FileLoad = 34,
    DISPID_RYX_FileName = 35,
    DISPID_RYX_FileSave = 36,
    DISPID_RYX_FirstLineIndent = 37,
    DISPID_RYX_FontBold = 38,
    DISPID_RYX_FontCharSet = 39,
    DISPID_RYX_FontColor = 40,
    DISPID_RYX_FontFamily = 41,
    DISPID_RYX_FontHidden = 42,
    DISPID_RYX_FontIndex = 43,
    DISPID_RYX_FontItalic = 44,
    DISPID_RYX_FontName = 45,
    DISPID_RYX_FontShadow = 46,
    DISPID_RYX_FontSize = 47,
    DISPID_RYX_FontStrike = 48,
    DISPID_RYX_FontSubSup = 49,
    DISPID_RYX_FontTableSize = 50,
    DISPID_RYX_FontUnder = 51,
    DISPID_RYX_FontWidth = 52,
    DISPID_RYX_FormatPaste = 53,
    DISPID_RYX_HTag = 54,
    DISPID_RYX_HTagL = 55,
    DISPID_RYX_InternalBound = 56,
    DISPID_RYX_LeftIndent = 57,
    DISPID_RYX_LineNumber = 58,
    DISPID_RYX_LineSpacing = 59,
    DISPID_RYX_MouseHPointer = 60,
    DISPID_RYX_NTag = 61,
    DISPID_RYX_NTagL = 62,
    DISPID_RYX_OleCode = 63,
    DISPID_RYX_OleObject = 64,
    DISPID_RYX_Overtype = 65,
    DISPID_RYX_PTag = 66,
    DISPID_RYX_PageHeight = 67,
    DISPID_RYX_PageLineNumber = 68,
    DISPID_RYX_PageNumber = 69,
    DISPID_RYX_ParToDP = 70,
    DISPID_RYX_ParToDPF = 71,
    DISPID_RYX_ParToDPP = 72,
    DISPID_RYX_BackPicture = 73,
    DISPID_RYX_PrinterDC = 74,
    DISPID_RYX_RightIndent = 75,
    DISPID_RYX_ScrollBarH = 76,
    DISPID_RYX_ScrollBarV = 77,
    DISPID_RYX_ScrollHorz = 78,
    DISPID_RYX_ScrollVert = 79,
    DISPID_RYX_SelFText = 80,
    DISPID_RYX_SelLength = 81,
    DISPID_RYX_SelStart = 82,
    DISPID_RYX_SelText = 83,
    DISPID_RYX_SelToChar = 84,
    DISPID_RYX_SelToPar = 85,
    DISPID_RYX_Select = 86,
    DISPID_RYX_TabAdd = 87,
    DISPID_RYX_TabCount = 88,
    DISPID_RYX_TabDel = 89,
    DISPID_RYX_TabEnabled = 90,
    DISPID_RYX_TabStep = 91,
    DISPID_RYX_TextFormatted = 92,
    DISPID_RYX_TopIndent = 93,
    DISPID_RYX_UnDoAction = 94,
    DISPID_RYX_WriteProtect = 95,
    DISPID_RYX_dpAlignment = 96,
    DISPID_RYX_dpBorder = 97,
    DISPID_RYX_dpTabAdd = 98,
    DISPID_RYX_dpTabCount = 99,
    DISPID_RYX_dpTabDel = 100,
    DISPID_RYX_dpTabStep = 101,
    DISPID_RYX_dpText = 102,
    DISPID_RYX_dpTopIndent = 103,
    DISPID_RYX_Alignment = 104,
    DISPID_RYX_Palette = 105,
    DISPID_RYX_ObjectRefreshMethod = 106,
    DISPID_RYX_DataChanged = 107,
    DISPID_RYX_LimitFontColors = 108,
    DISPID_RYX_TagReadSelect = 109,
    DISPID_RYX_ClipboardAction = 110,
    DISPID_RYX_BufferedKbd = 111,
    DISPID_RYX_TableStatus = 115,
    DISPID_RYX_About = 117,
    DISPID_RYX_ClearAll = 118,
    DISPID_RYX_DocHeight = 119,
    DISPID_RYX_IsHidden = 120,
    DISPID_RYX_NewHTag = 121,
    DISPID_RYX_NewNTag = 122,
    DISPID_RYX_TextLength = 123,
    DISPID_RYX_delPar = 124,
    DISPID_RYX_numParagraphs = 125,
    DISPID_RYX_RyxStruct = 126,
    DISPID_RYX_FooterFText = 127,
    DISPID_RYX_HeaderFText = 128,
    DISPID_RYX_TabAlignment = 129,
    DISPID_RYX_TabLocations = 130,
    DISPID_RYX_dpTabAlignment = 131,
    DISPID_RYX_dpTabLocations = 132,
    /* stock members */
    DISPID_RYX_BackColor = -501,
    DISPID_RYX_BorderStyle = -504,
    DISPID_RYX_Enabled = -514,
    DISPID_RYX_Text = -517,
    DISPID_RYX_hWnd = -515,
    DISPID_RYX_AboutBox = -552
};

/* Dispatch numbers of the control's events, as its host's event sink receives them. The stock
 * events (from DISPID_CLICK on) come with the framework's arguments: KeyDown and KeyUp (key code by
 * reference, shift state), KeyPress (character by reference), the mouse events (button, shift, x,
 * y). */
enum {
    DISPID_RYXCHANGE = 1,
    DISPID_RYXERROR = 2,
    DISPID_RYXGET = 3,
    DISPID_RYXPUT = 4,
    DISPID_RYXVSCROLLCLICK = 5,
    DISPID_DROPFILE = 6,
    DISPID_DROPFILESTART = 7,
    DISPID_EXTERNOLEACTION = 8,
    DISPID_PRINTENDPAGE = 9,
    DISPID_PRINTSTARTPAGE = 10,
    DISPID_PRINTTHISPAGE = 11,
    DISPID_RYXHSCROLLCLICK = 12,
    DISPID_TAGPROTECTIONFAULT = 13,
    DISPID_CLICK = -600,
    DISPID_DBLCLICK = -601,
    DISPID_KEYDOWN = -602,
    DISPID_KEYPRESS = -603,
    DISPID_KEYUP = -604,
    DISPID_MOUSEDOWN = -605,
    DISPID_MOUSEMOVE = -606,
    DISPID_MOUSEUP = -607
};

/* The control window's private messages, which MCTRCtlProc takes beside the window messages. */
enum {
    MSG_IDLE_TICK = 0x052C,
    MSG_MODAL_LOOP = 0x052D,
    MSG_DRAG_LOOP = 0x052E,
    MSG_OBJECT_RELEASE = 0x054D,
    MSG_INSERT_OBJECT = 0x0551,
    MSG_POST_CREATE = 0x1000,
    MSG_GET_PROP = 0x1003,
    MSG_SET_PROP = 0x1005,
    MSG_TAB_QUERY = 0x1027
};

/* A value that differs over the selection. */
#define RYX_VALUE_MIXED (-4096)

/* ---- The OLE string functions ---- */

/* Each new string is the caller's, freed with SysFreeString; a null text gives no string. */
RYX32_API RyxBstr SysAllocString(const RyxOleChar* text);
RYX32_API RyxBstr SysAllocStringLen(const RyxOleChar* text, unsigned int length);
/* Bytes carried as they are; the control hands its texts to hosts this way. */
RYX32_API RyxBstr SysAllocStringByteLen(const char* bytes, unsigned int length);
RYX32_API void SysFreeString(RyxBstr text);
RYX32_API unsigned int SysStringLen(RyxBstr text);
RYX32_API unsigned int SysStringByteLen(RyxBstr text);

/* ---- The in-process server ---- */

RYX32_API int32_t DllGetClassObject(RyxRefGuid clsid, RyxRefGuid iid, void** object);
RYX32_API int32_t DllCanUnloadNow(void);
RYX32_API int32_t DllRegisterServer(void);
RYX32_API int32_t DllUnregisterServer(void);

/* ---- The engine entry ---- */

/* Runs one message of the control: a window message above or a private one, with the control's
 * window (NULL for a control without one). An error is answered as its SCODE, 0x800A0000 plus the
 * engine's error code. */
RYX32_API int32_t MCTRCtlProc(RyxControl* control, RyxHwnd window, unsigned int message, uintptr_t wParam,
                              intptr_t lParam);
/* The control object that MCTRCtlProc takes, from the address of a variable holding one of the
 * control's interfaces; NULL when the variable holds no interface of a live control in run mode.
 * The object is valid while the host holds its reference to the control. */
RYX32_API RyxControl* CtrlFromDispatch(RyxCtrlRef ref);

/* ---- Control functions: ref is the address of a variable holding the control's interface ----
 * A ref whose variable holds no interface of a live control in run mode (a control already
 * released, a control in design mode, or any other pointer) makes the function do nothing and
 * answer its failure value; the pointer is not called through. */

RYX32_API void RYX_BACKCOLOR(RyxCtrlRef ref, RyxOleColor color);
RYX32_API int16_t ENABLEDRAGDROP(RyxCtrlRef ref, int16_t mode);
RYX32_API int32_t ParCharToOffset(RyxCtrlRef ref, int32_t paragraph, int16_t character);
RYX32_API RyxBstr RYX_GETLoadedRTFFT(RyxCtrlRef ref);
RYX32_API int16_t RYX_SETFontAdjustMethod(RyxCtrlRef ref, int16_t method);
RYX32_API int16_t RYX_SETWRITEPROTECT(RyxCtrlRef ref, int16_t level);
RYX32_API RyxBstr GET_FONTNAME(int16_t n);
RYX32_API int16_t GET_FONTSIZE(int16_t n, const char* face);
RYX32_API void RYX_USERCHANGE(RyxCtrlRef ref, int32_t a, int32_t b);
RYX32_API void RYX_TOUPPER(RyxCtrlRef ref);
RYX32_API void RYX_TOLOWER(RyxCtrlRef ref);
RYX32_API int32_t MAKE_BORDER(int32_t sides, int32_t style, int32_t shadow);
RYX32_API void GET_BORDER(int32_t word, int16_t* sides, int16_t* style, int16_t* shadow);
RYX32_API int16_t MAKE_SHADOW(int16_t a, int16_t b, int16_t c, int16_t d);
RYX32_API void GET_SHADOW(int32_t word, int16_t* a, int16_t* b, int16_t* c, int16_t* d);
RYX32_API int16_t MAKE_UNDERLINE(int32_t style, int16_t flag, int32_t low);
RYX32_API void GET_UNDERLINE(int32_t word, int16_t* style, int16_t* flag, int16_t* low);
RYX32_API int16_t COLOR_INDEX(RyxColor color);
RYX32_API int32_t FIND_HTAG(RyxCtrlRef ref, int32_t value, int32_t count);
RYX32_API int32_t FIND_NTAG(RyxCtrlRef ref, int32_t value, int32_t count);
RYX32_API int32_t FIND_PTAG(RyxCtrlRef ref, int32_t value, int32_t count);
RYX32_API void SET_FONT(RyxCtrlRef ref, RyxBstr* face, int16_t* charSet, int16_t* family);
RYX32_API int16_t RYX_CURTOXY(RyxCtrlRef ref, int32_t paragraph, int16_t character, int32_t* x, int32_t* y);
RYX32_API int16_t RYX_XYTOCUR(RyxCtrlRef ref, int32_t x, int32_t y, int32_t* paragraph, int16_t* character);
RYX32_API int16_t FontTablePut(RyxCtrlRef ref, int16_t index, int16_t family, int16_t charSet,
                               const char* face, int16_t size, int16_t width, int16_t bold, int16_t italic,
                               int16_t underline, int16_t strike, int16_t shadow, int16_t raise);
RYX32_API int16_t FontTableGet(RyxCtrlRef ref, int16_t index, int16_t* family, int16_t* charSet,
                               RyxBstr* face, int16_t* size, int16_t* width, int16_t* bold, int16_t* italic,
                               int16_t* underline, int16_t* strike, int16_t* shadow, int16_t* raise);
RYX32_API int16_t RYX_SAVECURSOR(RyxCtrlRef ref, RyxSelectionBlock* block);
RYX32_API int16_t RYX_RESTORECURSOR(RyxCtrlRef ref, const RyxSelectionBlock* block);
RYX32_API void SET_FontColor(RyxCtrlRef ref, int16_t index, RyxColor color);
RYX32_API RyxColor GET_FontColor(RyxCtrlRef ref, int16_t index);
RYX32_API int16_t RYX_COLOR_CONTROL(RyxCtrlRef ref, int16_t value);
RYX32_API void GET_PARDET(RyxCtrlRef ref, int32_t paragraph, int32_t* top, int32_t* height,
                          int32_t* firstIndent, int32_t* topIndent, int32_t* bottomIndent,
                          int32_t* lineSpacing);
RYX32_API void GET_LINETOPHEIGHT(RyxCtrlRef ref, int32_t paragraph, int32_t line, int32_t* top,
                                 int32_t* height);
RYX32_API int32_t RYX_UNDO_GROUP(RyxCtrlRef ref, int32_t open);

/* Phrase search: the offset of the match, or RYX_VALUE_MIXED when there is none. */
RYX32_API int32_t find_phrase(RyxCtrlRef ref, const char* phrase, int32_t direction, int32_t matchCase);
RYX32_API int32_t find_phraseEX(RyxCtrlRef ref, const char* phrase, int32_t direction, int32_t matchCase,
                                const char* face, int32_t height, int32_t width, int32_t bold, int32_t italic,
                                int32_t underline, int32_t strike, int32_t shadow, int32_t raise,
                                int32_t color, int32_t hidden, int32_t hTag, int32_t* matchStart,
                                int32_t* matchLength);

/* ---- Tables: 0 or a result code; -1 when the control cannot be resolved ---- */

RYX32_API int16_t RYX_TABLESTATUS(RyxCtrlRef ref, int16_t status);
RYX32_API int16_t RYX_TABLEPARAGRAPHS(RyxCtrlRef ref, int16_t* row, int16_t* cell, int16_t* par);
RYX32_API int16_t RYX_TABLEROWS(RyxCtrlRef ref);
RYX32_API int16_t RYX_INSERTTABLE(RyxCtrlRef ref, int16_t rows, int16_t cells);
RYX32_API int16_t RYX_CONVERTTOTABLE(RyxCtrlRef ref);
RYX32_API int16_t RYX_TABLEBORDER(RyxCtrlRef ref, int16_t flags);
RYX32_API int16_t RYX_DELETETABLEROW(RyxCtrlRef ref);
RYX32_API int16_t RYX_DELETETABLECELL(RyxCtrlRef ref);
RYX32_API int16_t RYX_DELETETABLECOL(RyxCtrlRef ref, int16_t rows);
RYX32_API int16_t RYX_MERGETABLECELL(RyxCtrlRef ref, int16_t rows);
RYX32_API int16_t RYX_SPLITTABLECELL(RyxCtrlRef ref, int16_t pieces);
RYX32_API int16_t RYX_INSERTTABLEROW(RyxCtrlRef ref);
RYX32_API int16_t RYX_CHANGETABLEBOUND(RyxCtrlRef ref, int16_t cell, int16_t rows, int32_t delta);
RYX32_API int16_t RYX_GETSELCELLSBOUNDS(RyxCtrlRef ref, int16_t* firstCell, int16_t* endCell, int32_t* left,
                                        int32_t* right);
RYX32_API int16_t RYX_GETCURCELLINFO(RyxCtrlRef ref, int16_t* row, int16_t* cell, int32_t* paragraphs,
                                     int32_t* x, int32_t* width);
RYX32_API int16_t RYX_GETCURROWINFO(RyxCtrlRef ref, int16_t* row, int16_t* cells, int32_t* left,
                                    int32_t* width);
RYX32_API int16_t RYX_GETCURTABLEINFO(RyxCtrlRef ref, int16_t* number, int16_t* rows, int32_t* left,
                                      int32_t* width);
RYX32_API int16_t RYX_SETCURTABLE(RyxCtrlRef ref, int16_t number, int16_t toEnd, int16_t extend);
RYX32_API int16_t RYX_SETCURTABLEROW(RyxCtrlRef ref, int16_t row, int16_t mode, int16_t extend);
RYX32_API int16_t RYX_SETCURTABLEROWCELL(RyxCtrlRef ref, int16_t cell, int16_t toEnd, int16_t extend);
RYX32_API int16_t RYX_SETCURROWH(RyxCtrlRef ref, int16_t rows, int32_t height);
RYX32_API int16_t RYX_GETCURROWH(RyxCtrlRef ref, int32_t* height);

/* ---- Printing: lengths in twips ---- */

RYX32_API int16_t RYX_PRINT_START(RyxHwnd owner, RyxHdc dc, int32_t unused1, int32_t unused2);
RYX32_API void RYX_PRINT_FINISH(void);
RYX32_API void RYX_PRINT_TITLE(const char* text);
RYX32_API int16_t RYX_GETPAGE_EXTPARAM(RyxHdc dc, int32_t* physicalWidth, int32_t* physicalHeight,
                                       int32_t* printableWidth, int32_t* printableHeight, int32_t* offsetX,
                                       int32_t* offsetY);
RYX32_API int16_t RYX_PRINT(RyxCtrlRef ref, int32_t* y, int32_t top, int32_t height, int32_t left,
                            int32_t width, int32_t first, int32_t last, int16_t flags);
RYX32_API int16_t RYX_PRINT_REGION(RyxCtrlRef ref, int32_t* y, int32_t height, int32_t left, int32_t width,
                                   int32_t first, int32_t last, int16_t flags);
RYX32_API int16_t PRINT_RYXTEXT(RyxCtrlRef ref, int32_t topMargin, int32_t bottomMargin, int32_t left,
                                int32_t width, int16_t first, int16_t last, int16_t flags);
RYX32_API int16_t PRINT_RYXTEXTPAGES(RyxCtrlRef ref, int32_t topMargin, int32_t bottomMargin, int32_t left,
                                     int32_t width, const char* mask, int16_t flags);

/* ---- Extension modules and external objects ---- */

RYX32_API int16_t RYX_REGNEWEXTERN(int16_t quiet, const char* path);
RYX32_API void RYX_UNREGOLE(void);
RYX32_API int16_t RYX_RYXOLELOADED(void);
RYX32_API RyxBstr GET_OLESERV(int16_t n);
RYX32_API void* RYX_GETHWNDCONTROL(RyxHwnd window);
RYX32_API int32_t RYX_EXTERNOLEACTION(void* control, int16_t action, const char* server, int32_t* ctl,
                                      int32_t* number, int16_t intParam, int32_t* longParam, const char* text,
                                      RyxBstr* textOut);
RYX32_API void COPY_RYX_PARAMTYPE(const ParamTypeRecord* source, ParamTypeRecord* destination);
RYX32_API int16_t RYX_GETOBJ_NAMES(RyxCtrlRef ref, const char* typeName, RyxBstr* names);
RYX32_API int16_t RYX_GETOBJ_PARAM(RyxCtrlRef ref, const char* typeName, const char* paramName,
                                   RyxBstr* value);
RYX32_API int16_t RYX_SETOBJ_PARAM(RyxCtrlRef ref, const char* typeName, const char* paramName,
                                   const char* value);
RYX32_API int16_t RYX_GETOBJ_PARAMTYPE(RyxCtrlRef ref, const char* typeName, const char* paramName,
                                       ParamTypeRecord* record);
RYX32_API int16_t GETOBJ_LOCATION(RyxControl* control, struct ExtObject* object, int32_t* paragraph,
                                  int32_t* offset);
RYX32_API struct ExtObject* RYX_GETEXTOBJPTR(RyxCtrlRef ref);

#endif /* RYX32_H */
