/* The property entry. It edits the set that it is given, which is usually a temporary copy: the
 * panel takes the changes over only when the entry returns IDOK. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "dialogs.h"
#include "sample_board.h"

typedef struct Editing {
  const char* set;
  const char* caption;
} Editing;

static void FillBaudRates(HWND combo, const char* set) {
  const Text stored = SetValue(set, PARAMETER_BAUDRATE);
  Text rate, shown;
  for (int index = 0; BaudRateAt(set, index, &rate, &shown); ++index) {
    SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)shown.chars);
    if (strcmp(rate.chars, stored.chars) == 0) SendMessageA(combo, CB_SETCURSEL, index, 0);
  }
}

static void Fill(HWND dialog, const Editing* editing) {
  const char* set = editing->set;
  SetWindowTextA(dialog, editing->caption);
  SetDlgItemTextA(dialog, IDC_SAMPLE_ADDRESS, SetValue(set, PARAMETER_ADDRESS).chars);
  SetDlgItemTextA(dialog, IDC_SAMPLE_TIMEOUT, SetValue(set, PARAMETER_TIMEOUT).chars);
  FillBaudRates(GetDlgItem(dialog, IDC_SAMPLE_BAUDRATE), set);

  const BOOL canChange = WQSP_CanSaveParameters() && !IsInUse(set);
  const int controls[] = {IDC_SAMPLE_ADDRESS, IDC_SAMPLE_BAUDRATE, IDC_SAMPLE_TIMEOUT,
                          IDC_SAMPLE_ALL_SETS, IDOK};
  for (size_t i = 0; i < ARRAYSIZE(controls); ++i)
    EnableWindow(GetDlgItem(dialog, controls[i]), canChange);

  /* The panel answers LogDeviceFlush only for a board whose definition says NeedsRestart. */
  const BOOL canFlush = IsTrue(BoardValue(SetValue(set, "DeviceID").chars, "NeedsRestart"));
  EnableWindow(GetDlgItem(dialog, IDC_SAMPLE_APPLY), canChange && canFlush);
}

static void Complain(HWND dialog, const char* format, long first, long second) {
  Text text;
  snprintf(text.chars, sizeof text.chars, format, first, second);
  MessageBoxA(dialog, text.chars, "Sample Board", MB_ICONEXCLAMATION);
}

static BOOL Succeeded(HWND dialog, LONG result) {
  if (result != ERROR_SUCCESS)
    Complain(dialog, "The parameters could not be stored (error %ld).", result, 0);
  return result == ERROR_SUCCESS;
}

/* Takes a field's number if the parameter's description allows it. */
static BOOL TakeNumber(HWND dialog, int field, const char* set, const char* parameter, Text* text) {
  const long min = atol(Description(set, parameter, "min").chars);
  const long max = atol(Description(set, parameter, "max").chars);
  BOOL isNumber = FALSE;
  const long number = (int)GetDlgItemInt(dialog, field, &isNumber, TRUE);
  if (!isNumber || number < min || number > max) {
    Complain(dialog, "Enter a number from %ld to %ld.", min, max);
    SendMessageA(dialog, WM_NEXTDLGCTL, (WPARAM)GetDlgItem(dialog, field), TRUE);
    return FALSE;
  }
  snprintf(text->chars, sizeof text->chars, "%ld", number);
  return TRUE;
}

static BOOL Store(HWND dialog, const char* set) {
  Text address, timeout, rate, shown;
  if (!TakeNumber(dialog, IDC_SAMPLE_ADDRESS, set, PARAMETER_ADDRESS, &address) ||
      !TakeNumber(dialog, IDC_SAMPLE_TIMEOUT, set, PARAMETER_TIMEOUT, &timeout)) {
    return FALSE;
  }
  const int chosenRate = SendDlgItemMessageA(dialog, IDC_SAMPLE_BAUDRATE, CB_GETCURSEL, 0, 0);

  LONG result = LogDeviceSetValue(set, PARAMETER_ADDRESS, address.chars);
  if (!result) result = LogDeviceSetValue(set, PARAMETER_TIMEOUT, timeout.chars);
  if (!result && BaudRateAt(set, chosenRate, &rate, &shown))
    result = LogDeviceSetValue(set, PARAMETER_BAUDRATE, rate.chars);
  return Succeeded(dialog, result);
}

static BOOL Replicate(HWND dialog, const char* set) {
  if (!IsDlgButtonChecked(dialog, IDC_SAMPLE_ALL_SETS)) return TRUE;
  const Text timeout = SetValue(set, PARAMETER_TIMEOUT);
  return Succeeded(dialog, WQSP_ReplicateEntry(PARAMETER_TIMEOUT, timeout.chars));
}

static INT_PTR CALLBACK OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    Fill(dialog, (const Editing*)lParam);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;

  const Editing* editing = (const Editing*)GetWindowLongPtrA(dialog, DWLP_USER);
  switch (LOWORD(wParam)) {
    case IDOK:
      if (Store(dialog, editing->set) && Replicate(dialog, editing->set)) EndDialog(dialog, IDOK);
      return TRUE;
    case IDC_SAMPLE_APPLY:
      if (Store(dialog, editing->set)) Succeeded(dialog, LogDeviceFlush());
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

LONG SampleProperties(HWND owner, const char* lpszLogDevice, const char* lpszCaption) {
  const Editing editing = {lpszLogDevice, lpszCaption};
  return DialogBoxParamA(THIS_LIBRARY, MAKEINTRESOURCEA(IDD_SAMPLE_PROPERTIES), owner, OnMessage,
                         (LPARAM)&editing);
}
