#include "panel/working_copy.h"

#include "base/names.h"
#include "base/trace.h"
#include "q9ixatdx/values.hpp"

LONG MakeWorkingCopy(CRegBuffer& buffer, const CString& logDevice, CopiedValues values,
                     TempLogDevice& temp) {
  TraceCall trace("logDevice=%s all=%d", logDevice, values == CopiedValues::kAll);
  temp.Delete();
  if (const LONG result = buffer.StoreCopyEarly(logDevice)) return trace.Result(result);
  // The set's name may still belong to a set that the user has deleted, and so be no source.
  if (const LONG result = temp.CopyFrom(buffer.StoredSource(logDevice))) {
    return trace.Result(result);
  }
  const CString key = LogDeviceKey(logDevice);
  const LONG result = values == CopiedValues::kAll
                          ? buffer.RegCopyBufferToReg(key, temp.Name())
                          : buffer.RegCopyModifiedBufferToReg(key, temp.Name());
  if (result != ERROR_SUCCESS) temp.Delete();
  return trace.Result(result);
}

void MarkWorkingCopy(const CString& temp, const CopyMarks& marks) {
  WQSP_LogDeviceSetNdi(temp, kValueOpenConnection, marks.onlyLook ? kTrue : kFalse);
  // This panel locks no set for values from a configuration database.
  WQSP_LogDeviceSetNdi(temp, kValueConfiguredByXdb, kFalse);
  WQSP_LogDeviceSetNdi(temp, kValueSourceLogDevice, marks.logDevice);
}

LONG TakeWorkingCopy(CRegBuffer& buffer, const CString& temp, const CString& logDevice) {
  TraceCall trace("temp=%s logDevice=%s", temp, logDevice);
  for (const char* mark : {kValueOpenConnection, kValueConfiguredByXdb, kValueSourceLogDevice}) {
    WQSP_LogDeviceDelNdi(temp, mark);
  }
  return trace.Result(buffer.WQSP_CopyLogdevToBuffer(temp, LogDeviceKey(logDevice)));
}
