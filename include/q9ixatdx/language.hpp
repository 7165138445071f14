// C++ export: the language in which this process shows its texts.
#pragma once

#include "framework/cstring.h"
#include "q9ixatdx/api.h"

// Tries the command line and Windows' own language, then what the calling program left in the
// registry, and ends with English. `langExt` is empty or one letter (see GetLanguage); `name` is a
// word such as "ENGLISH", a three-letter abbreviation, or empty.
Q9_API void WQSP_GetLanguage(CString& name, CString& langExt);
