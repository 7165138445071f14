// The trace's settings, as the key TrcParams holds them.
#pragma once

#include <windows.h>

#include <optional>

#include "base/Q9otrc_filter.h"
#include "base/Q9otrc_line.h"
#include "framework/cstring.h"

enum class TraceOutput { kDriver, kCom1, kCom2, kPipe, kFile, kRing, kDebugger, kHub };

// Plain data, so that it is usable before and after the library's other globals.
struct TraceSettings {
  // These return to their defaults when their value is missing.
  DWORD level = 0;
  TraceLineFormat format = TraceLineFormat::kLong;
  TraceOutput output = TraceOutput::kFile;
  int consultSeconds = 0;
  TraceFilters filters;

  // These keep what an earlier read found.
  struct Kept {
    DWORD topics = 0;
    DWORD ringSize = 2'000'000;
    DWORD fileSizeLimit = 2'097'152;
    char fileBase[MAX_PATH] = R"(C:\TMP\Q9FILE)";
  } kept;
};

// `topicsName` names the value with the topic mask, and may be null.
TraceSettings Q9TRC_ReadSettings(const TraceSettings::Kept& kept, const char* topicsName);

// A text of the machine's registry, if it is a REG_SZ of at most 259 characters. The trace reads it
// without the registry layer, which itself traces.
std::optional<CString> Q9TRC_RegGetString(const char* key, const char* name);
