// The abort dialog "AbortDlg" that shows while a print job runs on a printer: the caption "Print",
// a line of progress text and Cancel, which ends the job with status 110.
#pragma once

#include "platform/win/types.h"

// A modeless dialog of the owner, centred on the screen and shown, with its Cancel button; none when
// it could not be made. WM_INITDIALOG puts the focus on Cancel.
win::HWND CreateAbortDialog(win::HWND owner);
void SetAbortDialogText(win::HWND dialog, const char* text);
void DestroyAbortDialog(win::HWND dialog);
// Moves a window to the centre of the screen.
void CenterWindow(win::HWND window);
