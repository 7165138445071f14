#include "panel/working_copy.h"

#include "base/names.h"
#include "base/trace.h"
#include "q9ixatdx/values.hpp"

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
