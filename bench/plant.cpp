#include "plant.h"

#include "support/fixture.h"
#include "support/sample.h"

namespace plant {
namespace {

constexpr int kSampleSets = 3;

CString SetKey(const char* name) { return reg::Path(kKeyLogDevices, name); }

}  // namespace

CString Station(int number) { return Format("Station %04d", number); }

void Build(int sets) {
  reg::Erase(kKeyRoot);
  sample::Import();
  const reg::Values values = reg::ValuesOf(SetKey(sample::kUserSet));
  const reg::Values ndi = reg::ValuesOf(reg::Path(SetKey(sample::kUserSet), kSubKeyNdi));
  for (int number = 1; number <= sets - kSampleSets; ++number) {
    const CString key = SetKey(Station(number));
    reg::Put(key, values);
    reg::Put(key, {{"address", std::to_string(number % 127)}});
    reg::Put(reg::Path(key, kSubKeyNdi), ndi);
    reg::Put(reg::Path(key, kSubKeyNdi), {{"DescText", "A station of the assembly line"}});
  }
}

const CStringList& BigSetParameters() {
  static const CStringList names = {
      "DeviceID",   "CP_TYPE",        "Unit",        "address",      "baudrate",
      "timeout",    "gap_factor",     "retry_limit", "slot_time",    "min_delay",
      "max_delay",  "quiet_time",     "setup_time",  "token_time",   "highest_station",
      "watchdog",   "sync_interval",  "frame_size",  "queue_depth",  "priority",
      "checksum",   "parity",         "stop_bits",   "data_bits",    "echo",
      "keep_alive", "reconnect_time", "buffer_size", "station_name", "comment",
  };
  return names;
}

void PutBigSet() {
  reg::Values values = reg::ValuesOf(SetKey(sample::kUserSet));
  for (const CString& name : BigSetParameters()) {
    if (!values.contains(name)) values[name] = std::to_string(name.GetLength() * 7);
  }
  values["station_name"] = "Monitor of line 3";
  values["comment"] = "Listens on the line and answers nothing";
  reg::Put(SetKey(kBigSet), values);
}

}  // namespace plant
