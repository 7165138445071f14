#include "panel/hardware_resources.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "base/names.h"
#include "base/q9reg.h"
#include "framework/text.h"
#include "q9ixatdx/strings.hpp"

namespace {

constexpr char kKeyResourceMap[] = R"(HARDWARE\RESOURCEMAP)";
constexpr char kRawResourcesMark[] = ".Raw";
constexpr char kOfferSeparators[] = ", ;";

struct KindNames {
  const char* offered;
  const char* start;
  const char* end;  // null for a kind that is one number
  int digits;
};

KindNames NamesOf(ResourceKind kind) {
  constexpr KindNames kNames[] = {{"IRQConfig", "InterruptNumber", nullptr, 2},
                                  {"MemConfig", "MemoryBaseAddress", "MemoryEndAddress", 8},
                                  {"IOConfig", "IOBaseAddress", "IOEndAddress", 4},
                                  {"DMAConfig", "DMANumber", nullptr, 2}};
  return kNames[static_cast<size_t>(kind)];
}

bool IsRange(ResourceKind kind) { return NamesOf(kind).end != nullptr; }

// A single number is a range of one.
struct Range {
  DWORD start;
  DWORD end;

  bool IsUsable() const { return start != 0 && start <= end; }
};

// Leading blanks are skipped and reading stops at the first character that is not a digit, so a
// sign or a base prefix reads as 0.
DWORD DecimalOf(const char* text) {
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  return LeadingNumber(text);
}

std::optional<Range> Parse(CString text, ResourceKind kind) {
  if (!IsRange(kind)) {
    const DWORD number = DecimalOf(text);
    return Range{number, number};
  }
  const CString start = sFirstFromSeperatedListOneOf(&text, "-");
  if (text.IsEmpty()) return std::nullopt;
  return Range{std::strtoul(start, nullptr, 16), std::strtoul(text, nullptr, 16)};
}

CString TextOf(Range range, ResourceKind kind) {
  const int digits = NamesOf(kind).digits;
  return IsRange(kind) ? Format("%0*lX-%0*lX", digits, range.start, digits, range.end)
                       : Format("%0*lu", digits, range.start);
}

CString ParametersKey(const char* service) {
  return sKeyConcat(kKeyServices, service, kSubKeyParameters);
}

std::optional<DWORD> ReadNumber(const char* key, const char* name) {
  DWORD number = 0;
  if (Q9RegGetValueWord(key, name, reinterpret_cast<BYTE*>(&number))) return std::nullopt;
  return number;
}

std::optional<Range> ReadSetting(const char* service, ResourceKind kind) {
  const CString key = ParametersKey(service);
  const KindNames names = NamesOf(kind);
  const auto start = ReadNumber(key, names.start);
  if (!start) return std::nullopt;
  if (!IsRange(kind)) return Range{*start, *start};
  const Range range = {*start, ReadNumber(key, names.end).value_or(0)};
  return range.IsUsable() ? std::optional(range) : std::nullopt;
}

// The drivers of two board families have names of their own, and store only where a range starts.
constexpr char kValueFamilyInterrupt[] = "InterruptNr";
constexpr char kValueFamilyMemory[] = "MemoryMappedBaseAddress";
constexpr char kValueK6MemorySize[] = "DpramSize";
constexpr Range kK4SmallWindowStarts = {0xD0000, 0xEFFFF};
constexpr DWORD kK4SmallWindowSize = 0x10000;
constexpr DWORD kK4LargeWindowSize = 0x40000;
constexpr DWORD kK4Ports = 8;
constexpr DWORD kK6Ports = 4;

bool IsK4(const char* service) { return StartsWithNoCase(service, "CP_K4_"); }
bool IsK6(const char* service) { return StartsWithNoCase(service, "CP_K6_"); }

DWORD FamilyMemorySize(const char* service, DWORD start) {
  if (IsK6(service)) return ReadNumber(ParametersKey(service), kValueK6MemorySize).value_or(1);
  const bool isSmall = start >= kK4SmallWindowStarts.start && start <= kK4SmallWindowStarts.end;
  return isSmall ? kK4SmallWindowSize : kK4LargeWindowSize;
}

std::optional<Range> ReadFamilySetting(const char* service, ResourceKind kind) {
  if ((!IsK4(service) && !IsK6(service)) || kind == ResourceKind::kDma) return std::nullopt;
  const char* name = kind == ResourceKind::kInterrupt ? kValueFamilyInterrupt
                     : kind == ResourceKind::kMemory  ? kValueFamilyMemory
                                                      : NamesOf(kind).start;
  const auto start = ReadNumber(ParametersKey(service), name);
  if (!start) return std::nullopt;

  DWORD size = 1;
  if (kind == ResourceKind::kMemory) size = FamilyMemorySize(service, *start);
  if (kind == ResourceKind::kIo) size = IsK4(service) ? kK4Ports : kK6Ports;
  return Range{*start, *start + size - 1};
}

// Where the fields of a CM_RESOURCE_LIST lie. The kernel writes it, so a descriptor has the size
// that it has in the kernel, whatever this process is.
constexpr size_t kDescriptorCountOffset = 16;
constexpr size_t kFirstDescriptorOffset = 20;
constexpr size_t kDescriptorSize32 = 16;
constexpr size_t kDescriptorSize64 = 20;
constexpr size_t kInterruptLevelOffset = 4;
constexpr BYTE kDescriptorTypeInterrupt = 2;

size_t DescriptorSize() {
  BOOL is64BitWindows = FALSE;
  IsWow64Process(GetCurrentProcess(), &is64BitWindows);
  return is64BitWindows ? kDescriptorSize64 : kDescriptorSize32;
}

DWORD NumberAt(std::span<const BYTE> bytes, size_t offset) {
  DWORD number = 0;
  std::memcpy(&number, bytes.subspan(offset, sizeof number).data(), sizeof number);
  return number;
}

void AddInterruptsOfList(std::span<const BYTE> list, CStringList& used) {
  if (list.size() < kFirstDescriptorOffset || NumberAt(list, 0) == 0) return;
  const size_t size = DescriptorSize();
  DWORD count = NumberAt(list, kDescriptorCountOffset);
  for (auto rest = list.subspan(kFirstDescriptorOffset); count > 0 && rest.size() >= size;
       rest = rest.subspan(size), --count) {
    if (rest.front() != kDescriptorTypeInterrupt) continue;
    const DWORD level = NumberAt(rest, kInterruptLevelOffset);
    used.push_back(TextOf({level, level}, ResourceKind::kInterrupt));
  }
}

void AddInterruptsOfDevice(const char* key, CStringList& used) {
  for (DWORD index = 0;; ++index) {
    CString name;
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (Q9RegEnumValueTyped(key, index, name, type, nullptr, size) != ERROR_SUCCESS) return;
    if (name.Find(kRawResourcesMark) < 0) continue;
    std::vector<BYTE> list(size);
    if (Q9RegGetValueTyped(key, name, &type, list.data(), &size) == ERROR_SUCCESS)
      AddInterruptsOfList(std::span(list).first(size), used);
  }
}

CStringList InterruptsOfResourceMap() {
  CStringList used;
  for (const CString& deviceClass : RegSubKeys(kKeyResourceMap)) {
    const CString classKey = sKeyConcat(kKeyResourceMap, deviceClass);
    for (const CString& device : RegSubKeys(classKey))
      AddInterruptsOfDevice(sKeyConcat(classKey, device), used);
  }
  return used;
}

struct NamedNumber {
  const char* name;
  DWORD number;
};

std::vector<NamedNumber> ValuesToStore(const char* board, ResourceKind kind, Range range) {
  const KindNames names = NamesOf(kind);
  std::vector<NamedNumber> values = {{names.start, range.start}};
  if (IsRange(kind)) values.push_back({names.end, range.end});
  if (!IsK4(board) && !IsK6(board)) return values;

  if (kind == ResourceKind::kInterrupt) values.push_back({kValueFamilyInterrupt, range.start});
  if (kind == ResourceKind::kMemory) {
    values.push_back({kValueFamilyMemory, range.start});
    if (IsK6(board)) values.push_back({kValueK6MemorySize, range.end - range.start + 1});
  }
  return values;
}

}  // namespace

