#include "config/stored_codes.h"

#include <span>

#include "framework/text.h"

namespace {

struct Translation {
  const char* parameter;
  const char* from;
  const char* to;
};

constexpr char kSoftEntry[] = "soft_entry";
constexpr char kDpMode[] = "DP_MODE";
constexpr char kBusParam[] = "busparam";
constexpr char kSubnetType[] = "subnet_typ";

// clang-format off
constexpr Translation kWriting[] = {
    {kSoftEntry,  "false",         "0"},
    {kSoftEntry,  "true",          "1"},
    {kSoftEntry,  "Get_Config",    "2"},
    {kSoftEntry,  "Get_Config_Go", "3"},
    {kSoftEntry,  "SEARCH_BAUD",   "4"},
    {kDpMode,     "NO",            "false"},
    {kDpMode,     "YES",           "true"},
    {kBusParam,   "DP",            "0"},
    {kBusParam,   "STD",           "1"},
    {kBusParam,   "UNI",           "2"},
    {kBusParam,   "USER",          "3"},
    {kSubnetType, "MPI",           "0"},
    {kSubnetType, "DP",            "1"},
};

constexpr Translation kReading[] = {
    {kSoftEntry,  "0",     "no"},
    {kSoftEntry,  "1",     "yes"},
    {kSoftEntry,  "2",     "get_config"},
    {kSoftEntry,  "3",     "get_config_go"},
    {kSoftEntry,  "4",     "search_baud"},
    {kDpMode,     "false", "NO"},
    {kDpMode,     "true",  "YES"},
    {kBusParam,   "0",     "DP"},
    {kBusParam,   "1",     "STD"},
    {kBusParam,   "2",     "UNI"},
    {kBusParam,   "3",     "USER"},
    {kSubnetType, "0",     "MPI"},
    {kSubnetType, "1",     "DP"},
};
// clang-format on

const char* Translate(std::span<const Translation> table, const char* parameter, const char* text) {
  for (const Translation& row : table) {
    if (EqualsNoCase(row.parameter, parameter) && EqualsNoCase(row.from, text)) return row.to;
  }
  return text;
}

}  // namespace

bool HasStoredCodes(const char* parameter) {
  return std::ranges::any_of(
      kWriting, [&](const Translation& row) { return EqualsNoCase(row.parameter, parameter); });
}

const char* ToStoredCode(const char* parameter, const char* word) {
  return Translate(kWriting, parameter, word);
}

const char* ToShownText(const char* parameter, const char* code) {
  return Translate(kReading, parameter, code);
}
