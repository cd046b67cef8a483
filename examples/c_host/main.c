/* A host written in C for the rich-text control: it makes a control without a window, writes text,
 * formats a word, inserts a table, saves the document as RTF, loads it into a second control and
 * reads it back; it connects an event sink of its own and types into a control through the engine
 * entry; and it hands the C functions references that name no live control. It uses nothing but
 * ryx32.h and libRyx32.so. The exit status is 0 when every step did what it should; each failure is
 * reported on stderr. */
#define _POSIX_C_SOURCE 200809L

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "ryx32.h"

static int failures = 0;

static void Check(int ok, const char* what) {
    if (!ok) {
        fprintf(stderr, "c_host: %s\n", what);
        ++failures;
    }
}

/* Texts go to the control as wide OLE strings. */
static BSTR WideFromAscii(const char* text) {
    size_t length = strlen(text);
    OLECHAR* wide = malloc((length + 1) * sizeof(OLECHAR));
    BSTR result;
    size_t i;
    if (wide == NULL) return NULL;
    for (i = 0; i < length; ++i) wide[i] = (OLECHAR)(unsigned char)text[i];
    wide[length] = 0;
    result = SysAllocString(wide);
    free(wide);
    return result;
}

static HRESULT Put(IDispatch* control, DISPID id, VARIANT value) {
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params;
    params.rgvarg = &value;
    params.rgdispidNamedArgs = &named;
    params.cArgs = 1;
    params.cNamedArgs = 1;
    return control->lpVtbl->Invoke(control, id, &IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, NULL, NULL,
                                   NULL);
}

static HRESULT PutLong(IDispatch* control, DISPID id, int32_t number) {
    VARIANT value;
    memset(&value, 0, sizeof value);
    value.vt = VT_I4;
    value.u.lVal = number;
    return Put(control, id, value);
}

static HRESULT PutText(IDispatch* control, DISPID id, const char* text) {
    VARIANT value;
    HRESULT hr;
    memset(&value, 0, sizeof value);
    value.vt = VT_BSTR;
    value.u.bstrVal = WideFromAscii(text);
    hr = Put(control, id, value);
    SysFreeString(value.u.bstrVal);
    return hr;
}

static VARIANT Call(IDispatch* control, DISPID id, uint16_t flags) {
    DISPPARAMS none = {NULL, NULL, 0, 0};
    VARIANT result;
    memset(&result, 0, sizeof result);
    if (control->lpVtbl->Invoke(control, id, &IID_NULL, 0, flags, &none, &result, NULL, NULL) < 0)
        result.vt = VT_ERROR;
    return result;
}

/* Properties and the methods that answer a number alike, as hosts call them. */
static int32_t GetLong(IDispatch* control, DISPID id) {
    VARIANT value = Call(control, id, DISPATCH_METHOD | DISPATCH_PROPERTYGET);
    if (value.vt == VT_I2 || value.vt == VT_BOOL) return value.u.iVal;
    return value.vt == VT_I4 ? value.u.lVal : -99999;
}

/* Text comes back as the control's 8-bit bytes in an OLE string, which the host frees. */
static int TextIs(IDispatch* control, DISPID id, const char* expected) {
    VARIANT value = Call(control, id, DISPATCH_PROPERTYGET);
    int same;
    if (value.vt != VT_BSTR) return 0;
    same = SysStringByteLen(value.u.bstrVal) == strlen(expected) &&
           memcmp(value.u.bstrVal, expected, strlen(expected)) == 0;
    SysFreeString(value.u.bstrVal);
    return same;
}

/* A new control without a window, with its defaults; NULL when the library refuses. */
static IDispatch* NewControl(IClassFactory* factory) {
    IDispatch* control = NULL;
    IPersistPropertyBag* persist = NULL;
    if (factory->lpVtbl->CreateInstance(factory, NULL, &IID_IDispatch, (void**)&control) < 0) return NULL;
    if (control->lpVtbl->QueryInterface(control, &IID_IPersistPropertyBag, (void**)&persist) < 0) {
        control->lpVtbl->Release(control);
        return NULL;
    }
    persist->lpVtbl->InitNew(persist);
    persist->lpVtbl->Release(persist);
    return control;
}

