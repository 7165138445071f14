// CStringList: a list of texts.
#pragma once

#include <vector>

#include "framework/cstring.h"

class CStringList : public std::vector<CString> {
 public:
  using vector::vector;
};
