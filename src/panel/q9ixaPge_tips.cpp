// The tips of the Access Path page's list of parameter sets: the set, a line from its board's
// library if it names one, and whether the set is in use.
#include <optional>
#include <vector>

#include "base/names.h"
#include "base/resource_ids.h"
#include "base/trace.h"
#include "config/open_connections.h"
#include "config/temp_sets.h"
#include "panel/q9ixaPge.h"
#include "q9ixatdx/board.h"
#include "q9ixatdx/q9ixatdx.h"
#include "q9ixatdx/strings.hpp"
#include "q9ixatdx/values.hpp"
#include "services/q9ixaSS_enum_lists.h"
#include "services/q9ixaSS_libraries.h"

namespace {

constexpr char kValueTooltip[] = "Tooltip";
constexpr char kValueBaudrate[] = "baudrate";
// The library may write a little past the length that it is given.
constexpr int kTipSlack = 10;

// A set with unsaved changes is shown to the library as a copy with them, which has a fixed name:
// what an earlier tip may have left is swept away first.
LONG MakeTipCopy(const CRegBuffer& buffer, const CString& logDevice,
                 std::optional<TempLogDevice>& tip) {
  tip.emplace(kTipLogDevice);
  tip.reset();
  if (const LONG result = LogDeviceCopy(buffer.StoredSource(logDevice), kTipLogDevice)) {
    return result;
  }
  tip.emplace(kTipLogDevice);
  const LONG result = buffer.RegCopyBufferToReg(LogDeviceKey(logDevice), kTipLogDevice);
  if (result != ERROR_SUCCESS) tip.reset();
  return result;
}

}  // namespace

// The "<None>" row has a tip too, though no set and no library stand behind it.
void CPropPageDevice::OnInfoTip(NMLVGETINFOTIPA& request) {
  const CString logDevice = LogDeviceAt(request.iItem);
  TraceCall trace("logDevice=%s", logDevice);
  const bool isRow = request.iItem >= 0 && request.iItem < m_lbLogDevices.GetItemCount();
  if (!isRow || request.cchTextMax < 2) return;

  CString firstLine = sLoadResString(IDS_NONE);
  bool online = false;
  if (!logDevice.IsEmpty()) {
    firstLine = logDevice;
    if (const auto entry = EntryName::Parse(m_regBuffer.Text(NdiKey(logDevice), kValueTooltip))) {
      const std::optional<CString> line = LibraryTip(*entry, logDevice, request.cchTextMax - 1);
      if (!line) return;
      if (!line->IsEmpty()) firstLine = *line;
    }
    online = OpenConnectionsOfLogDevice(logDevice) > 0;
  }
  const CString tip = Format(online ? "%s \nOnline" : "%s \n Offline", firstLine.c_str());
  // Cut, it could mislead; empty, the list shows the row's own text.
  lstrcpynA(request.pszText, tip.GetLength() < request.cchTextMax ? tip.c_str() : "",
            request.cchTextMax);
}

// Nothing when the library cannot be asked.
std::optional<CString> CPropPageDevice::LibraryTip(const EntryName& entry, const CString& logDevice,
                                                   int length) {
  std::optional<TempLogDevice> copy;
  if (m_regBuffer.RegIsKeyModified(LogDeviceKey(logDevice)) &&
      MakeTipCopy(m_regBuffer, logDevice, copy) != ERROR_SUCCESS) {
    return {};
  }
  const LoadedEntry<Q9_TIP_ENTRY> function(entry);
  if (!function) return {};
  std::vector<char> text(length + 1 + kTipSlack, '\0');
  DWORD reserved = 0;
  function(copy ? kTipLogDevice : logDevice.c_str(), text.data(), length, &reserved);
  text.back() = '\0';
  return CString(text.data());
}

BOOL CPropPageDevice::GetInfoTipText(int iItem, CString& strTipText) const {
  strTipText = InfoTipText(LogDeviceAt(iItem));
  return TRUE;
}

// What the configuration cannot tell keeps the values of the most common set.
CString CPropPageDevice::InfoTipText(const CString& logDevice) {
  TraceCall trace("logDevice=%s", logDevice);
  CString name = logDevice;
  CString network = "MPI";
  CString baudrate = "187,5";
  CString bus = "DP";
  CString online;

  WQSP_LogDeviceGetNdi(logDevice, kValueDefLogDevice, &name);
  if (WQSP_LogDeviceGetValue(logDevice, kValueCpType, &network) == ERROR_SUCCESS) {
    if (EqualsNoCase(network, "1")) network = "Profibus";
    if (network == "0") bus.Empty();
  }
  WQSP_LogDeviceGetValue(logDevice, kValueBaudrate, &baudrate);
  CStringList entries;
  WQSP_LogDeviceGetMostSpecializedEnumList(logDevice, kValueBaudrate, &entries);
  for (const CString& entry : entries) {
    if (!EqualsNoCase(EnumEntryValue(entry), baudrate)) continue;
    baudrate = EnumEntryText(entry);
    break;
  }
  if (const int connections = OpenConnectionsOfLogDevice(logDevice); connections > 0) {
    online = Format("%d ONL", connections);
  }
  return Format(" %s\n %s\n %s\n %s\n %s\n", name.c_str(), network.c_str(), baudrate.c_str(),
                bus.c_str(), online.c_str());
}
