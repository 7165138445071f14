// A temporary set that shows a board's library a set of the edit buffer as the user sees it.
#pragma once

#include "config/temp_sets.h"
#include "panel/q9RegBuf.h"

// NDI value of a set and of its temporary set: "true" while the set must not be changed now.
inline constexpr char kValueOpenConnection[] = "OpenConnection";

enum class CopiedValues {
  kAll,
  kEdited,  // the buffer's marked values over the stored set, which then is not the default one
};

// Makes `temp` a temporary set with the values of the buffer's `logDevice`, unsaved edits
// included. An unsaved copy is stored first, and stays stored until the buffer is saved or dropped.
// WQSP_ERR_KEY_NOT_FOUND for a copy that cannot be stored yet, since its name still belongs to a
// set that the user has deleted. A failure leaves no temporary set.
LONG CopyIntoTempLogDevice(CRegBuffer& buffer, const CString& logDevice, TempLogDevice& temp,
                           CopiedValues values = CopiedValues::kAll);
