// The keys and value names of the store, in the form in which the server uses them.
#pragma once

#include "base/names.h"
#include "server/path.h"

inline const Path kRoot(ToWide(kKeyRoot));
inline const Path kAccessPoints(ToWide(kKeyLogNames));
inline const Path kSets(ToWide(kKeyLogDevices));
inline const Path kBoardDefinitions(ToWide(kKeyBoardDefinitions));
inline const Path kNetTypeDefinitions(ToWide(kKeyNetTypeDefinitions));
inline const Path kSetDefinitions(ToWide(kKeyDefaultLogDevices));
inline const Path kLibraryBoards(ToWide(kKeyDlls));
inline const Path kServices(ToWide(kKeyServices));

inline const Text kNdi = ToWide(kSubKeyNdi);
inline const Text kParams = ToWide(kSubKeyParams);

inline const Text kAlias = ToWide(kValueAlias);
inline const Text kBoardMap = ToWide(kValueBoardMap);
inline const Text kCpType = ToWide(kValueCpType);
inline const Text kDescText = ToWide(kValueDescText);
inline const Text kDeviceId = ToWide(kValueDeviceId);
inline const Text kHardwareId = ToWide(kValueHardwareId);
inline const Text kUnit = ToWide(kValueUnit);
inline const Text kDefLogDevice = ToWide(kValueDefLogDevice);
inline const Text kDriverDesc = ToWide(kValueDriverDesc);

inline const Text kTempPrefix = ToWide(kTempLogDevicePrefix);
inline bool IsTemporary(const Text& setName) { return NameStartsWith(setName, kTempPrefix); }

// The network types that a CP_TYPE value lists.
inline TextList NetTypesIn(const Text& cpType) {
  return Words(cpType, ToWide(kNetTypeSeparators).c_str());
}
