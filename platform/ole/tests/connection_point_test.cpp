/*
 * Tests ConnectionPoint and FireEvent with FunctionSink, a sink that passes each Invoke to a test
 * lambda through EventArgs. The tests cover the cookies and reference counts of Advise and
 * Unadvise, refusal of an object with no dispatch interface, how fired arguments reach the sink
 * and how by-reference ones are written back, and a sink that unadvises itself while it is being
 * called.
 */
#include "platform/ole/connection_point.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/ole/bstr.h"
#include "platform/ole/control_site.h"
#include "platform/ole/event_firing.h"
#include "platform/ole/simple_object.h"
#include "platform/ole/tests/value_object.h"
#include "platform/ole/untyped_dispatch.h"

namespace ole {
namespace {

// A sink that hands every event to a function of the test.
class FunctionSink final : public SimpleObject<UntypedDispatch, IID_IDispatch> {
  public:
    using Handler = std::function<void(DISPID, EventArgs&)>;
    explicit FunctionSink(Handler handler) : handler_(std::move(handler)) {}

    // Reads the count by adding and dropping one reference; Release answers the count as it was
    // before this call.
    ULONG refs() {
        AddRef();
        return Release();
    }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
        EventArgs args(params);
        handler_(id, args);
        return S_OK;
    }

  private:
    // Private, so the sink can end only through the last Release.
    ~FunctionSink() override = default;
    Handler handler_;
};

const IID kEvents{0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};

TEST(ConnectionPoint, AdviseGivesCookiesThatUnadviseTakes) {
    auto* owner = new testing::ValueObject(0);
    {
        ConnectionPoint point(owner, kEvents);
        auto* sink = new FunctionSink([](DISPID, EventArgs&) {});
        DWORD first = 0, second = 0;
        ASSERT_EQ(point.Advise(sink, &first), S_OK);
        ASSERT_EQ(point.Advise(sink, &second), S_OK);
        EXPECT_NE(first, 0u);
        EXPECT_NE(first, second);
        // The sink starts with one reference and each Advise adds one, so two advisories make 3.
        EXPECT_EQ(sink->refs(), 3u);
        EXPECT_EQ(point.Unadvise(first), S_OK);
        // A cookie works only once, and cookie 0 names no connection.
        EXPECT_EQ(point.Unadvise(first), CONNECT_E_NOCONNECTION);
        EXPECT_EQ(point.Unadvise(0), CONNECT_E_NOCONNECTION);
        EXPECT_EQ(sink->refs(), 2u);
        // An object that answers no dispatch interface cannot listen to events.
        auto* deaf = new testing::ValueObject(0, false);
        DWORD cookie = 7;
        EXPECT_EQ(point.Advise(deaf, &cookie), CONNECT_E_CANNOTCONNECT);
        // A refused Advise still clears the cookie it was handed, 7 here.
        EXPECT_EQ(cookie, 0u);
        deaf->Release();
        IID iid{};
        EXPECT_EQ(point.GetConnectionInterface(&iid), S_OK);
        EXPECT_EQ(iid, kEvents);
        sink->Release();
    }  // the point lets its last sink go
    owner->Release();
}

TEST(ConnectionPoint, EventsPassValuesAndLetSinksChangeByReferenceArguments) {
    auto* owner = new testing::ValueObject(0);
    ConnectionPoint point(owner, kEvents);
    std::vector<std::string> seen;
    auto* sink = new FunctionSink([&](DISPID id, EventArgs& args) {
        // Records the event number, the argument count, the first three numbers and the texts at 3
        // and 5, read before the sink changes anything.
        seen.push_back(std::to_string(id) + ":" + std::to_string(args.Count()) + ":" +
                       std::to_string(args.Long(0)) + "," + std::to_string(args.Long(1)) + "," +
                       std::to_string(args.Long(2)) + "," + args.Text(3) + "," + args.Text(5));
        EXPECT_FALSE(args.SetLong(0, 9));  // by value: nothing to write to
        EXPECT_TRUE(args.SetLong(4, 300));
        EXPECT_TRUE(args.SetText(5, "changed"));
        EXPECT_TRUE(args.SetLong(6, 0));
    });
    DWORD cookie = 0;
    ASSERT_EQ(point.Advise(sink, &cookie), S_OK);

    LONG byRefLong = 100;
    BSTR byRefText = BstrFromAnsi("given");
    VARIANT_BOOL allow = VARIANT_TRUE;
    EXPECT_EQ(FireEvent(point, 13,
                        "\x02\x03\x0B\x08"
                        "CHK",
                        5, 70000, 1, u"plain", &byRefLong, &byRefText, &allow),
              S_OK);
    ASSERT_EQ(seen.size(), 1u);
    // The sink saw seven arguments, and the by-reference text still read "given" before SetText
    // changed it.
    EXPECT_EQ(seen[0], "13:7:5,70000,-1,plain,given");
    EXPECT_EQ(byRefLong, 300);
    EXPECT_EQ(AnsiFromBstr(byRefText), "changed");
    // The sink's SetLong(6, 0) reaches the VARIANT_BOOL, which reads VARIANT_FALSE afterwards.
    EXPECT_EQ(allow, VARIANT_FALSE);
    SysFreeString(byRefText);

    // A type the firing does not know fires nothing.
    EXPECT_EQ(FireEvent(point, 1, "\x02\x1F", 1, nullptr), E_INVALIDARG);
    // The sink was not called, so seen still holds one entry.
    EXPECT_EQ(seen.size(), 1u);

    point.Unadvise(cookie);
    sink->Release();
    owner->Release();
}

TEST(ConnectionPoint, ASinkMayDisconnectItselfWhileItIsCalled) {
    auto* owner = new testing::ValueObject(0);
    ConnectionPoint point(owner, kEvents);
    DWORD cookie = 0;
    int calls = 0;
    auto* sink = new FunctionSink([&](DISPID, EventArgs&) {
        ++calls;
        // Unadvising here drops the point's reference while the sink is still inside Invoke.
        point.Unadvise(cookie);
    });
    point.Advise(sink, &cookie);
    sink->Release();  // the point holds the only reference now
    EXPECT_EQ(FireEvent(point, 1, ""), S_OK);
    EXPECT_EQ(FireEvent(point, 1, ""), S_OK);
    // The first event reaches the sink, which removes itself; the second event finds no sink, yet
    // both return S_OK.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(point.Sinks().empty());
    owner->Release();
}

}  // namespace
}  // namespace ole
