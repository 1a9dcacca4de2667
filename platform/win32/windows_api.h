#pragma once
// The Windows headers, as this folder includes them: Unicode calls, no
// min/max macros, and without the macros that would rename our own
// members (MessageBox, GetWindowText, SetWindowText, the dialog item texts).
// Private to platform/win32.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef UNICODE
#define UNICODE
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0A00  // Windows 10: per-monitor dots per inch
#endif

#include <windows.h>
// After windows.h, which they need.
#include <commdlg.h>
#include <mmsystem.h>
#include <shellapi.h>
#include <windowsx.h>

#undef MessageBox
#undef GetWindowText
#undef SetWindowText
#undef GetDlgItemText
#undef SetDlgItemText