static void CheckStrings(void) {
    static const OLECHAR wide[] = {'R', 'y', 'x', 0};
    BSTR text = SysAllocString(wide);
    BSTR bytes = SysAllocStringByteLen("abc", 3);
    BSTR sized = SysAllocStringLen(NULL, 4);
    Check(SysStringLen(text) == 3 && SysStringByteLen(text) == 6 && text[1] == 'y', "SysAllocString");
    Check(SysStringByteLen(bytes) == 3 && memcmp(bytes, "abc", 3) == 0, "SysAllocStringByteLen");
    Check(SysStringLen(sized) == 4 && sized[0] == 0 && sized[4] == 0, "SysAllocStringLen");
    Check(SysAllocString(NULL) == NULL && SysStringLen(NULL) == 0, "null strings");
    SysFreeString(text);
    SysFreeString(bytes);
    SysFreeString(sized);
    SysFreeString(NULL);
}

/* The control's names answer the numbers the header gives them. */
static void CheckNames(IDispatch* control) {
    static const struct {
        const char* name;
        DISPID id;
    } names[] = {{"SelText", DISPID_RYX_SelText},   {"FontBold", DISPID_RYX_FontBold},
                 {"FileSave", DISPID_RYX_FileSave}, {"RyxStruct", DISPID_RYX_RyxStruct},
                 {"Text", DISPID_RYX_Text},         {"TabLocations", DISPID_RYX_TabLocations}};
    size_t i;
    for (i = 0; i < sizeof names / sizeof names[0]; ++i) {
        BSTR name = WideFromAscii(names[i].name);
        DISPID id = 0;
        HRESULT hr = control->lpVtbl->GetIDsOfNames(control, &IID_NULL, &name, 1, 0, &id);
        Check(hr == 0 && id == names[i].id, names[i].name);
        SysFreeString(name);
    }
}

/* Writes the document, formats its first word and adds a table of 2 rows and 3 cells. */
static void Write(IDispatch* control) {
    int16_t row = 0, cell = 0, par = 0;
    Check(PutText(control, DISPID_RYX_SelText, "Kelvor plan\r\nSecond line") == 0, "put SelText");
    Check(GetLong(control, DISPID_RYX_numParagraphs) == 2, "two paragraphs");
    Check(PutLong(control, DISPID_RYX_SelStart, 0) == 0 && PutLong(control, DISPID_RYX_SelLength, 6) == 0,
          "select the first word");
    Check(PutLong(control, DISPID_RYX_FontBold, 1) == 0, "put FontBold");
    Check(GetLong(control, DISPID_RYX_FontBold) == -1, "the word is bold");
    Check(MAKE_BORDER(5, 2, 1) == 0xA05, "MAKE_BORDER");

    /* Positions count a paragraph break as two, as TextLength does. A selection start may not pass the
     * selection's end, so the selection is emptied first. */
    Check(ParCharToOffset(&control, 1, 11) == GetLong(control, DISPID_RYX_TextLength), "ParCharToOffset");
    Check(PutLong(control, DISPID_RYX_SelLength, 0) == 0, "empty the selection");
    Check(PutLong(control, DISPID_RYX_SelStart, ParCharToOffset(&control, 1, 11)) == 0, "go to the end");
    Check(RYX_INSERTTABLE(&control, 2, 3) == 0, "RYX_INSERTTABLE");
    Check(RYX_SETCURTABLE(&control, 0, 0, 0) == 0, "RYX_SETCURTABLE");
    Check(RYX_TABLEPARAGRAPHS(&control, &row, &cell, &par) == 1 && row == 0 && cell == 0,
          "in the first cell");
    Check(PutText(control, DISPID_RYX_SelText, "cell") == 0, "text in the cell");
    Check(RYX_TABLEROWS(&control) == 2, "RYX_TABLEROWS");
}

