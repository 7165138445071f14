// The events through which LogDeviceFlush and the panel talk. The panel creates all three
// (auto-reset) and answers each request with one of the other two.
#pragma once

// A waiting caller gives up once this event no longer exists, so the panel must close it when it
// stops answering, and let no other process inherit it.
inline constexpr char kEventFlushRequest[] = R"(Global\WQSP_FLUSH_LOGDEV)";
inline constexpr char kEventFlushOk[] = R"(Global\WQSP_FLUSH_RESP_OK)";
inline constexpr char kEventFlushError[] = R"(Global\WQSP_FLUSH_RESP_ERR)";
