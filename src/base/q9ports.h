// The steps behind GetPortList: the machine's device maps, and the probe of one port.
#pragma once

#include "q9ixatdx/system.hpp"

// Each appends entries of a device name, a comma and a port name.
void GetSerialCommMaps(CStringList& maps);
void GetParallelPortMaps(CStringList& maps);

BOOL PortOpenAble(CString port);