static void Save(IDispatch* control, const char* path) {
    Check(PutText(control, DISPID_RYX_FileName, path) == 0, "put FileName");
    Check(PutLong(control, DISPID_RYX_DataType, 2) == 0, "put DataType");
    Check(PutLong(control, DISPID_RYX_SelStart, 0) == 0, "select from the start");
    Check(PutLong(control, DISPID_RYX_SelLength, GetLong(control, DISPID_RYX_TextLength)) == 0, "select all");
    Check(PutLong(control, DISPID_RYX_FileSave, 1) == 0, "put FileSave");
    Check(access(path, R_OK) == 0, "the file was written");
}

static void LoadAndRead(IDispatch* control, const char* path) {
    int16_t number = -1, rows = -1;
    int32_t left = 0, width = 0;
    Check(PutText(control, DISPID_RYX_FileName, path) == 0, "put FileName to load");
    Check(PutLong(control, DISPID_RYX_DataType, 2) == 0, "put DataType to load");
    Check(PutLong(control, DISPID_RYX_FileLoad, 1) == 0, "put FileLoad");
    Check(PutLong(control, DISPID_RYX_SelStart, 0) == 0 && PutLong(control, DISPID_RYX_SelLength, 11) == 0,
          "select the first line");
    Check(TextIs(control, DISPID_RYX_SelText, "Kelvor plan"), "the first line came back");

    Check(PutLong(control, DISPID_RYX_SelLength, 3) == 0, "select the bold word's start");
    Check(GetLong(control, DISPID_RYX_FontBold) == -1, "the bold word came back bold");
    Check(RYX_SETCURTABLE(&control, 0, 0, 0) == 0, "the table came back");
    Check(RYX_GETCURTABLEINFO(&control, &number, &rows, &left, &width) == 0 && number == 0 && rows == 2,
          "the table has its two rows");
    Check(PutLong(control, DISPID_RYX_SelLength, 4) == 0, "select the cell's text");
    Check(TextIs(control, DISPID_RYX_SelText, "cell"), "the cell's text came back");
}

static int SameIid(REFIID a, REFIID b) {
    return memcmp(a, b, sizeof(IID)) == 0;
}

/* An event sink: a structure whose first member is its table of functions. It counts the key events
 * and turns every typed 'a' into 'b' through KeyPress's argument by reference. */
typedef struct KeySink {
    const IDispatchVtbl* lpVtbl;
    uint32_t refs;
    int keyDowns;
    int16_t lastKeyDown;
    int keyPresses;
    int16_t lastKeyPress;
} KeySink;

static HRESULT SinkQueryInterface(IDispatch* self, REFIID iid, void** object) {
    if (SameIid(iid, &IID_IUnknown) || SameIid(iid, &IID_IDispatch) || SameIid(iid, &IID_DRyx32Events)) {
        *object = self;
        self->lpVtbl->AddRef(self);
        return S_OK;
    }
    *object = NULL;
    return E_NOINTERFACE;
}

static uint32_t SinkAddRef(IDispatch* self) {
    return ++((KeySink*)self)->refs;
}

/* The sink lives on main's stack: the last release frees nothing. */
static uint32_t SinkRelease(IDispatch* self) {
    return --((KeySink*)self)->refs;
}

static HRESULT SinkGetTypeInfoCount(IDispatch* self, unsigned int* count) {
    (void)self;
    *count = 0;
    return S_OK;
}

static HRESULT SinkGetTypeInfo(IDispatch* self, unsigned int index, LCID lcid, void** typeInfo) {
    (void)self;
    (void)index;
    (void)lcid;
    *typeInfo = NULL;
    return E_NOTIMPL;
}

static HRESULT SinkGetIDsOfNames(IDispatch* self, REFIID iid, LPOLESTR* names, unsigned int count, LCID lcid,
                                 DISPID* ids) {
    (void)self;
    (void)iid;
    (void)names;
    (void)count;
    (void)lcid;
    (void)ids;
    return E_NOTIMPL;
}

