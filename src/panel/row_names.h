// RowNames: the names behind the rows of a control that sorts its texts.
#pragma once

#include <algorithm>

#include "framework/text.h"

// A row's text cannot tell its name: aliases need not be unique, and a name may look like a mark.
class RowNames {
 public:
  void Clear() { m_names.clear(); }

  // Takes the row at which the control has just put the text, or its -1 for a failure.
  void Insert(int row, const CString& name) {
    if (row >= 0) m_names.insert(m_names.begin() + row, name);
  }

  // Empty when there is no such row.
  CString At(int row) const {
    return row >= 0 && row < std::ssize(m_names) ? m_names[row] : CString();
  }

  // The row of the whole name, without regard to case, or -1.
  int Find(const CString& name) const {
    const auto found = std::ranges::find_if(
        m_names, [&](const CString& each) { return EqualsNoCase(each, name); });
    return found == m_names.end() ? -1 : static_cast<int>(found - m_names.begin());
  }

 private:
  CStringList m_names;
};
