// What the panel has asked of the help viewer, which help_viewer_double.cpp stands in for.
#pragma once

#include "support/fixture.h"

// The viewer's command, a blank and the file with its topic. Empty if nothing was asked since.
inline CString TakeHelpRequest() {
  char request[2 * MAX_PATH] = {};
  GetEnvironmentVariableA("Q9_HELP_REQUEST", request, sizeof request);
  SetEnvironmentVariableA("Q9_HELP_REQUEST", nullptr);
  return request;
}