/* The arguments arrive last to first: KeyDown's key code, its first, is the last one. */
static HRESULT SinkInvoke(IDispatch* self, DISPID id, REFIID iid, LCID lcid, uint16_t flags,
                          DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo, unsigned int* argErr) {
    KeySink* sink = (KeySink*)self;
    VARIANT* key;
    (void)iid;
    (void)lcid;
    (void)flags;
    (void)result;
    (void)excepInfo;
    (void)argErr;
    if (id != DISPID_KEYDOWN && id != DISPID_KEYPRESS) return S_OK;
    key = &params->rgvarg[params->cArgs - 1];
    if (key->vt != (VT_I2 | VT_BYREF)) return S_OK;
    if (id == DISPID_KEYDOWN) {
        ++sink->keyDowns;
        sink->lastKeyDown = *key->u.piVal;
    } else {
        ++sink->keyPresses;
        sink->lastKeyPress = *key->u.piVal;
        if (*key->u.piVal == 'a') *key->u.piVal = 'b';
    }
    return S_OK;
}

static const IDispatchVtbl kSinkTable = {
    SinkQueryInterface, SinkAddRef,        SinkRelease, SinkGetTypeInfoCount,
    SinkGetTypeInfo,    SinkGetIDsOfNames, SinkInvoke};

/* The control's event point, found through its container in COM's slot order; NULL when missing. */
static IConnectionPoint* EventPoint(IDispatch* control) {
    IConnectionPointContainer* container = NULL;
    IEnumConnectionPoints* points = NULL;
    IConnectionPoint* point = NULL;
    IConnectionPoint* listed[3] = {NULL, NULL, NULL};
    uint32_t fetched = 0;
    uint32_t i;
    IID iid;
    if (control->lpVtbl->QueryInterface(control, &IID_IConnectionPointContainer, (void**)&container) < 0)
        return NULL;
    Check(container->lpVtbl->EnumConnectionPoints(container, &points) == S_OK, "EnumConnectionPoints");
    if (points != NULL) {
        Check(points->lpVtbl->Next(points, 3, listed, &fetched) == S_FALSE && fetched == 2,
              "the control has its event point and its property notification point");
        for (i = 0; i < fetched; ++i) listed[i]->lpVtbl->Release(listed[i]);
        points->lpVtbl->Release(points);
    }
    Check(
        container->lpVtbl->FindConnectionPoint(container, &IID_DRyx32Events, &point) == S_OK && point != NULL,
        "FindConnectionPoint");
    container->lpVtbl->Release(container);
    if (point == NULL) return NULL;
    Check(point->lpVtbl->GetConnectionInterface(point, &iid) == S_OK && SameIid(&iid, &IID_DRyx32Events),
          "GetConnectionInterface");
    return point;
}

/* Keys sent to a control without a window reach a sink written in C, which may change them. */
static void CheckKeyEvents(IClassFactory* factory) {
    KeySink sink = {&kSinkTable, 1, 0, 0, 0, 0};
    IDispatch* control = NewControl(factory);
    IConnectionPoint* point;
    IEnumConnections* connections = NULL;
    CONNECTDATA connection = {NULL, 0};
    RyxControl* engine;
    uint32_t cookie = 0;
    if (control == NULL) {
        Check(0, "a control for the key events");
        return;
    }
    point = EventPoint(control);
    engine = CtrlFromDispatch(&control);
    Check(engine != NULL, "CtrlFromDispatch");
    if (point != NULL && engine != NULL) {
        Check(point->lpVtbl->Advise(point, (IUnknown*)&sink, &cookie) == S_OK && cookie != 0, "Advise");
        Check(point->lpVtbl->EnumConnections(point, &connections) == S_OK, "EnumConnections");
        if (connections != NULL) {
            Check(connections->lpVtbl->Next(connections, 1, &connection, NULL) == S_OK &&
                      connection.pUnk == (IUnknown*)&sink && connection.dwCookie == cookie,
                  "the sink is listed with its cookie");
            if (connection.pUnk != NULL) connection.pUnk->lpVtbl->Release(connection.pUnk);
            connections->lpVtbl->Release(connections);
        }
        /* The fresh control takes the keys as they come, as one with a window does. */
        MCTRCtlProc(engine, NULL, WM_KEYDOWN, 'A', 0);
        MCTRCtlProc(engine, NULL, WM_CHAR, 'a', 0);
        MCTRCtlProc(engine, NULL, WM_CHAR, 'c', 0);
        Check(sink.keyDowns == 1 && sink.lastKeyDown == 'A', "KeyDown reached the sink");
        Check(sink.keyPresses == 2 && sink.lastKeyPress == 'c', "KeyPress reached the sink");
        Check(TextIs(control, DISPID_RYX_Text, "bc"), "the keys were typed, with the sink's change of one");
        Check(point->lpVtbl->Unadvise(point, cookie) == S_OK, "Unadvise");
        Check(point->lpVtbl->Unadvise(point, cookie) == CONNECT_E_NOCONNECTION, "a second Unadvise");
    }
    if (point != NULL) point->lpVtbl->Release(point);
    control->lpVtbl->Release(control);
    Check(sink.refs == 1, "the control let the sink go");
}

