#include "panel/temp_copy.h"

#include "base/trace.h"
#include "q9ixatdx/results.h"

LONG CopyIntoTempLogDevice(CRegBuffer& buffer, const CString& logDevice, TempLogDevice& temp) {
  TraceCall trace("logDevice=%s", logDevice);
  temp.Delete();
  if (const LONG error = buffer.StoreCopyEarly(logDevice)) return trace.Result(error);
  // Otherwise the temporary set would be made of another set: the source, or a deleted one.
  if (!EqualsNoCase(buffer.StoredSource(logDevice), logDevice)) {
    return trace.Result(WQSP_ERR_KEY_NOT_FOUND);
  }
  if (const LONG error = temp.CopyFrom(logDevice)) return trace.Result(error);
  const LONG error = buffer.RegCopyBufferToReg(LogDeviceKey(logDevice), temp.Name());
  if (error) temp.Delete();
  return trace.Result(error);
}
