#include "base/change_date.h"

#include "base/names.h"
#include "base/q9reg.h"
#include "base/trace.h"
#include "q9ixatdx/strings.hpp"

namespace {

constexpr char kValueLastChangeDate[] = "LastChangeDate";

}  // namespace

CString FormatChangeDate(const SYSTEMTIME& time) {
  return Format("%04u/%02u/%02u %02u:%02u:%02u:%03u", time.wYear, time.wMonth, time.wDay,
                time.wHour, time.wMinute, time.wSecond, time.wMilliseconds);
}

CString WQSP_CurrentDateTimeCreate() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return FormatChangeDate(now);
}

void WQSP_CurrentDateTimeSave() {
  const CString stamp = WQSP_CurrentDateTimeCreate();
  UniqueKey root;
  if (Q9RegOpen(kKeyRoot, *root.Put(), KEY_WRITE) != ERROR_SUCCESS) return;
  RegSetValueExA(root.Get(), kValueLastChangeDate, 0, REG_SZ,
                 reinterpret_cast<const BYTE*>(stamp.c_str()), stamp.GetLength() + 1);
}

CString WQSP_RegGetChangeDate(const char* key) { return RegText(key, kValueLastChangeDate); }

BOOL WQSP_RegHasChanged(const char* stamp, const char* key, int withSubKeys) {
  TraceCall trace("stamp=%s key=%s withSubKeys=%d", stamp, key, withSubKeys);
  const auto isLater = [&](const CString& subKey) {
    return WQSP_RegGetChangeDate(sKeyConcat(key, subKey)) > stamp;
  };
  return trace.Result(isLater("") ||
                      (withSubKeys && std::ranges::any_of(RegSubKeys(key), isLater)));
}
