// A user's run of the panel: open it, choose another set for the access point, press OK.
#pragma once

#include "framework/cstring.h"

struct PanelRun {
  double open;    // from the call until the sheet takes input: loading and filling the list
  double choose;  // finding the set's row and clicking it
  double save;    // from OK until the call returns: the question, the save, the closing
  double Total() const { return open + choose + save; }
};

// Chooses `logDevice` for the default access point and checks that it was stored.
PanelRun RunPanel(const char* logDevice);
