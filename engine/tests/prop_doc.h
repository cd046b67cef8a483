// A control with a document of given paragraphs whose properties are set and read the way the
// control shell does it: one engine call with MSG_SET_PROP or MSG_GET_PROP and the code.
#pragma once

#include <cstdint>
#include <string>

#include "engine/call_context.h"
#include "engine/cursor.h"
#include "engine/engine_entry.h"
#include "engine/private_messages.h"
#include "engine/prop_code.h"
#include "engine/tests/text_doc.h"
#include "platform/ole/bstr.h"
#include "platform/win/window.h"

// What a refused request reaches the host as: "User Defined Error", 15000.
constexpr win::LONG kRefusedScode = EngineErrorScode(15000);

class PropDoc : public TextDoc {
  public:
    using TextDoc::TextDoc;

    win::LONG Call(win::UINT message, PropCode code, win::LPARAM value) {
        return MCTRCtlProc(control.get(), window, message, static_cast<win::WPARAM>(code), value);
    }
    win::LONG Set(PropCode code, std::int32_t value) { return Call(MSG_SET_PROP, code, value); }
    win::LONG SetText(PropCode code, const char* text) {
        return Call(MSG_SET_PROP, code, reinterpret_cast<win::LPARAM>(text));
    }
    std::int32_t Long(PropCode code) {
        std::int32_t value = 0x5A5A5A5A;
        EXPECT_EQ(Call(MSG_GET_PROP, code, reinterpret_cast<win::LPARAM>(&value)), 0);
        return value;
    }
    std::int32_t Short(PropCode code) {
        std::int16_t value = 0x5A5A;
        EXPECT_EQ(Call(MSG_GET_PROP, code, reinterpret_cast<win::LPARAM>(&value)), 0);
        return value;
    }
    std::string Text(PropCode code) {
        ole::BSTR value = nullptr;
        EXPECT_EQ(Call(MSG_GET_PROP, code, reinterpret_cast<win::LPARAM>(&value)), 0);
        std::string text(reinterpret_cast<const char*>(value), ole::SysStringByteLen(value));
        ole::SysFreeString(value);
        return text;
    }
    // An indexed request; a GET answers the result word.
    win::LONG SetIndexed(PropCode code, std::int32_t index, std::int32_t value) {
        IndexedPropArg arg{value, 0, index, nullptr};
        return Call(MSG_SET_PROP, code, reinterpret_cast<win::LPARAM>(&arg));
    }
    win::LONG GetIndexed(PropCode code, std::int32_t index, std::int32_t* value) {
        IndexedPropArg arg{0, 0, index, nullptr};
        const win::LONG result = Call(MSG_GET_PROP, code, reinterpret_cast<win::LPARAM>(&arg));
        *value = arg.value;
        return result;
    }
    // Where the mouse points at a position, in screen pixels: half way down the caret there.
    win::POINT ScreenPointOf(std::int32_t par, std::int32_t offset) {
        CallContext context;
        ContextFromCtrl(&context, control.get());
        const CaretState kept = doc->caret;
        const CurrentValues values = SaveCurrentValues(doc);
        CursorToXY(&context, par, offset);
        win::POINT point{doc->caret.x - control->Block().ScrollHorz,
                         doc->caret.y - doc->scrollVert + doc->caret.height / 2};
        doc->caret = kept;
        RestoreCurrentValues(doc, values, true);
        ContextRelease(&context);
        win::ClientToScreen(window, &point);
        return point;
    }
    // The refusal answered the code that a host calling through the site gets as the OLE error with
    // the table's text.
    static bool RefusedAsUserError(win::LONG result) { return result == kRefusedScode; }
};
