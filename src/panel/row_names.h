// RowNames: the names behind the rows of a control that sorts its texts.
#pragma once

#include <algorithm>
#include <vector>

#include "framework/text.h"

// A row's text cannot tell its name: aliases need not be unique, and a name may look like a mark.
class RowNames {
 public:
  void Clear() { m_names.clear(); }

  // Takes the row at which the control has just put the text, or its -1 for a failure.
  void Insert(int row, const CString& name) {
    if (row >= 0) m_names.insert(m_names.begin() + row, name);
  }

  // Takes the rows at which the control has put the texts of `names`, as many as it has rows.
  void Assign(const std::vector<int>& rows, const CStringList& names) {
    m_names.assign(std::ranges::count_if(rows, [](int row) { return row >= 0; }), CString());
    for (size_t given = 0; given < rows.size(); ++given) {
      if (rows[given] >= 0) m_names[rows[given]] = names[given];
    }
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
