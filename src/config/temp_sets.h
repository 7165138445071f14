// Temporary parameter sets: their fixed names, and an owner that deletes one on every way out.
#pragma once

#include <windows.h>

#include "base/names.h"

// Collects the values that are to be spread over all sets of a board.
inline constexpr char kReplicationLogDevice[] = "WQSP_TEMP_LOG_DEVICE____REPLICATION";
// Shows a tip library the unsaved state of a set. This name lacks kTempLogDevicePrefix.
inline constexpr char kTipLogDevice[] = "WQSP_TEMP_TT_LOG_DEVICE____";

inline bool IsTempLogDevice(const char* name) {
  return StartsWithNoCase(name, kTempLogDevicePrefix) || EqualsNoCase(name, kTipLogDevice);
}

class TempLogDevice {
 public:
  TempLogDevice() = default;
  // Owns the temporary set of a fixed name, which need not exist yet. A name that is not that of a
  // temporary set is never deleted.
  explicit TempLogDevice(const char* name) : m_name(name) {}
  TempLogDevice(const TempLogDevice&) = delete;
  TempLogDevice& operator=(const TempLogDevice&) = delete;
  ~TempLogDevice() { Delete(); }

  // Each first deletes the set that is owned. After a failure none is owned.
  LONG CopyFrom(const char* logDevice);
  LONG CopyFromDefinition(const char* definition);

  // Writes the set over `logDevice`. A success ends the temporary set; a failure keeps it.
  LONG CommitTo(const char* logDevice);
  void Delete();

  // Empty when no set is owned.
  const CString& Name() const { return m_name; }

 private:
  CString m_name;
};
