// C++ exports: which Windows this is, and which ports the PC has.
#pragma once

#include "framework/string_list.h"
#include "q9ixatdx/api.h"

// 0, or -1 with both arguments untouched when the version cannot be read.
Q9_API LONG WQSP_GetPlatform(DWORD& platform, DWORD& build);

// Each is FALSE when the version cannot be read. Test for non-zero: true is not always 1.
Q9_API BOOL WQSP_IsPnPOs();
Q9_API BOOL WQSP_IsWNT4();
Q9_API BOOL WQSP_IsW2K();
Q9_API BOOL WQSP_IsW2KPOrGreater();
Q9_API BOOL WQSP_IsServer2008();  // every edition of NT 6.0
Q9_API BOOL WQSP_IsVista();       // NT 6.0 or later
Q9_API BOOL WQSP_IsTerminalServicesEnabled();

enum PORT_TYPE : int { PORT_SERIAL, PORT_PARALLEL };

// Replaces `list` by the sorted ports, each as "COM1,COM1", or "COM1,*COM1" when it is busy.
Q9_API void GetPortList(CStringList& list, PORT_TYPE type);
// The parallel ports for the type name "LPT", otherwise the serial ones. Always 0.
Q9_API LONG WQSP_GetPortList(CStringList& list, const char* typeName);