PerResourceKind<ResourceUse> ReadUsedResources(const char* board) {
  PerResourceKind<ResourceUse> uses;
  uses[ResourceKind::kInterrupt].others = InterruptsOfResourceMap();
  for (const CString& service : RegSubKeys(kKeyServices)) {
    const auto note = [&](ResourceKind kind, Range range) {
      ResourceUse& use = uses[kind];
      if (EqualsNoCase(service, board)) {
        use.current = TextOf(range, kind);
      } else {
        use.others.push_back(TextOf(range, kind));
      }
    };
    for (const ResourceKind kind : kResourceKinds) {
      if (const auto setting = ReadSetting(service, kind)) note(kind, *setting);
    }
    // The families' own names count only while the board's own setting of the kind is unknown, for
    // every service: once it is known, the family names of the services after it block nothing.
    for (const ResourceKind kind : kResourceKinds) {
      if (!uses[kind].current.IsEmpty()) continue;
      if (const auto setting = ReadFamilySetting(service, kind)) note(kind, *setting);
    }
  }
  return uses;
}

CString NormalizeResource(const CString& value, ResourceKind kind) {
  const auto range = Parse(value, kind);
  return range ? TextOf(*range, kind) : CString();
}

bool RangesOverlap(DWORD start1, DWORD end1, DWORD start2, DWORD end2) {
  const auto isWithin = [](DWORD value, DWORD start, DWORD end) {
    return start <= value && value <= end;
  };
  return isWithin(start1, start2, end2) || isWithin(end1, start2, end2) ||
         isWithin(start2, start1, end1) || isWithin(end2, start1, end1);
}

