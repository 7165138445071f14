// The panel with raised rights: how the server asks Windows for it, and how the raised copy of this
// program runs it.
#pragma once

#include <windows.h>

#include "framework/cstring.h"
#include "pipe/codec.h"

// The arguments of RunWQPCPanalAsAdmin, as a panel sends them.
struct PanelRequest {
  CString logName;
  CString netType;
  DWORD mode = 0;
  CString commandLine;
};

// Takes the fields of a request to run the panel. ERROR_INVALID_PARAMETER unless the message holds
// exactly those four fields, with no text cut short by a NUL.
LONG ReadPanelRequest(MessageReader& message, PanelRequest& request);

// Has Windows ask the user to let this program run with raised rights, and starts it so. Returns
// once the start is accepted: 0, or the reason why not, such as ERROR_CANCELLED for a refusal.
LONG StartRaisedPanel(const PanelRequest& request);

// Whether the command line asks this program to be the raised panel.
bool IsRaisedPanel(int count, const wchar_t* const* arguments);
// Runs the panel library beside this program for the request that the command line carries.
// EXIT_FAILURE when it carries none.
int RunRaisedPanel(const wchar_t* argument);
