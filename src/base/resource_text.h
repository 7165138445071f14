// Texts of the current language's string table that take arguments.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

#include "base/resource_ids.h"
#include "framework/cstring.h"

// Puts the arguments in place of the text's "%s" and "%d", in order. This is no printf, so a
// language library with a wrong text can do no harm.
CString FormatResString(UINT id, std::initializer_list<CString> arguments);
inline CString FormatResString(UINT id, const CString& first, const CString& second = {}) {
  return FormatResString(id, {first, second});
}
inline CString FormatResString(UINT id, LONG number) {
  return FormatResString(id, std::to_string(number));
}
