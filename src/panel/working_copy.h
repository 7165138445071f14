// The working copies through which a board's libraries see a parameter set of the edit buffer.
#pragma once

#include "config/temp_sets.h"
#include "panel/q9RegBuf.h"

// NDI values that tell a property library about its working copy
inline constexpr char kValueOpenConnection[] = "OpenConnection";  // "true": only look
inline constexpr char kValueConfiguredByXdb[] = "ConfiguredByXdb";
inline constexpr char kValueSourceLogDevice[] = "SourceLogdev";  // the set that the user edits

enum class CopiedValues {
  kEdited,  // the buffer's marked values, over the stored set
  kAll,
};

// Makes `temp` a temporary set of the configuration that holds the set as the buffer has it. An
// unsaved copy is stored first, so that the library finds it under its own name; the buffer takes
// it back again unless it is saved. A failure leaves `temp` owning nothing and tells nobody.
LONG MakeWorkingCopy(CRegBuffer& buffer, const CString& logDevice, CopiedValues values,
                     TempLogDevice& temp);

struct CopyMarks {
  bool onlyLook = false;  // open connections, missing rights, or values that a project keeps
  CString logDevice;
};

void MarkWorkingCopy(const CString& temp, const CopyMarks& marks);
// Takes the working copy, without its marks, into the buffer's set; values that it lacks stay.
// The copy keeps no marks.
LONG TakeWorkingCopy(CRegBuffer& buffer, const CString& temp, const CString& logDevice);
