// The trace library: its statements, its lock, its start and its end. Most code wants base/trace.h.
#pragma once

#include <windows.h>

#include <atomic>

inline constexpr DWORD kTraceEntry = 0x08;
inline constexpr DWORD kTraceDetail = 0x40;
inline constexpr DWORD kTraceExit = 0x80;  // errors too
inline constexpr DWORD kTraceTopic = 0xFFFFFFFF;

inline constexpr size_t kTraceFormatCapacity = 1024;

inline constexpr char kComponentLibrary[] = "QDV";
inline constexpr char kComponentApplet[] = "MCP";

// All levels are on until the settings are read, so that the first statement causes the read.
inline std::atomic<DWORD> g_dwQ9TrcLevel = 0xFFFFFFFF;
inline std::atomic<DWORD> g_dwQ9TrcAppLevel = 0;
inline const char* g_pszQ9TrcAppLevelName = nullptr;
inline const char* g_pszQ9TrcModule = "Q9IXATDX";
inline WORD g_wQ9TrcErrorId = 0;

// A tool that changes the settings increments the counter, which all processes share.
extern std::atomic<volatile DWORD*> g_pQ9TrcChangeCounter;
inline std::atomic<DWORD> g_dwQ9TrcLastChange = 0;

inline bool Q9TRC_CounterMoved() { return *g_pQ9TrcChangeCounter != g_dwQ9TrcLastChange; }
inline bool Q9TRC_LevelIsOn(DWORD level) {
  return (g_dwQ9TrcLevel & level) || Q9TRC_CounterMoved();
}
inline bool Q9TRC_TopicIsOn(DWORD topics) {
  return (g_dwQ9TrcLevel && (g_dwQ9TrcAppLevel & topics)) || Q9TRC_CounterMoved();
}

// Trace statements. They are macros so that one that is off evaluates no argument. After the label,
// component, file and line come a printf format and its arguments.
#define Q9TRC_Trace(level, ...) \
  (Q9TRC_LevelIsOn(level) ? Q9TRC_Statement(level, __VA_ARGS__) : void())
#define Q9TRC_TraceTopic(topics, ...) \
  (Q9TRC_TopicIsOn(topics) ? Q9TRC_Statement(kTraceTopic, __VA_ARGS__) : void())

// Locks, formats and writes. Leaves errno and GetLastError as they were.
[[gnu::format(gnu_printf, 6, 7)]] void Q9TRC_Statement(DWORD level, const char* label,
                                                       const char* component,
                                                       const char* sourceFile, int line,
                                                       const char* format, ...);

// Reads the settings and opens the output. `sa` secures the shared objects, also those made later,
// and must last until Q9TRC_Exit; null keeps what an earlier call gave.
void Q9TRC_Init(SECURITY_ATTRIBUTES* sa);
// The same, with the name of the setting that holds the topic mask.
void Q9TRC_InitEx(SECURITY_ATTRIBUTES* sa, const char* appLevelValueName);
void Q9TRC_Exit();

// For a tool that has changed the settings: makes every process read them again.
void Q9TRC_SettingsChanged();

// The lock of all statements of all processes. It gives up waiting after ten seconds; always 1.
int Q9TRC_Enter_Critical();
void Q9TRC_Leave_Critical();

// The rest needs the lock.

// The result is cut to 1023 characters and valid until the next call.
[[gnu::format(gnu_printf, 1, 2)]] const char* Q9TRC_Format(const char* format, ...);

// Filters a line, lays it out and sends it to the output.
void Q9TRC_Write(const char* label, DWORD level, const char* component, DWORD error, WORD errorId,
                 const char* sourceFile, int line, const char* text);

// Writes `data` as lines of offset, hexadecimal bytes and characters; at most 32 bytes to a line.
void Q9TRC_WriteHex(const char* label, DWORD level, const char* component, DWORD error,
                    WORD errorId, const char* sourceFile, int line, const BYTE* data, int length,
                    int bytesPerLine);
