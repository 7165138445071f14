// What Windows knows about a board's device, as the device-access library Q9OSOINX.DLL tells it.
#pragma once

#include <windows.h>
// After <windows.h>, whose types it uses.
#include <cfg.h>

#include <optional>

#include "base/caller_buffer.h"
#include "q9ixatdx/boards.hpp"
#include "q9ixatdx/q9ixatdx.h"

inline constexpr char kDeviceLibrary[] = "Q9OSOINX.DLL";

// A request together with the buffers that it points to.
class DeviceQuery {
 public:
  explicit DeviceQuery(DWORD kind);
  DeviceQuery(const DeviceQuery&) = delete;
  DeviceQuery& operator=(const DeviceQuery&) = delete;

  // Makes `text` the parameter, cut to the length that the device-access library expects at most.
  void SetText(const CString& text);

  // The first text of the answer, if its length is a possible one.
  std::optional<CString> Location() const;

  DEVICE_STATE_REQUEST request = {};

 private:
  char m_parameter[kTextCapacity] = {};
  char m_text1[kTextCapacity] = {};
  char m_text2[kTextCapacity] = {};
  DWORD m_length1 = 0;
  DWORD m_length2 = 0;
};

// WQSP_GetDeviceState for the one device that the request picks.
LONG WQSP_GetDeviceStateEx(const char* lpszHardwareId, DEVICE_STATE_REQUEST* pRequest,
                           DWORD* pdwStatus, DWORD* pdwProblem);

// A named text about a device. A library without that entry gives ERROR_PROC_NOT_FOUND.
LONG WQSP_GetBoardInformationEx(const char* lpszHardwareId, const char* lpszName, char* lpszValue,
                                DWORD* pdwSize);

// Whether `text` contains, with case, the name of any value of the key.
bool ContainsValueName(const CString& text, const char* key);

// Whether the board definition rules out the device that has this display text.
BOOL IsIeDeviceNotSupported(CString sDeviceID, CString sDisplayText);
