// Paths of this PC's own fixed disks: spelled alike when they lead to one file, and judged without
// reaching out to another machine.
#pragma once

#include "framework/cstring.h"

// `path` as a full path of a fixed disk of this PC: backslashes only, no "\\?\" prefix, "." and
// ".." resolved, as "C:\Program Files\x.exe". Empty for any other path: a share ("\\host\share",
// "\\?\UNC\host\share"), a device path ("\\.\", "\\?\GLOBALROOT"), a relative one, or one on a
// drive that is not fixed, such as a mapped or a removable one. Only the drive's type is asked; no
// file or folder of the path is looked at.
CString LocalFixedPath(const char* path);

// Whether `image`, the program of another process, is the file `expected`, which the caller found
// by its own search. `image` comes from that other process, so it is judged as text first, without
// case, each of its parts by the long or the short name of that part of where `expected` really
// lies. Only a path that passes, on a fixed disk of this PC, is opened, to confirm that it is the
// same file. False when either is missing.
bool IsSameLocalFile(const char* image, const char* expected);
