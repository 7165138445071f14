// The help viewer, and which topic belongs to which dialog.
#pragma once

#include <windows.h>

#include "framework/cstring.h"

// A file name within the help file. A context without a topic of its own gets the overview.
const char* HelpTopicOf(DWORD_PTR context);

// Opens the topic of `context` in the help file; for HELP_QUIT, the file's default topic. Without
// a viewer nothing happens.
void ShowHelp(const CString& helpFile, DWORD_PTR context, UINT command);
