// The control as a host written in C meets it: only the public header's C view, the interfaces as
// structures with tables of functions, an event sink of that shape, keys through the engine entry,
// and references to controls that are gone or never were.
#define RYX32_CINTERFACE 1
#include "ryx32.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

bool SameIid(REFIID a, REFIID b) {
    return std::memcmp(a, b, sizeof(IID)) == 0;
}

// An event sink laid out as C lays it out: its first member points at a table of plain functions,
// and it has no C++ type the library could look at. It records the key events and turns a typed
// 'a' into 'b' through KeyPress's argument by reference.
struct CSink {
    const IDispatchVtbl* lpVtbl;
    std::uint32_t refs;
    std::string keys;       // "D65" for KeyDown 'A', "P97" for KeyPress 'a'
    std::u16string server;  // ExternOleAction's server, which it answers with a text of its own
};

HRESULT SinkQueryInterface(IDispatch* self, REFIID iid, void** object) {
    if (SameIid(iid, &IID_IUnknown) || SameIid(iid, &IID_IDispatch) || SameIid(iid, &IID_DRyx32Events)) {
        *object = self;
        self->lpVtbl->AddRef(self);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}
std::uint32_t SinkAddRef(IDispatch* self) {
    return ++reinterpret_cast<CSink*>(self)->refs;
}
std::uint32_t SinkRelease(IDispatch* self) {
    return --reinterpret_cast<CSink*>(self)->refs;
}
HRESULT SinkGetTypeInfoCount(IDispatch*, unsigned int* count) {
    *count = 0;
    return S_OK;
}
HRESULT SinkGetTypeInfo(IDispatch*, unsigned int, LCID, void**) {
    return E_NOTIMPL;
}
HRESULT SinkGetIDsOfNames(IDispatch*, REFIID, LPOLESTR*, unsigned int, LCID, DISPID*) {
    return E_NOTIMPL;
}
HRESULT SinkInvoke(IDispatch* self, DISPID id, REFIID, LCID, std::uint16_t, DISPPARAMS* params, VARIANT*,
                   EXCEPINFO*, unsigned int*) {
    if (id == DISPID_EXTERNOLEACTION && params->cArgs == 7) {
        const VARIANT& server = params->rgvarg[5];
        VARIANT& answer = params->rgvarg[0];
        if (server.vt != (VT_BSTR | VT_BYREF) || answer.vt != (VT_BSTR | VT_BYREF)) return S_OK;
        reinterpret_cast<CSink*>(self)->server.assign(*server.u.pbstrVal, SysStringLen(*server.u.pbstrVal));
        SysFreeString(*answer.u.pbstrVal);
        *answer.u.pbstrVal = SysAllocString(u"r\u00e9ponse");
        return S_OK;
    }
    if ((id != DISPID_KEYDOWN && id != DISPID_KEYPRESS) || params->cArgs == 0) return S_OK;
    VARIANT& key = params->rgvarg[params->cArgs - 1];  // the first argument comes last
    if (key.vt != (VT_I2 | VT_BYREF)) return S_OK;
    reinterpret_cast<CSink*>(self)->keys += (id == DISPID_KEYDOWN ? "D" : "P") + std::to_string(*key.u.piVal);
    if (id == DISPID_KEYPRESS && *key.u.piVal == 'a') *key.u.piVal = 'b';
    return S_OK;
}
const IDispatchVtbl kSinkTable = {SinkQueryInterface, SinkAddRef,        SinkRelease, SinkGetTypeInfoCount,
                                  SinkGetTypeInfo,    SinkGetIDsOfNames, SinkInvoke};

class CViewHost : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(DllGetClassObject(&CLSID_Ryx32, &IID_IClassFactory, reinterpret_cast<void**>(&factory_)),
                  S_OK);
        control_ = NewControl();
        ASSERT_NE(control_, nullptr);
    }
    void TearDown() override {
        if (point_ != nullptr) {
            EXPECT_EQ(point_->lpVtbl->Unadvise(point_, cookie_), S_OK);
            point_->lpVtbl->Release(point_);
        }
        if (control_ != nullptr) control_->lpVtbl->Release(control_);
        factory_->lpVtbl->Release(factory_);
    }

    // A control without a window, with its defaults, as a C host makes one.
    IDispatch* NewControl() {
        IDispatch* control = nullptr;
        IPersistPropertyBag* persist = nullptr;
        if (factory_->lpVtbl->CreateInstance(factory_, nullptr, &IID_IDispatch,
                                             reinterpret_cast<void**>(&control)) != S_OK)
            return nullptr;
        EXPECT_EQ(control->lpVtbl->QueryInterface(control, &IID_IPersistPropertyBag,
                                                  reinterpret_cast<void**>(&persist)),
                  S_OK);
        persist->lpVtbl->InitNew(persist);
        persist->lpVtbl->Release(persist);
        return control;
    }

    // A text property, which the control hands out as its 8-bit bytes.
    std::string Text(DISPID id) {
        DISPPARAMS none = {nullptr, nullptr, 0, 0};
        VARIANT result{};
        EXPECT_EQ(control_->lpVtbl->Invoke(control_, id, &IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result,
                                           nullptr, nullptr),
                  S_OK);
        if (result.vt != VT_BSTR) return "(not a text)";
        std::string text(reinterpret_cast<const char*>(result.u.bstrVal), SysStringByteLen(result.u.bstrVal));
        SysFreeString(result.u.bstrVal);
        return text;
    }
    std::string SelText() { return Text(DISPID_RYX_SelText); }
    void Put(DISPID id, VARIANT value) {
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS params = {&value, &named, 1, 1};
        ASSERT_EQ(control_->lpVtbl->Invoke(control_, id, &IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr,
                                           nullptr, nullptr),
                  S_OK);
    }
    void PutLong(DISPID id, std::int32_t number) {
        VARIANT value{};
        value.vt = VT_I4;
        value.u.lVal = number;
        Put(id, value);
    }
    void Select(std::int32_t start, std::int32_t length) {
        PutLong(DISPID_RYX_SelStart, start);
        PutLong(DISPID_RYX_SelLength, length);
    }
    // A number property, or a method that answers one.
    std::int32_t Long(DISPID id) {
        DISPPARAMS none = {nullptr, nullptr, 0, 0};
        VARIANT result{};
        EXPECT_EQ(control_->lpVtbl->Invoke(control_, id, &IID_NULL, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                                           &none, &result, nullptr, nullptr),
                  S_OK);
        if (result.vt == VT_I2 || result.vt == VT_BOOL) return result.u.iVal;
        return result.vt == VT_I4 ? result.u.lVal : -99999;
    }
    // Texts go in as wide OLE strings.
    void PutText(DISPID id, const std::u16string& text) {
        VARIANT value{};
        value.vt = VT_BSTR;
        value.u.bstrVal = SysAllocString(text.c_str());
        Put(id, value);
        SysFreeString(value.u.bstrVal);
    }
    void PutSelText(const std::u16string& text) { PutText(DISPID_RYX_SelText, text); }

    IConnectionPointContainer* Container() {
        IConnectionPointContainer* container = nullptr;
        EXPECT_EQ(control_->lpVtbl->QueryInterface(control_, &IID_IConnectionPointContainer,
                                                   reinterpret_cast<void**>(&container)),
                  S_OK);
        return container;
    }

    // Connects the fixture's sink to the control's events until the test ends, as a C host connects one.
    void Connect() {
        IConnectionPointContainer* container = Container();
        ASSERT_NE(container, nullptr);
        ASSERT_EQ(container->lpVtbl->FindConnectionPoint(container, &IID_DRyx32Events, &point_), S_OK);
        container->lpVtbl->Release(container);
        ASSERT_EQ(point_->lpVtbl->Advise(point_, reinterpret_cast<IUnknown*>(&sink_), &cookie_), S_OK);
    }

    IClassFactory* factory_ = nullptr;
    IDispatch* control_ = nullptr;
    CSink sink_{&kSinkTable, 1, "", u""};
    IConnectionPoint* point_ = nullptr;  // when the sink is connected
    std::uint32_t cookie_ = 0;
};

