// Where pipe_witness.exe leaves word that it ran. The tests copy it under the names of the servers.
#pragma once

inline constexpr char kWitnessKey[] = R"(SOFTWARE\PipeWitness)";
inline constexpr char kWitnessProgram[] = "Program";
inline constexpr char kWitnessFolder[] = "WorkingFolder";
