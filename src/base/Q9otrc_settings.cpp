#include "base/Q9otrc_settings.h"

#include <cstdlib>

#include "base/names.h"
#include "framework/handle.h"

namespace {

template <class Choice>
struct Named {
  const char* name;
  Choice choice;
};

constexpr Named<TraceLineFormat> kFormats[] = {
    {"SHORT", TraceLineFormat::kShort},
    {"LONG", TraceLineFormat::kLong},
    {"TIME", TraceLineFormat::kTime},
    {"TEXT", TraceLineFormat::kText},
};

constexpr Named<TraceOutput> kOutputs[] = {
    {"VXD", TraceOutput::kDriver},   {"COM1", TraceOutput::kCom1},    {"COM2", TraceOutput::kCom2},
    {"PIPE", TraceOutput::kPipe},    {"FILE", TraceOutput::kFile},    {"SM", TraceOutput::kRing},
    {"DBG", TraceOutput::kDebugger}, {"Q9TRCHUB", TraceOutput::kHub},
};

std::optional<CString> Setting(const char* name) {
  return Q9TRC_RegGetString(kKeyTraceParams, name);
}
CString Text(const char* name) { return Setting(name).value_or(""); }

template <class Choice, size_t Count>
void ReadChoice(const char* name, const Named<Choice> (&choices)[Count], Choice& choice) {
  const CString text = Text(name);
  for (const auto& named : choices) {
    if (EqualsNoCase(text, named.name)) choice = named.choice;
  }
}

bool ReadMask(const char* name, DWORD& mask) {
  const std::optional<CString> text = Setting(name);
  if (text) mask = std::strtoul(*text, nullptr, 0);
  return text.has_value();
}

void ReadSize(const char* name, DWORD& size) {
  if (const long number = std::atol(Text(name)); number > 0) size = number;
}

CString Q9TRC_MakeFileBase(CString path, const CString& fileName) {
  if (path.IsEmpty()) path = R"(C:\Tmp)";
  if (path.Right(1) != "\\") path += '\\';
  return path + (fileName.IsEmpty() ? CString("Q9File") : Split(fileName, ".").front());
}

void ReadFileSettings(TraceSettings::Kept& kept) {
  ReadSize("Byte/File", kept.fileSizeLimit);
  const CString path = Text("Path"), fileName = Text("FileName");
  if (!path.IsEmpty() || !fileName.IsEmpty())
    CopyCut(kept.fileBase, Q9TRC_MakeFileBase(path, fileName));
}

}  // namespace

TraceSettings Q9TRC_ReadSettings(const TraceSettings::Kept& kept, const char* topicsName) {
  TraceSettings settings;
  settings.kept = kept;
  settings.consultSeconds = std::atoi(Text("Consult"));
  ReadChoice("Format", kFormats, settings.format);
  if (ReadMask("Level", settings.level) && topicsName) ReadMask(topicsName, settings.kept.topics);

  CopyCut(settings.filters.fctName, Text("FctName"));
  CopyCut(settings.filters.module, Text("Module"));
  CopyCut(settings.filters.string, Text("String"));
  CopyCut(settings.filters.traceId, Text("TraceId"));

  ReadChoice("Output", kOutputs, settings.output);
  if (settings.output == TraceOutput::kRing) ReadSize("sm_size", settings.kept.ringSize);
  if (settings.output == TraceOutput::kFile) ReadFileSettings(settings.kept);
  return settings;
}

std::optional<CString> Q9TRC_RegGetString(const char* key, const char* name) {
  UniqueKey opened;
  char text[MAX_PATH];
  DWORD type = REG_NONE, size = sizeof text;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_QUERY_VALUE, opened.Put()) != ERROR_SUCCESS ||
      RegQueryValueExA(opened.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) !=
          ERROR_SUCCESS ||
      type != REG_SZ || size == 0) {
    return std::nullopt;
  }
  return CString(text, size);
}
