// CBoardInfo: what stands behind a row of a list of boards.
#pragma once

#include "framework/cstring.h"

struct CBoardInfo {
  CString m_sInstDisp;   // the row's text; a tab separates its two columns
  CString m_sDeviceID;   // the board's definition
  CString m_sBoardDisp;  // tells the boards of a definition apart
};

// The text of a row with the board's name in the first column and its number in the second.
inline CString BoardRowText(const CString& name, const CString& number) {
  return name + "\tBoard " + number;
}
