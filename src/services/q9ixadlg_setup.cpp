#include "services/q9ixadlg_setup.h"

#include <array>
#include <cstdlib>

#include "base/names.h"
#include "base/q9reg.h"
#include "base/resource_ids.h"
#include "base/trace.h"
#include "config/values.h"
#include "q9ixatdx/strings.hpp"
#include "services/Compatib_boards.h"
#include "services/q9ixaSS_board_model.h"
#include "services/q9ixaSS_libraries.h"
#include "services/running_mode.h"

namespace {

constexpr char kInstallLibrary[] = "Q9EINSTX.DLL";
constexpr char kValueVersion[] = "WQSP_Version";
constexpr char kOldestVersion[] = "2.0 oder niedriger";
constexpr char kCurrentVersion[] = "V20.0";

constexpr char kValueRom[] = "WQSP_ROM";
constexpr DWORD kRomLength = 25;
constexpr char kMaker[] = "VORMANT";
constexpr char kModelMark[] = "WQ";
constexpr int kModelPosition = 8;
constexpr char kOrdinaryMachine[] = "PC";
constexpr char kNone[] = "none";

constexpr char kSubKeyModels[] = "WQs";
constexpr char kValueOnBoard[] = "ONL";
constexpr char kValueEprommer[] = "EPR";
// Both are indexed by the number that a model's key holds.
constexpr std::array kOnBoardKinds = {kNone, kDeviceOnBoard, kDeviceNb2211};
constexpr char kEprommer3x[] = "WQ 31,WQ 32,WQ 33 EPrommer";
constexpr std::array kEprommerKinds = {kNone, "WQ 34 EPrommer", kEprommer3x, kEprommer3x};

constexpr char kKeyModemlink[] = R"(SOFTWARE\VORMANT\VXTSW\MODMLINK)";
constexpr char kValueModemlinkVersion[] = "TechnVersion";
constexpr char kModemlinkLibrary[] = "Q9WTSCPX.DLL";

using Version = std::array<unsigned long, 4>;
constexpr Version kOldestUsableModemlink = {6, 1, 2, 0};

// Calls those of the entries that the library has, and gives the result of the last.
LONG CallInstallLibrary(const CStringList& entries) {
  if (entries.empty()) return ERROR_SUCCESS;
  UniqueLibrary library;
  LONG result = WQSP_DllLoad(kInstallLibrary, library.Put(), IDS_ERROR);
  if (result != ERROR_SUCCESS) return result;
  for (const CString& name : entries) {
    if (const auto entry = FindEntry<LONG()>(library.Get(), name)) result = entry();
  }
  return result;
}

// The letters, digits and blanks with which the identification in the BIOS begins.
CString BiosText() {
  char rom[kRomLength] = {};
  DWORD type = 0;
  DWORD size = sizeof rom;
  if (Q9RegGetValueTyped(kKeyWqsp, kValueRom, &type, reinterpret_cast<BYTE*>(rom), &size))
    return {};
  const char* end = std::ranges::find_if_not(rom, [](char c) {
    return c == ' ' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
  return {rom, static_cast<size_t>(end - rom)};
}

template <class Kinds>
const char* KindOf(const CString& modelKey, const char* name, const Kinds& kinds) {
  const unsigned long kind = std::strtoul(RegText(modelKey, name), nullptr, 0);
  return kind < kinds.size() ? kinds[kind] : kNone;
}

// Missing numbers count as 0.
Version ParseVersion(const char* text) {
  const CStringList numbers = Split(text, ".");
  Version version = {};
  for (size_t i = 0; i < version.size() && i < numbers.size(); ++i) {
    version[i] = std::strtoul(numbers[i], nullptr, 10);
  }
  return version;
}

}  // namespace

LONG WQSP_Konvertierung(CString& sVersion) {
  TraceCall trace("");
  sVersion = RegText(kKeyRoot, kValueVersion, kOldestVersion);
  CStringList entries;
  if (sVersion < kCurrentVersion) entries.push_back("EINST_KonvertierungVersion");
  if (g_bSetupMode) entries.push_back("WQSP_KonvertierungSetup");
  return trace.Result(CallInstallLibrary(entries));
}

LONG WQSP_NT_ServicesUpdateLinks() {
  TraceCall trace("");
  return trace.Result(CallInstallLibrary({"EINST_NT_ServicesUpdateLinks"}));
}

BOOL WQSP_WqBiosLookup(CString& sText, CString& sEprommer, CString& sOnBoard) {
  TraceCall trace("");
  sEprommer = sOnBoard = kNone;
  sText = BiosText();
  if (sText.Find(kMaker) != 0 || sText.Find(kModelMark, kModelPosition) != kModelPosition) {
    sText = kOrdinaryMachine;
    return trace.Result(FALSE);
  }
  sText.TrimRight();
  // The server knows nothing of this folder of definitions.
  const CString model = sKeyConcat(kKeyDefDevices, kSubKeyModels, sText);
  sOnBoard = KindOf(model, kValueOnBoard, kOnBoardKinds);
  sEprommer = KindOf(model, kValueEprommer, kEprommerKinds);
  return trace.Result(TRUE);
}

BOOL WQSP_WqSmBiosLookup(CString& /*sText*/, CString& sEprommer, CString& sOnBoard) {
  sEprommer = sOnBoard = kNone;
  return FALSE;
}

LONG AutoInstallWqOnBoard(const char* lpszLogName) {
  TraceCall trace("lpszLogName=%s", lpszLogName);
  CString text;
  CString eprommer;
  CString onBoard;
  if (!WQSP_WqBiosLookup(text, eprommer, onBoard)) WQSP_WqSmBiosLookup(text, eprommer, onBoard);
  if (onBoard != kDeviceOnBoard) Q9RegDelKey(DefinitionKey(kDeviceOnBoard));
  return trace.Result(ERROR_SUCCESS);
}

BOOL IsModemlinkObsolete(const char* lpszLogDevice) {
  TraceCall trace("lpszLogDevice=%s", lpszLogDevice);
  CString propSheet;
  WQSP_LogDeviceGetNdi(lpszLogDevice, kValuePropSheet, &propSheet);
  const auto entry = EntryName::Parse(propSheet);
  if (!EqualsNoCase(entry ? entry->library : propSheet, kModemlinkLibrary)) {
    return trace.Result(FALSE);
  }
  // A letter stands before the numbers.
  const CString version = RegText(kKeyModemlink, kValueModemlinkVersion);
  return trace.Result(!version.IsEmpty() && ParseVersion(version.Mid(1)) < kOldestUsableModemlink);
}

LONG setup::WQSP_BoardGetEnum(const char* lpszDeviceID, DWORD i, CString*, CString*, int,
                              CString*) {
  TraceCall trace("lpszDeviceID=%s i=%lu", lpszDeviceID, i);
  return trace.Result(lpszDeviceID ? WQSP_ERR_NO_MORE_ITEMS : ERROR_INVALID_PARAMETER);
}

LONG DeinstallBoard(const char* lpszDeviceID) {
  TraceCall trace("lpszDeviceID=%s", lpszDeviceID);
  CString board;
  for (DWORD i = 0; !setup::WQSP_BoardGetEnum(lpszDeviceID, i, &board, nullptr, FALSE, nullptr);
       ++i) {
    TRACE_DETAIL("board=%s", board.c_str());
  }
  return trace.Result(ERROR_SUCCESS);
}
