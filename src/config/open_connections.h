// Whether programs are communicating right now, which only the online access library knows.
#pragma once

// The number of connections that are open through an access point, or through a parameter set.
// Never negative, and 0 on a PC without the online access library.
int OpenConnectionsOfLogName(const char* logName);
int OpenConnectionsOfLogDevice(const char* logDevice);
