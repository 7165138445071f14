// The made-up configurations that the bench works on.
#pragma once

#include "framework/string_list.h"

namespace plant {

// The sample configuration, with copies of its user's set ("Station 0001" and on) until there are
// `sets` parameter sets in all.
void Build(int sets);
CString Station(int number);

// A set of the sample board with 30 values, and their names.
inline constexpr char kBigSet[] = "Line monitor";
const CStringList& BigSetParameters();
void PutBigSet();

}  // namespace plant
