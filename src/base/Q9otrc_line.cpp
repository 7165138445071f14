#include "base/Q9otrc_line.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <span>

#include "base/Q9otrc.h"

namespace {

struct LevelCode {
  DWORD level;
  const char* code;
};

constexpr LevelCode kLevelCodes[] = {
    {0x00, "##"},       {0x01, "PA"},        {0x02, "PX"},       {0x04, "PE"},
    {0x08, "FA"},       {0x10, "FR"},        {0x20, "FW"},       {0x40, "FM"},
    {0x80, "FE"},       {0x01000000, "L7"},  {0x10000000, "AI"}, {0x20000000, "L2"},
    {0x40000000, "L4"}, {kTraceTopic, "--"},
};

// The levels whose lines show an error: "PE" and "FE".
constexpr DWORD kErrorLevels = 0x04 | 0x80;

constexpr int kMostBytesPerLine = 32;

const char* CodeOf(DWORD level) {
  const auto found = std::ranges::find(kLevelCodes, level, &LevelCode::level);
  return found == std::end(kLevelCodes) ? "??" : found->code;
}

char LetterOf(TraceLineFormat format) {
  return format == TraceLineFormat::kShort ? 'S' : format == TraceLineFormat::kTime ? 'T' : 'L';
}

const char* FileNameOf(const char* path) {
  return path + (std::string_view(path).find_last_of("\\/") + 1);
}

// Always eight characters.
void AddError(TraceLineBuffer& line, const TraceRecord& record) {
  const LONG error = static_cast<LONG>(record.error);
  if (!(record.level & kErrorLevels)) {
    line.Add("%8s", "");
  } else if (error >= -1 && error <= 1) {
    line.Add("%2ld  %04x", error, record.errorId);
  } else {
    line.Add("%08lx", record.error);
  }
}

void AddTimeOfDay(TraceLineBuffer& line) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  line.Add("%02u:%02u:%02u,%03u", now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
}

// The last five digits of the high-resolution counter's seconds, and six decimals.
void AddCounterTime(TraceLineBuffer& line) {
  LARGE_INTEGER ticks = {}, frequency = {};
  QueryPerformanceCounter(&ticks);
  QueryPerformanceFrequency(&frequency);
  const long long perSecond = std::max(frequency.QuadPart, 1LL);
  line.Add("%05lld.%06lld", ticks.QuadPart / perSecond % 100'000,
           ticks.QuadPart % perSecond * 1'000'000 / perSecond);
}

TraceLineBuffer HexLine(int offset, std::span<const BYTE> bytes, int width) {
  TraceLineBuffer line;
  line.Add("0x%04x  ", offset & 0xFFFF);
  for (const BYTE byte : bytes) line.Add("%02x ", byte);
  line.Add("%*s", 3 * (width - static_cast<int>(bytes.size())) + 1, "");
  for (const BYTE byte : bytes) line.Add("%c", byte >= 0x20 && byte <= 0x7F ? byte : '.');
  return line;
}

}  // namespace

TraceLineBuffer& TraceLineBuffer::Add(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int added = std::vsnprintf(m_text + m_length, kCapacity - m_length, format, arguments);
  va_end(arguments);
  m_length = std::min(m_length + std::max(added, 0), kCapacity - 1);
  return *this;
}

TraceLineBuffer Q9TRC_BuildLine(const TraceRecord& record, TraceLineFormat format) {
  TraceLineBuffer line;
  if (format == TraceLineFormat::kText) return line.Add("%.34s %.256s ", record.label, record.text);

  line.Add("%c %8.8s %s %3.3s ", LetterOf(format), record.module, CodeOf(record.level),
           record.component);
  AddError(line, record);
  if (format == TraceLineFormat::kLong) {
    AddTimeOfDay(line.Add(" "));
    line.Add(" %.12s,%05d", FileNameOf(record.sourceFile), record.line);
  } else if (format == TraceLineFormat::kTime) {
    AddCounterTime(line.Add(" "));
  }
  return line.Add(" %.34s %.256s", record.label, record.text);
}

void Q9TRC_WriteHex(const char* label, DWORD level, const char* component, DWORD error,
                    WORD errorId, const char* sourceFile, int line, const BYTE* data, int length,
                    int bytesPerLine) {
  if (!data || bytesPerLine <= 0) return;
  const int width = std::min(bytesPerLine, kMostBytesPerLine);
  for (int offset = 0; offset < length; offset += width) {
    const std::span bytes(data + offset, std::min(width, length - offset));
    Q9TRC_Write(label, level, component, error, errorId, sourceFile, line,
                HexLine(offset, bytes, width).Text().data());
  }
}
