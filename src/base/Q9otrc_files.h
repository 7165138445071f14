// The trace output "FILE": two files used in turn. Both functions need the trace's lock.
#pragma once

#include <windows.h>

#include <string_view>

// Goes on with the file that was written last.
void Q9TRC_ChooseFile(const char* base);

// Opens and closes the file for each line, so that other processes can write in between.
void Q9TRC_FileWrite(const char* base, DWORD sizeLimit, std::string_view line);
