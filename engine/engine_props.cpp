#include "engine/engine_props.h"

#include <algorithm>
#include <iterator>

#include "engine/call_context.h"
#include "engine/document.h"
#include "engine/engine_block.h"
#include "engine/prop_request.h"

namespace {

// The SETs that change the document's text or formats or move the selection: refused while a reader
// or writer runs on the document, since its events may reach us in the middle of it. An undo (136)
// would take text out from under the reader.
constexpr std::int32_t kSetsRefusedWhileBusy[] = {
    16, 20, 21, 25, 26, 27, 28, 29, 30,  31,  32,  33,  34,  35,  36,  37,  38,  39,  40, 41,
    44, 45, 51, 52, 53, 54, 55, 56, 57,  64,  68,  69,  71,  72,  73,  74,  79,  80,  81, 82,
    83, 84, 85, 86, 94, 95, 96, 97, 100, 101, 104, 110, 114, 115, 117, 118, 132, 136, 139};
constexpr std::int32_t kGetsRefusedWhileBusy[] = {19, 29, 30, 72, 104, 132};

// Property codes lie between these; a GET of one needs somewhere to put its result, and the indexed
// codes and the face name need their argument.
constexpr std::int32_t kFirstCode = 2;
constexpr std::int32_t kLastCode = 160;
constexpr std::int32_t kSetsNeedingArgument[] = {34, 89, 93, 94, 98, 137, 138};

bool IsPropCode(std::int32_t code) {
    return code >= kFirstCode && code <= kLastCode;
}

bool Busy(const CallContext* context) {
    return context->document != nullptr && context->document->busy != 0;
}

int Dispatch(CallContext* context, std::int32_t code, win::LPARAM value, const PropHandler* handlers,
             std::size_t count) {
    if (context->document == nullptr || context->block == nullptr) return kPropRefused;
    int outcome = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (handlers[i](context, static_cast<PropCode>(code), value, &outcome)) return outcome;
    }
    return 0;
}

constexpr PropHandler kSetHandlers[] = {SetViewProp, SetSelectionProp, SetCharProp,     SetParProp,
                                        SetTagProp,  SetDocProp,       SetTransferProp, SetDPProp,
                                        SetPageProp, SetObjectProp,    SetPictureProp};
constexpr PropHandler kGetHandlers[] = {GetViewProp, GetSelectionProp, GetCharProp,     GetParProp,
                                        GetTagProp,  GetDocProp,       GetTransferProp, GetDPProp,
                                        GetPageProp, GetObjectProp,    GetPictureProp};

}  // namespace

int EngineSetProp(CallContext* context, win::UINT, std::int32_t code, win::LPARAM value) {
    if (context->block != nullptr) CurrentEngineBlock = context->block;
    if (Busy(context) && Listed(kSetsRefusedWhileBusy, code)) return kPropRefused;
    if (value == 0 && Listed(kSetsNeedingArgument, code)) return kPropRefused;
    return Dispatch(context, code, value, kSetHandlers, std::size(kSetHandlers));
}

int EngineGetProp(CallContext* context, win::UINT, std::int32_t code, win::LPARAM result) {
    if (context->block != nullptr) CurrentEngineBlock = context->block;
    if (Busy(context) && Listed(kGetsRefusedWhileBusy, code)) return kPropRefused;
    if (result == 0 && IsPropCode(code)) return kPropRefused;
    return Dispatch(context, code, result, kGetHandlers, std::size(kGetHandlers));
}