bool IsResourceFree(const CStringList& used, const CString& value, ResourceKind kind) {
  if (!IsRange(kind)) return std::ranges::count(used, value) == 0;
  const auto wanted = Parse(value, kind);
  if (!wanted || !wanted->IsUsable()) return false;
  return std::ranges::none_of(used, [&](const CString& entry) {
    const auto taken = Parse(entry, kind);
    return taken && RangesOverlap(wanted->start, wanted->end, taken->start, taken->end);
  });
}

bool ReadOfferedResources(const char* key, ResourceKind kind, CStringList& offered) {
  CString items;
  if (Q9RegGetValue(key, NamesOf(kind).offered, items) != ERROR_SUCCESS) return false;
  for (const CString& item : Split(items, kOfferSeparators)) {
    if (item.IsEmpty()) break;
    offered.push_back(NormalizeResource(item, kind));
  }
  return true;
}

LONG WriteResource(const char* board, ResourceKind kind, const CString& value) {
  const auto range = Parse(value, kind);
  if (!range) return ERROR_INVALID_PARAMETER;
  const CString key = ParametersKey(board);
  if (const LONG result = EnsureKey(key)) return result;
  for (auto [name, number] : ValuesToStore(board, kind, *range)) {
    const LONG result =
        Q9RegSetValueTyped(key, name, REG_DWORD, reinterpret_cast<BYTE*>(&number), sizeof number);
    if (result != ERROR_SUCCESS) return result;
  }
  return ERROR_SUCCESS;
}

void DeleteResource(const char* board, ResourceKind kind) {
  const KindNames names = NamesOf(kind);
  Q9RegDelValue(ParametersKey(board), names.start);
  if (IsRange(kind)) Q9RegDelValue(ParametersKey(board), names.end);
}
