#include "services/LogDevSS_check.h"

#include <cmath>
#include <cstdlib>

#include "base/change_date.h"
#include "base/names.h"
#include "base/trace.h"
#include "config/locks.h"
#include "config/values.h"
#include "q9ixatdx/registry.hpp"
#include "q9ixatdx/strings.hpp"
#include "services/q9ixaSS_enum_lists.h"

namespace {

constexpr unsigned long kLowestBase = 2;
constexpr unsigned long kHighestBase = 35;
constexpr int kDefaultBase = 10;

// The values of a description. The first three may also be given in place of a number.
constexpr char kMin[] = "min";
constexpr char kMax[] = "max";
constexpr char kDefault[] = "default";
constexpr char kStep[] = "step";
constexpr char kBase[] = "base";
constexpr char kType[] = "type";

struct Parameter {
  // A value of the parameter's description, or `fallback` when it has none.
  CString Described(const char* valueName, CString fallback = {}) const {
    LogDeviceGetParamDesc(logDevice, name, valueName, &fallback);
    return fallback;
  }

  const char* logDevice;
  const char* name;
};

LONG CheckEnum(const Parameter& parameter, const CString& value) {
  CStringList entries;
  WQSP_LogDeviceGetMostSpecializedEnumList(parameter.logDevice, parameter.name, &entries);
  const bool isListed = std::ranges::any_of(
      entries, [&](const CString& entry) { return EqualsNoCase(EnumEntryValue(entry), value); });
  return isListed ? ERROR_SUCCESS : WQSP_SET_VAL_NOT_IN_LIST;
}

LONG CheckBool(const CString& value) {
  return IsOneOf(value, {kTrue, kFalse}) ? ERROR_SUCCESS : WQSP_SET_VAL_NOT_BOOLEAN;
}

LONG CheckNumber(const Parameter& parameter, const CString& type, CString& value) {
  for (const char* symbol : {kMin, kMax, kDefault}) {
    if (EqualsNoCase(value, symbol)) value = parameter.Described(symbol);
  }
  if (value.IsEmpty()) return ERROR_INVALID_PARAMETER;

  const CString base = parameter.Described(kBase);
  const auto toNumber = [&](const CString& text) {
    return LogDeviceValueToNumber(text, type, base);
  };
  const double number = toNumber(value);
  const CString min = parameter.Described(kMin);
  const CString max = parameter.Described(kMax);
  if (!min.IsEmpty() && number < toNumber(min)) return WQSP_SET_VAL_LESS_THAN_MIN;
  if (!max.IsEmpty() && number > toNumber(max)) return WQSP_SET_VAL_BIGGER_THAN_MAX;

  const double step = toNumber(parameter.Described(kStep));
  const bool hasGrid = !min.IsEmpty() && step > 1;
  return hasGrid && std::fmod(number - toNumber(min), step) != 0 ? WQSP_NOT_IN_STEP : ERROR_SUCCESS;
}

}  // namespace

double LogDeviceValueToNumber(const CString& value, const CString& type, const CString& base) {
  const unsigned long asked = LeadingNumber(base);
  const int radix =
      asked < kLowestBase || asked > kHighestBase ? kDefaultBase : static_cast<int>(asked);
  if (IsOneOf(type, {"int", "long"})) {
    return std::strtol(value, nullptr, radix);
  }
  return std::strtoul(value, nullptr, radix);
}

LONG LogDeviceCheckValue(const char* lpszLogDevice, const char* lpszParameter, CString& value) {
  TraceCall trace("lpszLogDevice=%s lpszParameter=%s value=%s", lpszLogDevice, lpszParameter,
                  value);
  if (!lpszLogDevice || !lpszParameter) return trace.Result(ERROR_INVALID_PARAMETER);
  if (const LONG result = CheckLogDeviceLock(lpszLogDevice)) return trace.Result(result);

  const Parameter parameter = {lpszLogDevice, lpszParameter};
  // A parameter without a description takes any text.
  const CString type = parameter.Described(kType, "string");
  if (EqualsNoCase(type, "string")) return trace.Result(ERROR_SUCCESS);
  if (EqualsNoCase(type, "enum")) return trace.Result(CheckEnum(parameter, value));
  if (EqualsNoCase(type, "bool")) return trace.Result(CheckBool(value));
  return trace.Result(CheckNumber(parameter, type, value));
}

LONG LogDeviceSetValueHlp(const char* lpszLogDevice, const char* lpszParameter,
                          const char* lpszValue) {
  TraceCall trace("lpszLogDevice=%s lpszParameter=%s lpszValue=%s", lpszLogDevice, lpszParameter,
                  lpszValue);
  if (IsEmpty(lpszLogDevice) || !lpszValue) return trace.Result(ERROR_INVALID_PARAMETER);
  CString value = lpszValue;
  if (const LONG result = LogDeviceCheckValue(lpszLogDevice, lpszParameter, value)) {
    return trace.Result(result);
  }

  const CString storedName =
      Parameter{lpszLogDevice, lpszParameter}.Described(lpszParameter, lpszParameter);
  CString previous;
  WQSP_LogDeviceGetValue(lpszLogDevice, storedName, &previous);
  if (const LONG result =
          Q9RegSetValue(sKeyConcat(kKeyLogDevices, lpszLogDevice), storedName, value)) {
    return trace.Result(result);
  }

  if (CString(lpszLogDevice).Find(kTempLogDevicePrefix) < 0) WQSP_CurrentDateTimeSave();
  if (!EqualsNoCase(previous, value)) WQSP_LogDeviceSetNdi(lpszLogDevice, kValueIsDefault, kFalse);
  return trace.Result(ERROR_SUCCESS);
}
