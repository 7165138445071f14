// Has the shipped online access library report open connections, until the configuration is erased.
#pragma once

#include "base/names.h"
#include "support/registry.h"

enum class Through { kLogName, kLogDevice };

inline void SetOpenConnections(Through kind, const char* name, int count) {
  const char* family = kind == Through::kLogName ? "LogNames" : "LogDevices";
  reg::PutRaw(reg::Path(kKeyRoot, "OpenConnections", family), name,
              {REG_DWORD, std::string(reinterpret_cast<const char*>(&count), sizeof count)});
}
