#include "base/Q9otrc_output.h"

#include "base/Q9otrc_files.h"
#include "base/Q9otrc_hub.h"
#include "base/Q9otrc_ring.h"
#include "base/shared_security.h"
#include "framework/handle.h"

namespace {

constexpr char kRingName[] = "Q9KQW_Trace";
constexpr char kDriverName[] = R"(\\.\Q9ONLINX.VXD)";
constexpr DWORD kDriverTakeLine = 2;

UniqueHandle g_driver;

void OpenDriver(const TraceSettings& settings) {
  if (g_driver) return;
  g_driver.Reset(
      CreateFileA(kDriverName, 0, 0, nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  if (g_driver) return;
  Q9TRC_WriteError(settings, GetLastError() == ERROR_NOT_SUPPORTED
                                 ? "Unable to open VxD, device does not support DeviceIOCTL"
                                 : "Unable to open VxD, got error code !");
}

void SendToDriver(std::string_view line) {
  DWORD returned = 0;
  DeviceIoControl(g_driver.Get(), kDriverTakeLine, const_cast<char*>(line.data()),
                  static_cast<DWORD>(line.size() + 1), nullptr, 0, &returned, nullptr);
}

}  // namespace

void Q9TRC_OpenOutput(const TraceSettings& settings, SECURITY_ATTRIBUTES* sa) {
  switch (settings.output) {
    case TraceOutput::kDriver:
      return OpenDriver(settings);
    case TraceOutput::kPipe:
      return Q9TRC_WriteError(
          settings, "Fehler im ZOLMA-Tracesystem, bitte wenden Sie sich an den Hersteller !");
    case TraceOutput::kFile:
      return Q9TRC_ChooseFile(settings.kept.fileBase);
    case TraceOutput::kRing:
      return Q9TRC_SmOpen(MachineWideName(kRingName), settings.kept.ringSize, sa);
    case TraceOutput::kHub:
      return Q9TRC_HubLoad();
    case TraceOutput::kCom1:
    case TraceOutput::kCom2:
    case TraceOutput::kDebugger:
      return;
  }
}

void Q9TRC_Output(const TraceSettings& settings, TraceLineBuffer line) {
  switch (settings.output) {
    case TraceOutput::kDriver:
      return SendToDriver(line.Text());
    case TraceOutput::kFile:
      return Q9TRC_FileWrite(settings.kept.fileBase, settings.kept.fileSizeLimit,
                             line.Add("\n").Text());
    case TraceOutput::kRing:
      return Q9TRC_SmWrite(line.Add("\r\n").Text());
    case TraceOutput::kDebugger:
      return OutputDebugStringA(line.Add("\n").Text().data());
    case TraceOutput::kHub:
      return Q9TRC_HubWrite(line.Text());
    case TraceOutput::kCom1:
    case TraceOutput::kCom2:
    case TraceOutput::kPipe:
      return;
  }
}

void Q9TRC_WriteError(const TraceSettings& settings, const char* text) {
  Q9TRC_Output(settings, TraceLineBuffer().Add("E %s", text));
}

void Q9TRC_CloseOutputs() {
  Q9TRC_SmClose();
  Q9TRC_HubUnload();
  g_driver.Reset();
}
