#include "base/Q9otrc.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "base/Q9otrc_hub.h"
#include "base/Q9otrc_output.h"
#include "base/shared_section.h"
#include "base/shared_security.h"
#include "framework/mutex.h"
#include "framework/text.h"

namespace {

constexpr char kMutexName[] = "Q9TRACE_MUTEX";
constexpr char kCounterName[] = "Q9TRACE_SECTION";
constexpr DWORD kLockTimeout = 10'000;

constinit CMutex g_mutex;
constinit SharedSection g_counter;
constinit TraceSettings g_settings;
constinit std::time_t g_lastRead = 0;

// Stands in while the shared counter is not mapped. It differs from g_dwQ9TrcLastChange at first.
constinit volatile DWORD g_privateCounter = 1;

// Later reads of the settings bring no attributes, yet may be the first to select the ring.
constinit SECURITY_ATTRIBUTES* g_security = nullptr;

// A statement must not disturb the error that its function is about to look at.
class KeptErrors {
 public:
  ~KeptErrors() {
    errno = m_errno;
    SetLastError(m_lastError);
  }

 private:
  DWORD m_lastError = GetLastError();
  int m_errno = errno;
};

struct [[nodiscard]] TraceLock {
  TraceLock() { Q9TRC_Enter_Critical(); }
  ~TraceLock() { Q9TRC_Leave_Critical(); }
};

void ReportNoObject(const char* object) {
  OutputDebugStringA(
      Format("ERROR: Can't create %s, GetLastError()=%lu \n", object, GetLastError()));
}

void Q9TRC_CreateMutex() {
  g_mutex = CMutex(MachineWideName(kMutexName), g_security);
  if (!g_mutex) ReportNoObject("Q9TRC_MUTEX");
}

void Q9TRC_CreateSection() {
  if (!g_counter.Open(MachineWideName(kCounterName), sizeof(DWORD), g_security))
    return ReportNoObject("Q9TRC_SECTION");
  g_pQ9TrcChangeCounter = reinterpret_cast<DWORD*>(g_counter.Bytes().data());
}

bool ConsultIsDue() {
  return g_settings.consultSeconds != 0 &&
         std::time(nullptr) - g_lastRead >= g_settings.consultSeconds;
}

const char* FormatList(const char* format, va_list arguments) {
  static char text[kTraceFormatCapacity];
  std::vsnprintf(text, sizeof text, format, arguments);
  return text;
}

}  // namespace

constinit std::atomic<volatile DWORD*> g_pQ9TrcChangeCounter = &g_privateCounter;

void Q9TRC_Init(SECURITY_ATTRIBUTES* sa) {
  if (sa) g_security = sa;
  const TraceLock lock;
  if (!g_counter.IsOpen()) Q9TRC_CreateSection();

  // The counter comes first: a change made during the read then causes another.
  g_dwQ9TrcLastChange = *g_pQ9TrcChangeCounter;
  g_lastRead = std::time(nullptr);
  g_settings = Q9TRC_ReadSettings(g_settings.kept, g_pszQ9TrcAppLevelName);
  g_dwQ9TrcLevel = g_settings.level;
  g_dwQ9TrcAppLevel = g_settings.kept.topics;
  Q9TRC_OpenOutput(g_settings, g_security);
}

void Q9TRC_InitEx(SECURITY_ATTRIBUTES* sa, const char* appLevelValueName) {
  g_pszQ9TrcAppLevelName = appLevelValueName;
  Q9TRC_Init(sa);
}

void Q9TRC_Exit() {
  {
    const TraceLock lock;
    Q9TRC_CloseOutputs();
    g_pQ9TrcChangeCounter = &g_privateCounter;
    g_counter.Close();
  }
  g_mutex = {};
  g_security = nullptr;
}

void Q9TRC_SettingsChanged() {
  const TraceLock lock;
  *g_pQ9TrcChangeCounter = *g_pQ9TrcChangeCounter + 1;
  Q9TRC_Init(nullptr);
  if (g_settings.output == TraceOutput::kHub) Q9TRC_HubSettingsChanged();
}

int Q9TRC_Enter_Critical() {
  if (!g_mutex) Q9TRC_CreateMutex();
  g_mutex.Lock(kLockTimeout);
  return 1;
}

void Q9TRC_Leave_Critical() { g_mutex.Unlock(); }

const char* Q9TRC_Format(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const char* text = FormatList(format, arguments);
  va_end(arguments);
  return text;
}

void Q9TRC_Statement(DWORD level, const char* label, const char* component, const char* sourceFile,
                     int line, const char* format, ...) {
  const KeptErrors kept;
  const TraceLock lock;
  // Another thread may have read the settings since the statement's guard let it pass.
  if (!Q9TRC_LevelIsOn(level)) return;

  va_list arguments;
  va_start(arguments, format);
  const char* text = FormatList(format, arguments);
  va_end(arguments);
  Q9TRC_Write(label, level, component, 0, g_wQ9TrcErrorId, sourceFile, line, text);
}

void Q9TRC_Write(const char* label, DWORD level, const char* component, DWORD error, WORD errorId,
                 const char* sourceFile, int line, const char* text) {
  const KeptErrors kept;
  if (ConsultIsDue() || Q9TRC_CounterMoved()) {
    Q9TRC_Init(nullptr);
    if (!(g_dwQ9TrcLevel & level)) return;
  }
  if (!Q9TRC_Filter(g_settings.filters, g_pszQ9TrcModule, component, label, text)) return;
  const TraceRecord record = {g_pszQ9TrcModule, level, component, error, errorId, label,
                              sourceFile,       line,  text};
  Q9TRC_Output(g_settings, Q9TRC_BuildLine(record, g_settings.format));
}
