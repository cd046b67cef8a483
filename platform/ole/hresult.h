// Result codes: a 32-bit value whose top bit says failure, with a facility and a code.
#pragma once

#include "platform/ole/types.h"

namespace ole {

using HRESULT = LONG;
using SCODE = LONG;

// Severity is the top bit; MAKE_HRESULT shifts it to bit 31.
constexpr ULONG SEVERITY_SUCCESS = 0;
constexpr ULONG SEVERITY_ERROR = 1;

// Facility numbers occupy bits 16 to 28, so constants below that begin 0x8007 carry
// FACILITY_WIN32, 0x8004 FACILITY_ITF and 0x800A FACILITY_CONTROL.
constexpr ULONG FACILITY_NULL = 0;
constexpr ULONG FACILITY_RPC = 1;
constexpr ULONG FACILITY_DISPATCH = 2;
constexpr ULONG FACILITY_STORAGE = 3;
constexpr ULONG FACILITY_ITF = 4;
constexpr ULONG FACILITY_WIN32 = 7;
constexpr ULONG FACILITY_WINDOWS = 8;
constexpr ULONG FACILITY_CONTROL = 10;

// Only the sign matters, so S_FALSE and any other positive code count as success along with S_OK.
constexpr bool SUCCEEDED(HRESULT hr) {
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr) {
    return hr < 0;
}

// The facility is masked to 13 bits and the code to 16, so neither spills into another field;
// CtlError(380) gives 0x80000000 | 0x000A0000 | 0x017C = 0x800A017C.
constexpr HRESULT MAKE_HRESULT(ULONG severity, ULONG facility, ULONG code) {
    return static_cast<HRESULT>((severity << 31) | ((facility & 0x1FFF) << 16) | (code & 0xFFFF));
}
// SCODE and HRESULT are the same type, so this yields exactly the MAKE_HRESULT value.
constexpr SCODE MAKE_SCODE(ULONG severity, ULONG facility, ULONG code) {
    return MAKE_HRESULT(severity, facility, code);
}

// Turns the unsigned hex literals below into HRESULTs: a value with bit 31 set comes out negative,
// so FAILED holds for every error constant defined with it here.
constexpr HRESULT HresultFromBits(ULONG value) {
    return static_cast<HRESULT>(value);
}

// S_FALSE is a success that answers no; IsPageDirty and TranslateAccelerator use it that way.
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;

constexpr HRESULT E_NOTIMPL = HresultFromBits(0x80004001);
constexpr HRESULT E_NOINTERFACE = HresultFromBits(0x80004002);
constexpr HRESULT E_POINTER = HresultFromBits(0x80004003);
constexpr HRESULT E_ABORT = HresultFromBits(0x80004004);
constexpr HRESULT E_FAIL = HresultFromBits(0x80004005);
constexpr HRESULT E_UNEXPECTED = HresultFromBits(0x8000FFFF);
// These carry Win32 error numbers under FACILITY_WIN32, with 5, 6, 14 and 87 in the low word.
constexpr HRESULT E_ACCESSDENIED = HresultFromBits(0x80070005);
constexpr HRESULT E_HANDLE = HresultFromBits(0x80070006);
constexpr HRESULT E_OUTOFMEMORY = HresultFromBits(0x8007000E);
constexpr HRESULT E_INVALIDARG = HresultFromBits(0x80070057);

// Class, registry and library codes share FACILITY_ITF but have distinct low words, so they
// compare unequal to each other.
constexpr HRESULT CLASS_E_NOAGGREGATION = HresultFromBits(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = HresultFromBits(0x80040111);
constexpr HRESULT CLASS_E_NOTLICENSED = HresultFromBits(0x80040112);
constexpr HRESULT REGDB_E_READREGDB = HresultFromBits(0x80040150);
constexpr HRESULT REGDB_E_WRITEREGDB = HresultFromBits(0x80040151);
constexpr HRESULT REGDB_E_CLASSNOTREG = HresultFromBits(0x80040154);
constexpr HRESULT CO_E_NOTINITIALIZED = HresultFromBits(0x800401F0);
constexpr HRESULT CO_E_CLASSSTRING = HresultFromBits(0x800401F3);

// Self-registration and connection points share the interface facility's first codes.
constexpr HRESULT SELFREG_E_TYPELIB = HresultFromBits(0x80040200);
constexpr HRESULT SELFREG_E_CLASS = HresultFromBits(0x80040201);
// Because these values are equal, a comparison cannot tell CONNECT_E_NOCONNECTION from
// SELFREG_E_TYPELIB; the call that returned the code decides which one is meant.
constexpr HRESULT CONNECT_E_NOCONNECTION = HresultFromBits(0x80040200);
constexpr HRESULT CONNECT_E_ADVISELIMIT = HresultFromBits(0x80040201);
constexpr HRESULT CONNECT_E_CANNOTCONNECT = HresultFromBits(0x80040202);
constexpr HRESULT CONNECT_E_OVERRIDDEN = HresultFromBits(0x80040203);

// Dispatch errors use FACILITY_DISPATCH, 0x8002 in the high word; they are what Invoke and
// GetIDsOfNames answer, as the picture's dispatch does with DISP_E_MEMBERNOTFOUND and
// DISP_E_UNKNOWNNAME.
constexpr HRESULT DISP_E_UNKNOWNINTERFACE = HresultFromBits(0x80020001);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = HresultFromBits(0x80020003);
constexpr HRESULT DISP_E_PARAMNOTFOUND = HresultFromBits(0x80020004);
constexpr HRESULT DISP_E_TYPEMISMATCH = HresultFromBits(0x80020005);
constexpr HRESULT DISP_E_UNKNOWNNAME = HresultFromBits(0x80020006);
constexpr HRESULT DISP_E_NONAMEDARGS = HresultFromBits(0x80020007);
constexpr HRESULT DISP_E_BADVARTYPE = HresultFromBits(0x80020008);
constexpr HRESULT DISP_E_EXCEPTION = HresultFromBits(0x80020009);
constexpr HRESULT DISP_E_OVERFLOW = HresultFromBits(0x8002000A);
constexpr HRESULT DISP_E_BADINDEX = HresultFromBits(0x8002000B);
constexpr HRESULT DISP_E_UNKNOWNLCID = HresultFromBits(0x8002000C);
constexpr HRESULT DISP_E_BADPARAMCOUNT = HresultFromBits(0x8002000E);
constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = HresultFromBits(0x8002000F);
constexpr HRESULT DISP_E_BADCALLEE = HresultFromBits(0x80020010);

// Type-library codes share the dispatch facility, with low words above those of the DISP_E codes.
constexpr HRESULT TYPE_E_LIBNOTREGISTERED = HresultFromBits(0x8002801D);
constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = HresultFromBits(0x8002802B);
constexpr HRESULT TYPE_E_CANTLOADLIBRARY = HresultFromBits(0x80029C4A);

// Control errors carry the error number a host shows to its user in the low word.
constexpr SCODE CtlError(WORD number) {
    // The WORD widens to ULONG and fits the 16-bit code field whole, so the mask loses nothing.
    return MAKE_SCODE(SEVERITY_ERROR, FACILITY_CONTROL, number);
}

// CtlError is constexpr, so each constant is fixed at compile time; CTL_E_ILLEGALFUNCTIONCALL is
// 0x800A0005.
constexpr SCODE CTL_E_ILLEGALFUNCTIONCALL = CtlError(5);
constexpr SCODE CTL_E_OVERFLOW = CtlError(6);
constexpr SCODE CTL_E_OUTOFMEMORY = CtlError(7);
constexpr SCODE CTL_E_DIVISIONBYZERO = CtlError(11);
constexpr SCODE CTL_E_OUTOFSTRINGSPACE = CtlError(14);
constexpr SCODE CTL_E_BADFILENAMEORNUMBER = CtlError(52);
constexpr SCODE CTL_E_FILENOTFOUND = CtlError(53);
constexpr SCODE CTL_E_BADFILEMODE = CtlError(54);
constexpr SCODE CTL_E_FILEALREADYOPEN = CtlError(55);
constexpr SCODE CTL_E_DEVICEIOERROR = CtlError(57);
constexpr SCODE CTL_E_FILEALREADYEXISTS = CtlError(58);
constexpr SCODE CTL_E_DISKFULL = CtlError(61);
constexpr SCODE CTL_E_BADFILENAME = CtlError(64);
constexpr SCODE CTL_E_PERMISSIONDENIED = CtlError(70);
constexpr SCODE CTL_E_PATHFILEACCESSERROR = CtlError(75);
constexpr SCODE CTL_E_PATHNOTFOUND = CtlError(76);
constexpr SCODE CTL_E_INVALIDUSEOFNULL = CtlError(94);
constexpr SCODE CTL_E_INVALIDFILEFORMAT = CtlError(321);
constexpr SCODE CTL_E_INVALIDPROPERTYVALUE = CtlError(380);
constexpr SCODE CTL_E_INVALIDPROPERTYARRAYINDEX = CtlError(381);
constexpr SCODE CTL_E_SETNOTSUPPORTEDATRUNTIME = CtlError(382);
constexpr SCODE CTL_E_SETNOTSUPPORTED = CtlError(383);
constexpr SCODE CTL_E_NEEDPROPERTYARRAYINDEX = CtlError(385);
constexpr SCODE CTL_E_SETNOTPERMITTED = CtlError(387);
constexpr SCODE CTL_E_GETNOTSUPPORTEDATRUNTIME = CtlError(393);
constexpr SCODE CTL_E_GETNOTSUPPORTED = CtlError(394);
constexpr SCODE CTL_E_PROPERTYNOTFOUND = CtlError(422);
constexpr SCODE CTL_E_INVALIDCLIPBOARDFORMAT = CtlError(460);
constexpr SCODE CTL_E_INVALIDPICTURE = CtlError(481);
constexpr SCODE CTL_E_PRINTERERROR = CtlError(482);
constexpr SCODE CTL_E_CANTSAVEFILETOTEMP = CtlError(735);
constexpr SCODE CTL_E_SEARCHTEXTNOTFOUND = CtlError(744);
constexpr SCODE CTL_E_REPLACEMENTSTOOLONG = CtlError(746);
// CtlError(600), which is 0x800A0258.
constexpr SCODE CUSTOM_CTL_E_FIRST = CtlError(600);

}  // namespace ole
