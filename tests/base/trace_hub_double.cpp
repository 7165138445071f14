// Stands in for the trace hub library: it notes each call, and fails those that the test names.
#include <string>

#include "base/Q9otrc_hub.h"

#define EXPORT extern "C" __declspec(dllexport)

EXPORT HubTraceOpenA TraceOpenA;
EXPORT HubTraceWrite TraceWrite;
EXPORT HubTraceCommand TraceCommand;
EXPORT HubTraceClose TraceClose;

namespace {

std::string g_calls;
std::string g_failing;

LONG Note(HANDLE hub, const std::string& function, const std::string& arguments) {
  g_calls += function + (hub == &g_calls ? "(" : "(wrong handle, ") + arguments + ")";
  return function == g_failing;
}

}  // namespace

EXPORT const std::string& Calls() { return g_calls; }
EXPORT void Fail(const char* function) { g_failing = function; }

LONG TraceOpenA(const char* metaInfoFile, const char* settingsFile, const char* settingsFolder,
                DWORD flags, const char* version, HANDLE* hub) {
  *hub = &g_calls;
  return Note(*hub, "open",
              std::string(metaInfoFile) + " " + settingsFile + " " + settingsFolder + " " +
                  std::to_string(flags) + " " + version);
}

LONG TraceWrite(HANDLE hub, DWORD a, DWORD b, DWORD c, const void* record, DWORD size) {
  return Note(hub, "write",
              std::to_string(a) + std::to_string(b) + std::to_string(c) + " " +
                  std::string(static_cast<const char*>(record), size));
}

LONG TraceCommand(HANDLE hub, DWORD command, const wchar_t* argument) {
  return Note(hub, "command",
              std::to_string(command) + " " + std::string(argument, argument + wcslen(argument)));
}

LONG TraceClose(HANDLE hub) { return Note(hub, "close", ""); }
