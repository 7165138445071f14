// Paths of this PC's own fixed disks, judged without reaching out to another machine, and whether
// the program of another process is a file of ours.
#pragma once

#include <string_view>

#include "framework/cstring.h"

// `path` as a full path of a fixed disk of this PC: backslashes only, no "\\?\" prefix, "." and
// ".." resolved, as "C:\Program Files\x.exe". Empty for any other path: a share ("\\host\share",
// "\\?\UNC\host\share"), a device path ("\\.\", "\\?\GLOBALROOT"), a relative one, or one on a
// drive that is not fixed, such as a mapped or a removable one. Only the drive's type is asked; no
// file or folder of the path is looked at.
CString LocalFixedPath(const char* path);

// Whether `image`, the program of another process as the kernel names it
// ("\Device\HarddiskVolume2\Tools\x.exe", what QueryFullProcessImageNameW gives with
// PROCESS_NAME_NATIVE), is the file `expected`, which the caller found by its own search and would
// start itself. Nothing that `image` names is opened or looked up: it is compared with the
// kernel's name of `expected`, part by part, each part of the volume's path with the long or the
// short name of that part, and without case, as the file system compares names. A name that
// Win32 would have normalised into ours, with a part that ends in a dot or a blank, a stream or a
// "\\?\" form, is not ours. False when either is missing, and when `expected` is not on a fixed
// disk of this PC, which is then not opened either.
bool IsImageOf(std::wstring_view image, const char* expected);
