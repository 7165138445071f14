// Finding a parameter on a command line.
#pragma once

#include <windows.h>

#include "framework/cstring.h"

// A parameter is a word of any switch character and the name, in any case. A name such as "App="
// takes its value from the rest of the word, or from quotes that open there. Any other name takes
// the next word, unless that begins with a minus sign. An absent parameter gives
// WQSP_ERR_NO_MORE_ITEMS and leaves `value` as it was. `value` may be null; `index` has no effect.
LONG WQSP_GetCmdLineParameter(CString commandLine, CString name, CString* value, int index = 0);
