/* How the headers of q9ixatdx.cpl mark an export. All exports use the C calling convention. */
#pragma once

#include <windows.h>

#ifndef Q9_API
#ifdef Q9_BUILDING_LIBRARY
#define Q9_API __declspec(dllexport)
#else
#define Q9_API __declspec(dllimport)
#endif
#endif
