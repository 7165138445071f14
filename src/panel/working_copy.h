// What a board's property library is told about its working copy, and taking the copy back.
#pragma once

#include "panel/q9RegBuf.h"
#include "panel/temp_copy.h"

// NDI values of the working copy
inline constexpr char kValueConfiguredByXdb[] = "ConfiguredByXdb";
inline constexpr char kValueSourceLogDevice[] = "SourceLogdev";  // the set that the user edits

struct CopyMarks {
  bool onlyLook = false;  // open connections, missing rights, or values that a project keeps
  CString logDevice;
};

void MarkWorkingCopy(const CString& temp, const CopyMarks& marks);
// Takes the working copy, without its marks, into the buffer's set; values that it lacks stay.
// The copy keeps no marks.
LONG TakeWorkingCopy(CRegBuffer& buffer, const CString& temp, const CString& logDevice);
