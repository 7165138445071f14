// Sends trace lines to the output that the settings select. All need the trace's lock.
#pragma once

#include "base/Q9otrc_settings.h"

// Prepares the selected output. One that is open already stays as it is.
void Q9TRC_OpenOutput(const TraceSettings& settings, SECURITY_ATTRIBUTES* sa);
void Q9TRC_Output(const TraceSettings& settings, TraceLineBuffer line);
// The trace's own complaints, which pass no level and no filter.
void Q9TRC_WriteError(const TraceSettings& settings, const char* text);
// Closes every output that was ever opened.
void Q9TRC_CloseOutputs();
