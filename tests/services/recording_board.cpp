// A board library whose entries note each call in an environment variable, which outlives it.
#include <string>

#include "q9ixatdx/board.h"

namespace {

void Note(const std::string& call) {
  char calls[1024] = {};
  GetEnvironmentVariableA("BOARD_CALLS", calls, sizeof calls);
  SetEnvironmentVariableA("BOARD_CALLS", (calls + call + ';').c_str());
}

std::string Number(const void* pointer) {
  return std::to_string(reinterpret_cast<UINT_PTR>(pointer));
}

}  // namespace

extern "C" {
__declspec(dllexport) Q9_PROPERTY_ENTRY Properties;
__declspec(dllexport) Q9_PAGE_ENTRY AddPage;
__declspec(dllexport) Q9_HOOK_ENTRY Hook;
}

LONG Properties(HWND owner, const char* lpszLogDevice, const char* lpszCaption) {
  Note("Properties(" + Number(owner) + ", " + lpszLogDevice + ", " + lpszCaption + ')');
  return IDRETRY;
}

LONG AddPage(CPropertySheet* sheet) {
  Note("AddPage(" + Number(sheet) + ')');
  return IDIGNORE;
}

void Hook(const char* lpszLogDevice) { Note(std::string("Hook(") + lpszLogDevice + ')'); }
