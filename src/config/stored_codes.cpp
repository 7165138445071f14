#include "config/stored_codes.h"

#include <span>

#include "base/names.h"
#include "framework/text.h"

namespace {

struct Translation {
  const char* parameter;
  const char* from;
  const char* to;
};

constexpr char kSoftEntry[] = "soft_entry";

// clang-format off
constexpr Translation kWriting[] = {
    {kSoftEntry,       "false",         "0"},
    {kSoftEntry,       "true",          "1"},
    {kSoftEntry,       "Get_Config",    "2"},
    {kSoftEntry,       "Get_Config_Go", "3"},
    {kSoftEntry,       "SEARCH_BAUD",   "4"},
    {kValueDpMode,     "NO",            "false"},
    {kValueDpMode,     "YES",           "true"},
    {kValueBusParam,   "DP",            "0"},
    {kValueBusParam,   "STD",           "1"},
    {kValueBusParam,   "UNI",           "2"},
    {kValueBusParam,   "USER",          "3"},
    {kValueSubnetType, "MPI",           "0"},
    {kValueSubnetType, "DP",            "1"},
};

constexpr Translation kReading[] = {
    {kSoftEntry,       "0",     "no"},
    {kSoftEntry,       "1",     "yes"},
    {kSoftEntry,       "2",     "get_config"},
    {kSoftEntry,       "3",     "get_config_go"},
    {kSoftEntry,       "4",     "search_baud"},
    {kValueDpMode,     "false", "NO"},
    {kValueDpMode,     "true",  "YES"},
    {kValueBusParam,   "0",     "DP"},
    {kValueBusParam,   "1",     "STD"},
    {kValueBusParam,   "2",     "UNI"},
    {kValueBusParam,   "3",     "USER"},
    {kValueSubnetType, "0",     "MPI"},
    {kValueSubnetType, "1",     "DP"},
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
