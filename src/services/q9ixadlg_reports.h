// The part of the plausibility check that changes nothing: it only traces what looks wrong.
#pragma once

// Traces a set whose board or definition is not there.
void ReportMissingBoard(const char* logDevice);

// Traces an assignment to a set that the panel would not show.
void ReportUnseenAssignment(const char* logName, const char* logDevice);
