// The layout of a trace line.
#pragma once

#include <windows.h>

#include <string_view>

enum class TraceLineFormat { kShort = 1, kLong, kTime, kText };

// What one statement has to say.
struct TraceRecord {
  const char* module;
  DWORD level;
  const char* component;
  DWORD error;
  WORD errorId;
  const char* label;
  const char* sourceFile;
  int line;
  const char* text;
};

// A line under construction. What does not fit is left out; no line of the formats is that long.
class TraceLineBuffer {
 public:
  static constexpr size_t kCapacity = 368;

  [[gnu::format(gnu_printf, 2, 3)]] TraceLineBuffer& Add(const char* format, ...);

  // Followed by a terminator.
  std::string_view Text() const { return {m_text, m_length}; }

 private:
  char m_text[kCapacity] = {};
  size_t m_length = 0;
};

// The line has no line end: each output adds its own.
TraceLineBuffer Q9TRC_BuildLine(const TraceRecord& record, TraceLineFormat format);
