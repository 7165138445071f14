/* The diagnostics and tip entries. A real board's library would ask its hardware here. */
#include <stdio.h>

#include "dialogs.h"
#include "sample_board.h"

typedef struct Examined {
  const char* name; /* what the user calls the set */
  const char* copy; /* where its values are, unsaved changes included */
} Examined;

static void Fill(HWND dialog, const Examined* set) {
  const Text deviceId = SetValue(set->copy, "DeviceID");
  SetDlgItemTextA(dialog, IDC_SAMPLE_SET, set->name);
  SetDlgItemTextA(dialog, IDC_SAMPLE_BOARD, BoardValue(deviceId.chars, "Alias").chars);
  SetDlgItemTextA(dialog, IDC_SAMPLE_ADDRESS, SetValue(set->copy, PARAMETER_ADDRESS).chars);
  SetDlgItemTextA(dialog, IDC_SAMPLE_BAUDRATE, ShownBaudRate(set->copy).chars);
  SetDlgItemTextA(dialog, IDC_SAMPLE_STATE, IsInUse(set->copy) ? "Open" : "None");
}

static INT_PTR CALLBACK OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    Fill(dialog, (const Examined*)lParam);
    return TRUE;
  }
  return message == WM_COMMAND && LOWORD(wParam) == IDCANCEL && EndDialog(dialog, IDCANCEL);
}

void SampleDiagnostics(HWND owner, const char* lpszLogDevice, const char* lpszTempLogDevice) {
  const Examined set = {lpszLogDevice, lpszTempLogDevice};
  DialogBoxParamA(THIS_LIBRARY, MAKEINTRESOURCEA(IDD_SAMPLE_DIAGNOSTICS), owner, OnMessage,
                  (LPARAM)&set);
}

void SampleTip(const char* lpszLogDevice, char* buffer, DWORD length, DWORD* reserved) {
  UNREFERENCED_PARAMETER(reserved);
  snprintf(buffer, length + 1, "Station %s at %s", SetValue(lpszLogDevice, PARAMETER_ADDRESS).chars,
           ShownBaudRate(lpszLogDevice).chars);
}
