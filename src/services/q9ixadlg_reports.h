// The part of the plausibility check that changes nothing: it only finds out what looks wrong.
#pragma once

// Whether the set's board or its definition is not there. A hidden set needs neither.
bool LacksBoard(const char* logDevice);

// Traces an assignment to a set that the panel would not show.
void ReportUnseenAssignment(const char* logName, const char* logDevice);