// The interfaces of events have COM's slots: a host counting them as COM does reaches
// EnumConnectionPoints in slot 3, FindConnectionPoint in slot 4 and EnumConnections in slot 7.
TEST_F(CViewHost, EventInterfacesHaveComsSlots) {
    IConnectionPointContainer* container = Container();
    ASSERT_NE(container, nullptr);
    IEnumConnectionPoints* points = nullptr;
    ASSERT_EQ(container->lpVtbl->EnumConnectionPoints(container, &points), S_OK);
    IConnectionPoint* listed[3] = {};
    std::uint32_t fetched = 0;
    EXPECT_EQ(points->lpVtbl->Next(points, 3, listed, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    bool eventsListed = false;
    for (std::uint32_t i = 0; i < fetched; ++i) {
        IID iid{};
        EXPECT_EQ(listed[i]->lpVtbl->GetConnectionInterface(listed[i], &iid), S_OK);
        eventsListed = eventsListed || SameIid(&iid, &IID_DRyx32Events);
        listed[i]->lpVtbl->Release(listed[i]);
    }
    EXPECT_TRUE(eventsListed);
    IEnumConnectionPoints* copy = nullptr;
    EXPECT_EQ(points->lpVtbl->Reset(points), S_OK);
    EXPECT_EQ(points->lpVtbl->Skip(points, 1), S_OK);
    ASSERT_EQ(points->lpVtbl->Clone(points, &copy), S_OK);
    EXPECT_EQ(copy->lpVtbl->Skip(copy, 2), S_FALSE);  // one was left
    copy->lpVtbl->Release(copy);
    points->lpVtbl->Release(points);

    IConnectionPoint* point = nullptr;
    ASSERT_EQ(container->lpVtbl->FindConnectionPoint(container, &IID_DRyx32Events, &point), S_OK);
    IConnectionPointContainer* back = nullptr;
    ASSERT_EQ(point->lpVtbl->GetConnectionPointContainer(point, &back), S_OK);
    EXPECT_EQ(back, container);
    back->lpVtbl->Release(back);

    CSink sink{&kSinkTable, 1, "", u""};
    std::uint32_t first = 0, second = 0;
    ASSERT_EQ(point->lpVtbl->Advise(point, reinterpret_cast<IUnknown*>(&sink), &first), S_OK);
    ASSERT_EQ(point->lpVtbl->Advise(point, reinterpret_cast<IUnknown*>(&sink), &second), S_OK);
    IEnumConnections* connections = nullptr;
    ASSERT_EQ(point->lpVtbl->EnumConnections(point, &connections), S_OK);
    CONNECTDATA data[3] = {};
    EXPECT_EQ(connections->lpVtbl->Next(connections, 3, data, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(data[0].pUnk, reinterpret_cast<IUnknown*>(&sink));
    EXPECT_EQ(data[0].dwCookie, first);
    EXPECT_EQ(data[1].dwCookie, second);
    EXPECT_EQ(sink.refs, 7u);  // ours, and two for each connection: its own, the enumerator's, ours now
    for (CONNECTDATA& item : data)
        if (item.pUnk != nullptr) item.pUnk->lpVtbl->Release(item.pUnk);
    connections->lpVtbl->Release(connections);
    EXPECT_EQ(sink.refs, 3u);
    EXPECT_EQ(point->lpVtbl->Unadvise(point, first), S_OK);
    EXPECT_EQ(point->lpVtbl->Unadvise(point, first), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(point->lpVtbl->Unadvise(point, second), S_OK);
    EXPECT_EQ(sink.refs, 1u);
    point->lpVtbl->Release(point);
    container->lpVtbl->Release(container);
}

// Keys a host sends a control without a window through the engine entry reach a sink written in C,
// which the library calls only through its table (a sanitized build checks every C++ call), and the
// key the sink changes by reference is the one typed.
TEST_F(CViewHost, ASinkWrittenInCHearsTheKeysOfAControlWithoutAWindow) {
    Connect();

    PutSelText(u"plan ");
    Select(5, 0);
    RyxControl* engine = CtrlFromDispatch(&control_);
    ASSERT_NE(engine, nullptr);
    MCTRCtlProc(engine, nullptr, WM_KEYDOWN, 'A', 0);
    MCTRCtlProc(engine, nullptr, WM_CHAR, 'a', 0);
    MCTRCtlProc(engine, nullptr, WM_CHAR, 'c', 0);
    MCTRCtlProc(engine, nullptr, WM_KEYDOWN, VK_HOME, 0);
    MCTRCtlProc(engine, nullptr, WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(sink_.keys, "D65P97P99D36D46");
    Select(0, 6);
    EXPECT_EQ(SelText(), "lan bc");
}

// A fresh control without a window takes typed keys as a windowed one does: the text read back is
// what was typed, the sink heard every key, and the control's data is marked changed.
TEST_F(CViewHost, AFreshControlWithoutAWindowTakesTypedText) {
    Connect();

    EXPECT_EQ(Long(DISPID_RYX_DataChanged), 0);
    RyxControl* engine = CtrlFromDispatch(&control_);
    ASSERT_NE(engine, nullptr);
    for (char key : std::string("Go"))
        MCTRCtlProc(engine, nullptr, WM_CHAR, static_cast<unsigned char>(key), 0);
    MCTRCtlProc(engine, nullptr, WM_KEYDOWN, VK_RETURN, 0);
    MCTRCtlProc(engine, nullptr, WM_CHAR, '\r', 0);
    MCTRCtlProc(engine, nullptr, WM_CHAR, 'a', 0);
    EXPECT_EQ(sink_.keys, "P71P111D13P13P97");
    EXPECT_EQ(Text(DISPID_RYX_Text), "Go\r\nb");
    EXPECT_EQ(Long(DISPID_RYX_DataChanged), -1);  // the typing marked the data changed
}

// What a host puts into a fresh control without a window before any text holds for the text typed
// next, paragraph format included.
TEST_F(CViewHost, PropertiesPutBeforeAnyTextHoldForTheTypedText) {
    struct Case {
        DISPID id;
        std::int32_t put, read;
    };
    const Case cases[] = {{DISPID_RYX_FontSize, 20, 20},
                          {DISPID_RYX_FontColor, 0xFF, 0xFF},
                          {DISPID_RYX_FontBold, 1, -1},
                          {DISPID_RYX_Alignment, 2, 2}};
    PutText(DISPID_RYX_FontName, u"Liberation Serif");
    for (const Case& c : cases) PutLong(c.id, c.put);

    MCTRCtlProc(CtrlFromDispatch(&control_), nullptr, WM_CHAR, 'x', 0);
    EXPECT_EQ(Text(DISPID_RYX_Text), "x");
    Select(0, 1);
    EXPECT_EQ(Text(DISPID_RYX_FontName), "LIBERATION SERIF");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Long(c.id), c.read);
    }
}

// The formatted text of a fresh control without a window, empty or holding a table inserted into it,
// is read by another such control into the same document.
TEST_F(CViewHost, AFreshControlsFormattedTextReadsBackTheSame) {
    IDispatch* copy = NewControl();
    ASSERT_NE(copy, nullptr);
    const auto readBack = [&] {
        const std::string written = Text(DISPID_RYX_FText);
        std::swap(copy, control_);
        PutText(DISPID_RYX_FText, std::u16string(written.begin(), written.end()));
        const std::string read = Text(DISPID_RYX_FText);
        const std::int32_t paragraphs = Long(DISPID_RYX_numParagraphs);
        std::swap(copy, control_);
        EXPECT_EQ(read, written);
        EXPECT_EQ(paragraphs, Long(DISPID_RYX_numParagraphs));
    };
    EXPECT_EQ(Long(DISPID_RYX_numParagraphs), 1);
    readBack();

    ASSERT_EQ(RYX_INSERTTABLE(&control_, 2, 2), 0);
    MCTRCtlProc(CtrlFromDispatch(&control_), nullptr, WM_CHAR, 'c', 0);
    EXPECT_EQ(Long(DISPID_RYX_numParagraphs), 5);  // four cells and the paragraph after the table
    readBack();
    EXPECT_EQ(RYX_TABLEROWS(&copy), 2);
    copy->lpVtbl->Release(copy);
}

// Texts reach a sink as wide strings converted from the control's 8-bit text, and what the sink
// leaves in them comes back as 8-bit bytes.
TEST_F(CViewHost, EventTextsTravelWideAndComeBackAsBytes) {
    Connect();

    std::int32_t ctl = 0, number = 0, value = 0;
    RyxBstr answer = nullptr;
    EXPECT_EQ(RYX_EXTERNOLEACTION(CtrlFromDispatch(&control_), 1, "Caf\xE9", &ctl, &number, 0, &value,
                                  "question", &answer),
              0);
    EXPECT_EQ(sink_.server, u"Caf\u00e9");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(answer), SysStringByteLen(answer)), "r\xE9ponse");
    SysFreeString(answer);
}

// A reference whose variable holds a control already released, a made-up address or an address of
// memory that is no object: every C function refuses it with its failure value, without calling
// through it (a sanitized build stops at the first read of freed memory).
TEST_F(CViewHost, ReferencesToNoLiveControlAreRefused) {
    IDispatch* released = NewControl();
    ASSERT_NE(released, nullptr);
    ASSERT_EQ(RYX_TABLEROWS(&released), 0);
    released->lpVtbl->Release(released);
    unsigned char filled[64];
    std::memset(filled, 0xA5, sizeof filled);
    IDispatch* madeUp = reinterpret_cast<IDispatch*>(std::uintptr_t{0x1234});
    IDispatch* noObject = reinterpret_cast<IDispatch*>(filled);
    IDispatch* none = nullptr;
    for (IDispatch** ref : {&released, &madeUp, &noObject, &none}) {
        SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(*ref));
        std::int16_t row = 0, cell = 0, par = 0;
        std::int32_t x = 7, y = 7;
        EXPECT_EQ(CtrlFromDispatch(ref), nullptr);
        EXPECT_EQ(RYX_TABLEROWS(ref), -1);
        EXPECT_EQ(RYX_INSERTTABLE(ref, 2, 2), -1);
        EXPECT_EQ(RYX_TABLEPARAGRAPHS(ref, &row, &cell, &par), -1);
        EXPECT_EQ(row, RYX_VALUE_MIXED);
        EXPECT_EQ(FIND_HTAG(ref, 1, 0), 0);
        EXPECT_EQ(ENABLEDRAGDROP(ref, -1), -1);
        EXPECT_EQ(RYX_SETFontAdjustMethod(ref, -1), -2);
        EXPECT_EQ(GET_FontColor(ref, 1), 0u);
        EXPECT_EQ(RYX_CURTOXY(ref, 0, 0, &x, &y), 0);
        EXPECT_EQ(x, 7);
        EXPECT_EQ(find_phrase(ref, "a", 1, 0), RYX_VALUE_MIXED);
        EXPECT_EQ(RYX_GETEXTOBJPTR(ref), nullptr);
        // The functions that take the control object itself refuse anything but a live one.
        std::int32_t paragraph = 0, offset = 0;
        EXPECT_EQ(GETOBJ_LOCATION(reinterpret_cast<RyxControl*>(*ref), nullptr, &paragraph, &offset), 1);
        EXPECT_EQ(RYX_EXTERNOLEACTION(*ref, 1, "", &paragraph, &offset, 0, nullptr, "", nullptr), 0);
    }
    // The live control is still served.
    EXPECT_EQ(RYX_INSERTTABLE(&control_, 2, 2), 0);
    EXPECT_EQ(RYX_TABLEROWS(&control_), 2);
}

// The built library bound by name, as a host that loads it at run time binds it: its module starts,
// serves a control, ends when the library is unloaded and starts again when it is loaded anew.
TEST(CViewLibrary, TheModuleStartsAgainAfterTheLibraryWasUnloaded) {
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        void* library = dlopen(RYX32_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        const auto bind = [library](auto* declared, const char* name) {
            return reinterpret_cast<decltype(declared)>(dlsym(library, name));
        };
        const auto getClassObject = bind(&DllGetClassObject, "DllGetClassObject");
        const auto canUnloadNow = bind(&DllCanUnloadNow, "DllCanUnloadNow");
        const auto insertTable = bind(&RYX_INSERTTABLE, "RYX_INSERTTABLE");
        const auto tableRows = bind(&RYX_TABLEROWS, "RYX_TABLEROWS");
        ASSERT_TRUE(getClassObject && canUnloadNow && insertTable && tableRows);
        IClassFactory* factory = nullptr;
        ASSERT_EQ(getClassObject(&CLSID_Ryx32, &IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
        IDispatch* control = nullptr;
        IPersistPropertyBag* persist = nullptr;
        ASSERT_EQ(factory->lpVtbl->CreateInstance(factory, nullptr, &IID_IDispatch,
                                                  reinterpret_cast<void**>(&control)),
                  S_OK);
        ASSERT_EQ(control->lpVtbl->QueryInterface(control, &IID_IPersistPropertyBag,
                                                  reinterpret_cast<void**>(&persist)),
                  S_OK);
        EXPECT_EQ(persist->lpVtbl->InitNew(persist), S_OK);
        persist->lpVtbl->Release(persist);
        EXPECT_EQ(insertTable(&control, 3, 2), 0);
        EXPECT_EQ(tableRows(&control), 3);
        control->lpVtbl->Release(control);
        factory->lpVtbl->Release(factory);
        EXPECT_EQ(canUnloadNow(), S_OK);
        EXPECT_EQ(dlclose(library), 0);
    }
}

}  // namespace
