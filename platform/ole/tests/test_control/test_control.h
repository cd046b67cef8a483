// What the tests know of the test control: its ids, names and numbers.
#pragma once

#include "platform/ole/guid.h"

namespace kvtest {

inline constexpr ole::GUID kLibId{
    0x5C1B7A10, 0x2E4D, 0x4F6A, {0x9B, 0x31, 0x7D, 0x0E, 0x55, 0xA2, 0xC4, 0x18}};
inline constexpr ole::GUID kDispatchIid{
    0x5C1B7A11, 0x2E4D, 0x4F6A, {0x9B, 0x31, 0x7D, 0x0E, 0x55, 0xA2, 0xC4, 0x18}};
inline constexpr ole::GUID kEventIid{
    0x5C1B7A12, 0x2E4D, 0x4F6A, {0x9B, 0x31, 0x7D, 0x0E, 0x55, 0xA2, 0xC4, 0x18}};
inline constexpr ole::GUID kClsid{
    0x5C1B7A13, 0x2E4D, 0x4F6A, {0x9B, 0x31, 0x7D, 0x0E, 0x55, 0xA2, 0xC4, 0x18}};
inline constexpr ole::GUID kPageClsid{
    0x5C1B7A14, 0x2E4D, 0x4F6A, {0x9B, 0x31, 0x7D, 0x0E, 0x55, 0xA2, 0xC4, 0x18}};
// A stock page that nobody registers here: the frame leaves it out.
inline constexpr ole::GUID kStockColorPage{
    0x0BE35201, 0x8F91, 0x11CE, {0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};
inline constexpr ole::GUID kSafeForScripting{
    0x7DD95801, 0x9882, 0x11CF, {0x9F, 0xA9, 0x00, 0xAA, 0x00, 0x6C, 0x42, 0xC4}};

inline constexpr char kProgId[] = "KvTest.TestCtrl.1";
inline constexpr char kTypeName[] = "KvTest Control";

// Dispatch numbers of the control; BorderStyle keeps its stock number, held by the control itself.
constexpr int kCaption = 1;       // BSTR, persisted
constexpr int kCount = 2;         // I4, persisted; a negative value raises kCountError
constexpr int kFlag = 3;          // BOOL, persisted, true by default
constexpr int kFire = 4;          // method (I4 value): fires kChanged, answers the value the sink left
constexpr int kRunMode = 5;       // I2, read-only: 1 design, 2 run
constexpr int kDisplayName = 6;   // BSTR, read-only: the ambient display name
constexpr int kWriteOnly = 7;     // I4, put only
constexpr int kLastKey = 8;       // I4, read-only: the last key taken before the container saw it
constexpr int kKeysSeen = 9;      // I4, read-only: key-down messages that reached the window
constexpr int kAmbientFont = 10;  // BSTR, read-only: the ambient font as "name,points"
// Event kChanged (Value long by ref, Text string by ref).
constexpr int kChanged = 1;

constexpr int kCountError = 15000;
inline constexpr char kCountErrorText[] = "User Defined Error";

}  // namespace kvtest
