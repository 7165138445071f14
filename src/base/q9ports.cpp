#include "base/q9ports.h"

#include "base/q9reg.h"
#include "base/trace.h"
#include "framework/text.h"
#include "q9ixatdx/strings.hpp"

namespace {

constexpr char kKeySerialMap[] = R"(Hardware\DeviceMap\SerialComm)";
constexpr char kKeyParallelMap[] = R"(Hardware\DeviceMap\Parallel Ports)";
constexpr char kSerialPrefix[] = "COM";
constexpr char kParallelPrefix[] = "LPT";

// Without it, Windows takes the names above COM9 for files.
constexpr char kDevicePrefix[] = R"(\\.\)";

template <class Shorten>
void AppendMaps(const char* key, const char* portPrefix, Shorten shorten, CStringList& maps) {
  CString device, port;
  for (DWORD index = 0; Q9RegEnumValue(key, index, device, port) == ERROR_SUCCESS; ++index) {
    if (StartsWithNoCase(shorten(port), portPrefix))
      maps.push_back(shorten(device) + ',' + shorten(port));
  }
}

// Only ports that are numbered like built-in ones (Serial0 as COM1) are opened for the test.
bool IsBusy(const CString& device, const CString& port) {
  return device.Right(1)[0] + 1 == port.Right(1)[0] && !PortOpenAble(port);
}

}  // namespace

void GetSerialCommMaps(CStringList& maps) {
  AppendMaps(kKeySerialMap, kSerialPrefix, std::identity(), maps);
}
void GetParallelPortMaps(CStringList& maps) {
  AppendMaps(kKeyParallelMap, kParallelPrefix, LastPathPart, maps);
}

BOOL PortOpenAble(CString port) {
  const UniqueHandle opened(CreateFileA(CString(kDevicePrefix) + port, GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
  return static_cast<bool>(opened);
}

void GetPortList(CStringList& list, PORT_TYPE type) {
  TraceCall trace("type=%d", type);
  CStringList maps;
  (type == PORT_SERIAL ? GetSerialCommMaps : GetParallelPortMaps)(maps);

  list.clear();
  for (CString port : maps) {
    const CString device = sFirstFromSeperatedListOneOf(&port, ",");
    list.push_back(port + (IsBusy(device, port) ? ",*" : ",") + port);
  }
  std::ranges::sort(list);
}

LONG WQSP_GetPortList(CStringList& list, const char* typeName) {
  GetPortList(list, EqualsNoCase(typeName, kParallelPrefix) ? PORT_PARALLEL : PORT_SERIAL);
  return ERROR_SUCCESS;
}
