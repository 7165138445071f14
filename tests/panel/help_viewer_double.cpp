// Stands in for the help viewer, and leaves each request in the variable Q9_HELP_REQUEST.
#include <windows.h>

#include <string>

extern "C" __declspec(dllexport) HWND WINAPI
    HtmlHelpA(HWND /*owner*/, const char* file, UINT command, DWORD_PTR /*data*/) {
  SetEnvironmentVariableA("Q9_HELP_REQUEST", (std::to_string(command) + ' ' + file).c_str());
  return nullptr;
}
