// Finds programs and libraries by name without ever looking in the current directory, which is the
// host's and may hold anybody's files.
//
// A full path is taken as it is. Any other name is looked for in our own folder, then where Windows
// looks: beside the process's program, in Windows' own folders, and in the full paths of PATH.
#pragma once

#include "framework/cstring.h"
#include "framework/handle.h"

// The folder of the library or program that contains this code.
CString OwnFolder();

// The path of the file `name` in `folder`. Empty when it is not there or `folder` is no full path.
CString FindInFolder(const CString& folder, const char* name);

// The program's path, or the empty text. A name without extension gets ".exe".
CString FindProgram(const char* name);

// Null, with the reason in GetLastError, when the library cannot be loaded. A name without
// extension gets ".dll". Unless our own folder has it, a library of that name that is loaded
// already will do.
UniqueLibrary LoadLibrarySafely(const char* name);
