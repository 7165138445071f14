// C++ exports: the short forms of RunWQPCPanal, and the caller's wish for a language.
#pragma once

#include "q9ixatdx/q9ixatdx.h"

// What is left out is null, and the mode is 0.
Q9_API LONG RunWQPCPanal(const char* lpszLogName, const char* lpszNetType);
Q9_API LONG RunWQPCPanal(const char* lpszLogName);
Q9_API LONG RunWQPCPanal();

// Records a letter, a language name, or the calling application "Zolma" or "Keldaro", until the
// library is unloaded. Does nothing once a language is chosen, which is usually at load.
Q9_API void WQSP_SetLanguage(const char* lpszLanguage);
