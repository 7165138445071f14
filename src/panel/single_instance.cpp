#include "panel/single_instance.h"

#include "base/names.h"
#include "base/shared_security.h"
#include "base/trace.h"
#include "panel/messages.h"
#include "q9ixatdx/system.hpp"

namespace {

constexpr char kPanelMutex[] = "Q9IXATDX_MUTEX";
constexpr char kSilentMutex[] = "Q9IXATDX_MUTEX_SILENT";
constexpr char kSessionMutex[] = "Q9IXATDX_MUTEX_TS";

struct Marker {
  Marker(const CString& name, SECURITY_ATTRIBUTES* security)
      : mutex(name, security), existed(mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
    if (!mutex) TRACE_ERROR("no mutex %s, error %lu", name.c_str(), GetLastError());
  }

  CMutex mutex;
  bool existed;
};

Marker MachineMarker(const char* name) { return {MachineWideName(name), &g_sa}; }

Marker SessionMarker(DWORD session) {
  const CString suffix = WQSP_IsTerminalServicesEnabled() ? Format("Snr_%lu", session) : CString();
  return {kSessionMutex + suffix, nullptr};
}

// A panel in the user's own session needs no words: it is on the screen.
void TellOfOtherPanel(DWORD session) {
  UINT text = IDS_ACTIVE_IN_BACKGROUND;
  if (!MachineMarker(kSilentMutex).existed) {
    if (SessionMarker(session).existed) return;
    text = IDS_ACTIVE_IN_OTHER_SESSION;
  }
  ShowMessage(nullptr, text, IDS_WARNING, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

bool SingleInstance::Claim(bool silent, DWORD session) {
  Marker panel = MachineMarker(kPanelMutex);
  if (!panel.mutex) return false;
  if (panel.existed) {
    // An open message box must not keep the mutex alive after the other panel has ended.
    panel.mutex = {};
    if (!silent) TellOfOtherPanel(session);
    return false;
  }

  m_hQDVMutex = std::move(panel.mutex);
  if (silent) {
    m_hQDVSilentMutex = MachineMarker(kSilentMutex).mutex;
  } else {
    m_hQDVTsMutex = SessionMarker(session).mutex;
  }
  return true;
}
