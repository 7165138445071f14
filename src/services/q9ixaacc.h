// CQ9IxaAcc: the user's role, and the rights that follow from it.
#pragma once

#include "base/Compatib.h"

enum UserRole : DWORD {
  UNKNOWN_USER = 0,
  STANDARD_USER = 1,
  WQSP_LOCALE_KELDARO_USER = 2,  // the configuration server lets this user save parameters
  WQSP_LOCALE_SETUP_USER = 10,   // may write the keys of the driver services
};

// Call Init before asking for a right. Before NT 6 every role has every right.
class CQ9IxaAcc {
 public:
  explicit CQ9IxaAcc(DWORD dwMode) : m_dwMode(dwMode) {}
  virtual ~CQ9IxaAcc() = default;

  // Both always give 0: a user about whom nothing can be found out is a standard user. A second
  // WQSP_GetUserRole asks the server again, but not the registry.
  LONG Init(OsVersion version = OsVersion::Current());
  LONG WQSP_GetUserRole();

  UserRole Role() const { return m_nUserRole; }
  DWORD Mode() const { return m_dwMode; }

  BOOL CanInstallDrivers() const { return m_bXP || m_nUserRole == WQSP_LOCALE_SETUP_USER; }
  BOOL CanCallDiagnostic() const { return CanInstallDrivers(); }
  BOOL CanChangeConfiguration() const {
    return CanInstallDrivers() || m_nUserRole == WQSP_LOCALE_KELDARO_USER;
  }
  BOOL CanChangeBoardMapping() const { return CanChangeConfiguration(); }
  BOOL IsReadOnly() const { return !m_bXP && m_nUserRole == STANDARD_USER; }

  // Whether the user is an administrator whose filtered token lacks one of the rights.
  BOOL CanBeLifted() const;

  // Every group has the rights word 1.
  static LONG WQSP_GetAccessRigths(int userGroup, DWORD* rights);

  // Kept for the panel: the selected parameter set can be changed only with raised rights.
  BOOL CurrentConfigurationNeedsLift = FALSE;

 private:
  static constexpr LONG kNotTested = -1;

  LONG m_nErrService = kNotTested;
  UserRole m_nUserRole = UNKNOWN_USER;
  DWORD m_dwMode;
  BOOL m_bVista = FALSE;
  BOOL m_bXP = FALSE;
};
