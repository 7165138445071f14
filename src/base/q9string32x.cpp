// Key paths, separated lists, and texts of the current language.
#include "framework/module.h"
#include "framework/text.h"
#include "q9ixatdx/strings.hpp"

CString sKeyConcat(CString a, CString b) {
  if (!a.IsEmpty() && !b.IsEmpty()) a += '\\';
  return a + b;
}

CString sKeyConcat(CString a, CString b, CString c) { return sKeyConcat(sKeyConcat(a, b), c); }
CString sKeyConcat(CString a, CString b, CString c, CString d) {
  return sKeyConcat(sKeyConcat(a, b, c), d);
}
CString sKeyConcat(CString a, CString b, CString c, CString d, CString e) {
  return sKeyConcat(sKeyConcat(a, b, c, d), e);
}

CString sFirstFromSeperatedListOneOf(CString list, CString separators) {
  const int end = list.FindOneOf(separators);
  return end < 0 ? list : list.Left(end);
}

CString sFirstFromSeperatedListOneOf(CString* list, CString separators) {
  if (!list) return {};
  CString first = sFirstFromSeperatedListOneOf(*list, separators);
  *list = list->Mid(first.GetLength() + 1);
  return first;
}

CString sLoadResString(UINT id) {
  // With a size of 0, LoadString points into the resource instead of copying, and so cuts nothing.
  const wchar_t* text = L"";
  const int length = LoadStringW(ResourceModule(), id, reinterpret_cast<wchar_t*>(&text), 0);
  return length > 0 ? ToAnsi({text, static_cast<size_t>(length)}) : CString();
}
