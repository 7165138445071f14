// Running the code that a parameter set names: its property entry and its hook.
#include "base/names.h"
#include "base/resource_ids.h"
#include "base/trace.h"
#include "config/lists.h"
#include "config/values.h"
#include "services/q9ixaSS_libraries.h"

namespace {

constexpr char kValueWriteParams[] = "AUT9_WriteParams";
constexpr char kValueWriteDll[] = "AUT9_WriteDLL";

CString NdiText(const char* logDevice, const char* name) {
  CString text;
  WQSP_LogDeviceGetNdi(logDevice, name, &text);
  return text;
}

// A set that takes part at all has its hook on exactly while it is visible. Most already have the
// right word, and rewriting it would cost a write, and a change notice to every watcher, per set.
void SwitchHook(const char* logDevice) {
  CString on;
  if (WQSP_LogDeviceGetNdi(logDevice, kValueWriteParams, &on) != ERROR_SUCCESS) return;
  const char* wanted = IsTrue(NdiText(logDevice, kValueHidden)) ? kFalse : kTrue;
  if (on != wanted) WQSP_LogDeviceSetNdi(logDevice, kValueWriteParams, wanted);
}

// False when the set has no hook that can be called.
bool RunHook(const char* logDevice) {
  if (!IsTrue(NdiText(logDevice, kValueWriteParams))) return false;
  const auto name = EntryName::Parse(NdiText(logDevice, kValueWriteDll));
  if (!name || name->function.IsEmpty()) return false;

  const LoadedEntry<Q9_HOOK_ENTRY> hook(*name, IDS_WARNING);
  if (!hook) return false;
  hook(logDevice);
  return true;
}

}  // namespace

LONG LogDeviceCallDLL(HWND owner, const char* lpszLogDevice) {
  TraceCall trace("lpszLogDevice=%s", lpszLogDevice);
  CString value;
  if (const LONG result = WQSP_LogDeviceGetNdi(lpszLogDevice, kValuePropSheet, &value)) {
    return trace.Result(result);
  }
  const auto name = EntryName::Parse(value);
  if (!name) return trace.Result(WQSP_ERR_NO_DLL_NAME);
  return trace.Result(
      WQSP_LogDeviceCallDLL(owner, name->library, name->function, lpszLogDevice, lpszLogDevice));
}

LONG WQSP_Aut9_Update() {
  TraceCall trace("");
  CStringList logDevices;
  ListLogDevices(logDevices, ListEnd::kAnyRefusal);
  for (const CString& logDevice : logDevices) SwitchHook(logDevice);
  for (const CString& logDevice : logDevices) {
    if (RunHook(logDevice)) break;
  }
  return trace.Result(ERROR_SUCCESS);
}
