/* Reading what the configuration says about a parameter set. */
#include <stdio.h>
#include <string.h>

#include "sample_board.h"

Text SetValue(const char* set, const char* name) {
  Text value = {""};
  DWORD size = sizeof value.chars;
  LogDeviceGetValue(set, name, value.chars, &size);
  return value;
}

Text BoardValue(const char* deviceId, const char* name) {
  Text value = {""};
  DWORD size = sizeof value.chars;
  WQSP_BoardGetValueRaw(deviceId, "", name, value.chars, &size);
  return value;
}

Text Description(const char* set, const char* parameter, const char* name) {
  Text path;
  snprintf(path.chars, sizeof path.chars, "Params\\%s", parameter);
  Text value = {""};
  DWORD size = sizeof value.chars;
  WQSP_ProtocolGetValueRaw(SetValue(set, "CP_TYPE").chars, path.chars, name, value.chars, &size);
  return value;
}

/* The entries of a value list are named 0, 1, 2... and read "stored value/shown text". */
BOOL BaudRateAt(const char* set, int index, Text* rate, Text* shown) {
  char name[16];
  snprintf(name, sizeof name, "%d", index);
  *rate = Description(set, PARAMETER_BAUDRATE, name);
  char* slash = strchr(rate->chars, '/');
  if (!slash) return FALSE;
  *slash = '\0';
  lstrcpynA(shown->chars, slash + 1, sizeof shown->chars);
  return TRUE;
}

Text ShownBaudRate(const char* set) {
  const Text stored = SetValue(set, PARAMETER_BAUDRATE);
  Text rate, shown;
  for (int index = 0; BaudRateAt(set, index, &rate, &shown); ++index) {
    if (strcmp(rate.chars, stored.chars) == 0) return shown;
  }
  return stored;
}

BOOL IsTrue(Text value) { return lstrcmpiA(value.chars, "true") == 0; }

BOOL IsInUse(const char* set) {
  Text value = {""};
  DWORD size = sizeof value.chars;
  LogDeviceGetNdiValue(set, "OpenConnection", value.chars, &size);
  return IsTrue(value);
}
