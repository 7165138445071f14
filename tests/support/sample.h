// The configuration of samples/sample.reg, and the names in it.
#pragma once

namespace sample {

// Imports the shipped file as a double click would: with Windows' own 64-bit program.
void Import();

inline constexpr char kLibrary[] = "SampleBoard.dll";

// Assigned to kLineNetSet. kDefaultLogName is assigned to kCellBusSet.
inline constexpr char kSecondLogName[] = "LINE_MONITOR";

// Installed once, as kBoardName with the number 1. Its definition allows LogDeviceFlush.
inline constexpr char kBoard[] = "*VRMS100";
inline constexpr char kBoardAlias[] = "Sample Board SB-100";
inline constexpr char kBoardName[] = "VRMS100_1";
inline constexpr char kCellBusSet[] = "SB-100(CellBus)";
inline constexpr char kLineNetSet[] = "SB-100(LineNet)";
inline constexpr char kUserSet[] = "Test bench";  // the only one that can be deleted

// Not installed; it would get kAdapterSet.
inline constexpr char kAdapter[] = "*VRMS200";
inline constexpr char kAdapterAlias[] = "Sample Adapter SA-200";
inline constexpr char kAdapterSet[] = "SA-200(CellBus)";

}  // namespace sample
