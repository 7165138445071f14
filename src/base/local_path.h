// Paths of this PC's own fixed disks: spelled alike when they lead to one file, and judged without
// reaching out to another machine.
#pragma once

#include "framework/cstring.h"

// `path` as a full path of a fixed disk of this PC, spelled one way: backslashes only, no "\\?\"
// prefix, "." and ".." resolved, and short names made long, as "C:\Program Files\x.exe". Empty for
// any other path: a share ("\\host\share", "\\?\UNC\host\share"), a device path ("\\.\",
// "\\?\GLOBALROOT"), a relative one, or one on a drive that is not fixed, such as a mapped or a
// removable one. Only a path on a fixed disk is looked up there, for its long names.
CString LocalFixedPath(const char* path);

// Whether `image`, the program of another process, is the file `expected`, which the caller found
// by its own search. `image` comes from that other process, so it is judged as text first: unless
// it spells, on a fixed disk of this PC, where `expected` really lies, it is refused without being
// opened. False when either is missing.
bool IsSameLocalFile(const char* image, const char* expected);