/* A reference to a control already released, to a made-up address or to memory that is no object:
 * each C function does nothing and answers its failure value. */
static void CheckBadReferences(IClassFactory* factory) {
    unsigned char filled[64];
    IDispatch* released = NewControl(factory);
    IDispatch* madeUp = (IDispatch*)(uintptr_t)0x1234;
    IDispatch* noObject = (IDispatch*)(void*)filled;
    IDispatch** refs[3];
    size_t i;
    memset(filled, 0xA5, sizeof filled);
    if (released == NULL) {
        Check(0, "a control to release");
        return;
    }
    Check(RYX_TABLEROWS(&released) == 0, "a live control without a table has no rows");
    released->lpVtbl->Release(released);
    refs[0] = &released;
    refs[1] = &madeUp;
    refs[2] = &noObject;
    for (i = 0; i < 3; ++i) {
        Check(RYX_TABLEROWS(refs[i]) == -1, "RYX_TABLEROWS refuses a bad reference");
        Check(RYX_INSERTTABLE(refs[i], 2, 2) == -1, "RYX_INSERTTABLE refuses a bad reference");
        Check(FIND_HTAG(refs[i], 1, 0) == 0, "FIND_HTAG refuses a bad reference");
        Check(CtrlFromDispatch(refs[i]) == NULL, "CtrlFromDispatch refuses a bad reference");
    }
}

int main(void) {
    IClassFactory* factory = NULL;
    IUnknown* unknown = NULL;
    IDispatch* writer;
    IDispatch* reader;
    char folder[] = "/tmp/ryx32-c-host-XXXXXX";
    char path[64];

    CheckStrings();
    if (mkdtemp(folder) == NULL) return 2;
    snprintf(path, sizeof path, "%s/plan.rtf", folder);

    if (DllGetClassObject(&CLSID_Ryx32, &IID_IClassFactory, (void**)&factory) < 0 || factory == NULL) {
        fprintf(stderr, "c_host: no class factory\n");
        return 1;
    }
    /* The table's slots in the order C counts them: QueryInterface, AddRef, Release, then its own. */
    Check(factory->lpVtbl->QueryInterface(factory, &IID_IUnknown, (void**)&unknown) == 0 && unknown != NULL,
          "QueryInterface through the table");
    if (unknown != NULL) unknown->lpVtbl->Release(unknown);
    Check(factory->lpVtbl->LockServer(factory, 1) == 0 && DllCanUnloadNow() != 0, "a lock keeps the server");
    Check(factory->lpVtbl->LockServer(factory, 0) == 0, "unlock");

    CheckKeyEvents(factory);
    CheckBadReferences(factory);
    writer = NewControl(factory);
    reader = NewControl(factory);
    factory->lpVtbl->Release(factory);
    if (writer == NULL || reader == NULL) {
        fprintf(stderr, "c_host: no control\n");
        return 1;
    }
    CheckNames(writer);
    Write(writer);
    Save(writer, path);
    LoadAndRead(reader, path);

    writer->lpVtbl->Release(writer);
    reader->lpVtbl->Release(reader);
    Check(DllCanUnloadNow() == 0, "the server is unused once every object is released");
    unlink(path);
    rmdir(folder);
    return failures == 0 ? 0 : 1;
}
