#include "panel/temp_copy.h"

#include "base/trace.h"
#include "q9ixatdx/results.h"

LONG CopyIntoTempLogDevice(CRegBuffer& buffer, const CString& logDevice, TempLogDevice& temp,
                           CopiedValues values) {
  TraceCall trace("logDevice=%s edited=%d", logDevice, values == CopiedValues::kEdited);
  temp.Delete();
  if (const LONG error = buffer.StoreCopyEarly(logDevice)) return trace.Result(error);
  // Otherwise the temporary set would be made of another set: the source, or a deleted one.
  if (!EqualsNoCase(buffer.StoredSource(logDevice), logDevice)) {
    return trace.Result(WQSP_ERR_KEY_NOT_FOUND);
  }
  if (const LONG error = temp.CopyFrom(logDevice)) return trace.Result(error);
  const CString key = LogDeviceKey(logDevice);
  const LONG error = values == CopiedValues::kAll
                         ? buffer.RegCopyBufferToReg(key, temp.Name())
                         : buffer.RegCopyModifiedBufferToReg(key, temp.Name());
  if (error) temp.Delete();
  return trace.Result(error);
}
