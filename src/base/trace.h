// How functions trace: one TraceCall on entry, and TRACE_DETAIL or TRACE_ERROR where there is news.
//
//   LONG LogNameDel(const char* lpszLogName) {
//     TraceCall trace("lpszLogName=%s", lpszLogName);
//     if (IsEmpty(lpszLogName)) return trace.Result(ERROR_INVALID_PARAMETER);
#pragma once

#include <string_view>
#include <type_traits>

#include "base/Q9otrc.h"
#include "framework/cstring.h"

struct TraceSite {
  const char* function;
  const char* file;
  int line;
};

// Writes one line, labelled with the site's function, whose text is `mark` and the formatted rest.
[[gnu::format(gnu_printf, 5, 6)]] void TraceLine(DWORD level, const char* component,
                                                 const TraceSite& site, const char* mark,
                                                 const char* format, ...);

// A printf format and its arguments, which are evaluated only when the level is on. The line names
// the kTraceComponent that the statement's scope sees.
#define TRACE_DETAIL(...) TRACE_AT_LEVEL(kTraceDetail, __VA_ARGS__)
#define TRACE_ERROR(...) TRACE_AT_LEVEL(kTraceExit, __VA_ARGS__)
#define TRACE_AT_LEVEL(level, ...)                                                               \
  (Q9TRC_LevelIsOn(level)                                                                        \
       ? TraceLine(level, kTraceComponent.name, {__func__, __FILE__, __LINE__}, "", __VA_ARGS__) \
       : void())

// A format and the place where it stands. It compiles only if it has one conversion for each
// argument, with %s for texts and for nothing else.
template <class... Arguments>
struct TraceFormat {
  consteval TraceFormat(const char* format, const char* function = __builtin_FUNCTION(),
                        const char* file = __builtin_FILE(), int line = __builtin_LINE())
      : text(format), site{function, file, line} {
    std::string_view rest = format;
    const bool fits = (Takes<Arguments>(NextConversion(rest)) && ...) && !NextConversion(rest);
    if (!fits) FormatDoesNotFitArguments();
  }

  const char* text;
  TraceSite site;

 private:
  static void FormatDoesNotFitArguments();

  static constexpr char NextConversion(std::string_view& rest) {
    const size_t at = rest.find_first_of("cdiupsxX", rest.find('%'));
    if (at == rest.npos) return '\0';
    const char conversion = rest[at];
    rest.remove_prefix(at + 1);
    return conversion;
  }

  template <class Argument>
  static constexpr bool Takes(char conversion) {
    if (conversion == 'p') return std::is_pointer_v<Argument>;
    if (std::is_convertible_v<Argument, const char*>) return conversion == 's';
    return conversion && conversion != 's' &&
           (std::is_integral_v<Argument> || std::is_enum_v<Argument>);
  }
};

// Traces a function's entry with its arguments, and its exit with its result. Pass the arguments as
// they are (a CString or a null text is fine) and compute nothing for it. A function without
// arguments passes "".
class TraceCall {
 public:
  // The component of the lines, for a caller that is not part of kComponentLibrary.
  struct Component {
    const char* name;
  };

  template <class... Arguments>
  explicit TraceCall(TraceFormat<std::type_identity_t<Arguments>...> format,
                     const Arguments&... arguments)
      : TraceCall(Component{kComponentLibrary}, format, arguments...) {}

  template <class... Arguments>
  TraceCall(Component component, TraceFormat<std::type_identity_t<Arguments>...> format,
            const Arguments&... arguments)
      : m_component(component.name), m_site(format.site) {
    if (Q9TRC_LevelIsOn(kTraceEntry)) {
      TraceLine(kTraceEntry, m_component, m_site, ">> ", format.text, Plain(arguments)...);
    }
  }

  TraceCall(const TraceCall&) = delete;
  TraceCall& operator=(const TraceCall&) = delete;

  ~TraceCall() {
    if (!m_left && Q9TRC_LevelIsOn(kTraceExit))
      TraceLine(kTraceExit, m_component, m_site, "<<", "%s", "");
  }

  // Each returns its argument.
  LONG Result(LONG result, int line = __builtin_LINE()) {
    if (Leave(line)) TraceLine(kTraceExit, m_component, m_site, "<< ", "%ld", result);
    return result;
  }
  CString Result(CString result, int line = __builtin_LINE()) {
    if (Leave(line)) TraceLine(kTraceExit, m_component, m_site, "<< ", "%s", result.c_str());
    return result;
  }

 private:
  static const char* Plain(const CString& text) { return text; }
  template <class Argument>
  static auto Plain(const Argument& argument) {
    return argument;
  }

  // True when the exit line is wanted.
  bool Leave(int line) {
    m_left = true;
    m_site.line = line;
    return Q9TRC_LevelIsOn(kTraceExit);
  }

  const char* m_component;
  TraceSite m_site;
  bool m_left = false;
};

// The component of the library's lines. A class of another component declares a static
// kTraceComponent of its own, which the TRACE_ statements of its members then name, and passes it
// to its TraceCalls.
inline constexpr TraceCall::Component kTraceComponent{kComponentLibrary};
