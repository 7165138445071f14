#include "config/temp_sets.h"

#include <functional>

#include "base/names.h"
#include "base/trace.h"
#include "config/values.h"
#include "pipe/connection.h"
#include "q9ixatdx/registry.hpp"
#include "q9ixatdx/strings.hpp"

namespace {

constexpr int kNumberedNames = 255;

}  // namespace

LONG LogDeviceCreateTemp(const char* logDevice, char* buffer, DWORD* size) {
  TraceCall trace("logDevice=%s", logDevice);
  if (!logDevice || !buffer) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(WithMailSlot(
      [&](auto& slot) { return slot.SendLogDeviceCreateTemp(logDevice, buffer, size); }));
}

LONG LogDeviceUpdateWithTemp(const char* tempLogDevice, const char* logDevice) {
  TraceCall trace("tempLogDevice=%s logDevice=%s", tempLogDevice, logDevice);
  if (IsEmpty(tempLogDevice) || IsEmpty(logDevice)) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(WithMailSlot(
      [&](auto& slot) { return slot.SendLogDeviceUpdateWithTemp(tempLogDevice, logDevice); }));
}

LONG LogDeviceDelTemp(const char* tempLogDevice) {
  TraceCall trace("tempLogDevice=%s", tempLogDevice);
  if (IsEmpty(tempLogDevice)) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(
      WithMailSlot([&](auto& slot) { return slot.SendLogDeviceDelTemp(tempLogDevice); }));
}

LONG LogDeviceCreateTempFromDef(const char* definition, CString* tempLogDevice) {
  TraceCall trace("definition=%s", definition);
  if (IsEmpty(definition) || !tempLogDevice) return trace.Result(ERROR_INVALID_PARAMETER);

  const CString source = definition;  // the caller may have passed the text that we overwrite
  const CString sourceKey = sKeyConcat(kKeyDefaultLogDevices, source);
  for (int number = 0; number < kNumberedNames; ++number) {
    // A copy fails on an existing key, so two callers never end up with the same number.
    *tempLogDevice = Format("%s%03i", kTempLogDevicePrefix, number);
    if (Q9RegCopyKey(sourceKey, sKeyConcat(kKeyLogDevices, *tempLogDevice))) continue;
    WQSP_LogDeviceSetNdi(*tempLogDevice, kValueDefLogDevice, source);
    return trace.Result(ERROR_SUCCESS);
  }
  return trace.Result(WQSP_ERR_NO_FREE_TEMP_NAME);
}

LONG TempLogDevice::CopyFrom(const char* logDevice) {
  Delete();
  return ReadText(m_name, std::bind_front(LogDeviceCreateTemp, logDevice));
}

LONG TempLogDevice::CopyFromDefinition(const char* definition) {
  Delete();
  const LONG result = LogDeviceCreateTempFromDef(definition, &m_name);
  if (result != ERROR_SUCCESS) m_name.Empty();
  return result;
}

LONG TempLogDevice::CommitTo(const char* logDevice) {
  const LONG result = LogDeviceUpdateWithTemp(m_name, logDevice);
  // The name is free again, and may be somebody else's by the time this object ends.
  if (result == ERROR_SUCCESS) m_name.Empty();
  return result;
}

void TempLogDevice::Delete() {
  const CString name = std::exchange(m_name, {});
  if (StartsWithNoCase(name, kTempLogDevicePrefix)) LogDeviceDelTemp(name);
  // The server knows a temporary set only by that prefix.
  if (name == kTipLogDevice) Q9RegDelKey(sKeyConcat(kKeyLogDevices, name));
}
