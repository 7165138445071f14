#include "services/q9ixaSS_shift_up.h"

#include <cstring>
#include <optional>

#include "base/names.h"
#include "base/q9reg.h"
#include "base/trace.h"
#include "q9ixatdx/q9ixatdx.h"
#include "q9ixatdx/strings.hpp"
#include "services/q9ixaSS_board_model.h"

namespace {

// The name with the next higher board number; nothing for a name without a board number.
std::optional<CString> ShiftedName(const CString& set) {
  const CString name = set.Left(set.ReverseFind(kBoardSuffixStart[0]));
  const CString rest = set.Mid(name.GetLength() + std::strlen(kBoardSuffixStart));
  const CString number = rest.Left(std::strspn(rest, "0123456789"));
  if (number.IsEmpty() || set != WithBoardSuffix(name, number)) return std::nullopt;
  return WithBoardSuffix(name, NextNumber(number));
}

}  // namespace

void WQSP_BoardMapShiftUp(CString sKey) {
  const CString ndi = sKeyConcat(sKey, kSubKeyNdi);
  CString number;
  if (Q9RegGetValue(ndi, kValueBoardMap, number) == ERROR_SUCCESS) {
    Q9RegSetValue(ndi, kValueBoardMap, NextNumber(number));
    return;
  }
  for (const CString& subKey : RegSubKeys(sKey)) WQSP_BoardMapShiftUp(sKeyConcat(sKey, subKey));
}

void WQSP_LogDeviceBoardNameShiftUp() {
  TraceCall trace("");
  CStringList waiting = RegSubKeys(kKeyLogDevices);
  std::erase_if(waiting, [](const CString& set) { return !ShiftedName(set); });
  const auto rename = [](const CString& set) {
    if (LogDeviceCopy(set, *ShiftedName(set)) != ERROR_SUCCESS) return false;
    Q9RegDelKey(KeyOfSet(set));
    return true;
  };
  // A name that is still taken in one pass may be free in the next.
  while (std::erase_if(waiting, rename) > 0) {
  }
}
