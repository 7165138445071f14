// The names under which clients and servers find each other.
#pragma once

inline constexpr char kConfigurationPipe[] = R"(\\.\pipe\Q9IxaSRVPIPE64)";
inline constexpr char kConfigurationServer[] = "q9ixasrv64x.exe";

inline constexpr char kElevationPipe[] = R"(\\.\pipe\Q9IxaSRVPIPE)";
inline constexpr char kElevationServer[] = "Q9IxaSRVx.exe";

inline constexpr char kAdminPipe[] = R"(\\.\pipe\Q9ADMINSRVPIPE64)";
inline constexpr char kAdminServer[] = "Q9AdminSrv64x.exe";

// A client creates this manual-reset event before it starts a server, and the server sets it once
// its pipe is there. While it exists, other clients take a start to be under way: never keep it.
inline constexpr char kServerStartEvent[] = "_Q9IxaSRVStartSRVEvent";
