#include "services/q9ixaacc.h"

#include "base/names.h"
#include "base/trace.h"
#include "q9ixatdx/q9ixatdx.h"
#include "q9ixatdx/registry.hpp"

LONG CQ9IxaAcc::Init(OsVersion version) {
  m_bVista = version.IsVistaOrGreater();
  m_bXP = !m_bVista;
  return WQSP_GetUserRole();
}

LONG CQ9IxaAcc::WQSP_GetUserRole() {
  TraceCall trace("");
  if (m_nErrService == kNotTested) m_nErrService = Q9RegKeyExists(kKeyServices, KEY_WRITE);

  if (m_nErrService == ERROR_SUCCESS) {
    m_nUserRole = WQSP_LOCALE_SETUP_USER;
  } else {
    m_nUserRole = WQSP_CanSaveParameters() ? WQSP_LOCALE_KELDARO_USER : STANDARD_USER;
  }
  TRACE_DETAIL("role %lu", static_cast<DWORD>(m_nUserRole));
  return trace.Result(ERROR_SUCCESS);
}

BOOL CQ9IxaAcc::CanBeLifted() const {
  if (!m_bVista) return FALSE;
  BOOL isAdmin = FALSE;
  WQSP_IsUserAdmin(&isAdmin);
  // Who may install drivers has all the other rights too.
  return isAdmin && !CanInstallDrivers();
}

LONG CQ9IxaAcc::WQSP_GetAccessRigths(int /*userGroup*/, DWORD* rights) {
  if (!rights) return ERROR_INVALID_PARAMETER;
  *rights = 1;
  return ERROR_SUCCESS;
}
