/* The hook entry. A real board's library would hand the parameters to its driver; a key of the
 * current user stands in for that. */
#include <string.h>

#include "sample_board.h"

#define DRIVER_KEY "Software\\Sample Board\\Driver"

static void Pass(const char* name, const char* value) {
  RegSetKeyValueA(HKEY_CURRENT_USER, DRIVER_KEY, name, REG_SZ, value, strlen(value) + 1);
}

void SampleDownload(const char* lpszLogDevice) {
  const char* const parameters[] = {PARAMETER_ADDRESS, PARAMETER_BAUDRATE, PARAMETER_TIMEOUT};
  Pass("ParameterSet", lpszLogDevice);
  for (size_t i = 0; i < ARRAYSIZE(parameters); ++i)
    Pass(parameters[i], SetValue(lpszLogDevice, parameters[i]).chars);
}
