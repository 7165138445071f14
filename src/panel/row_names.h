// RowNames: the names behind the rows of a control that sorts its texts. ItemNames: those behind
// the rows of a list view, which carry them in their item data.
#pragma once

#include <windows.h>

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

  int Count() const { return static_cast<int>(m_names.size()); }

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

// Each row carries the number of its name as its item data, so it keeps its name wherever it
// stands.
class ItemNames {
 public:
  void Clear() { m_names.Clear(); }

  // The item data for a row of this name.
  LPARAM Add(const CString& name) {
    const int data = m_names.Count();
    m_names.Insert(data, name);
    return data;
  }

  // Empty for item data that no row of ours carries.
  CString Of(LPARAM data) const { return m_names.At(static_cast<int>(data)); }

  // The item data of the row for the whole name, without regard to case, or -1.
  LPARAM DataOf(const CString& name) const { return m_names.Find(name); }

 private:
  RowNames m_names;
};
