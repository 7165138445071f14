// The hardware resources of a board: their texts, who uses which, and where a choice is stored.
#pragma once

#include <windows.h>

#include <array>

#include "framework/string_list.h"

// An NDI value of a board's service: "true" when the board has no resources to choose.
inline constexpr char kValueNoResources[] = "NoResources";

enum class ResourceKind { kInterrupt, kMemory, kIo, kDma };
inline constexpr std::array kResourceKinds = {ResourceKind::kInterrupt, ResourceKind::kMemory,
                                              ResourceKind::kIo, ResourceKind::kDma};

// One `T` for each kind of resource.
template <class T>
class PerResourceKind {
 public:
  T& operator[](ResourceKind kind) { return m_items[static_cast<size_t>(kind)]; }
  const T& operator[](ResourceKind kind) const { return m_items[static_cast<size_t>(kind)]; }

 private:
  std::array<T, kResourceKinds.size()> m_items;
};

// All texts are normalised.
struct ResourceUse {
  CString current;     // the board's own setting; empty when it has none
  CStringList others;  // what other hardware uses
};

// Reads the system's resource map and the parameters of all driver services in the registry's
// order. `board` is the name of the board's own service.
PerResourceKind<ResourceUse> ReadUsedResources(const char* board);

// The form in which resources are shown and compared: "05", "000D0000-000D3FFF", "0300-0307". A
// range without an end gives the empty text.
CString NormalizeResource(const CString& value, ResourceKind kind);

// Both ranges include their ends. A range that runs backwards, such as the window of a board that
// stores a size of 0, holds no value, but its ends count where they lie in the other range.
bool RangesOverlap(DWORD start1, DWORD end1, DWORD start2, DWORD end2);

// A number is free unless `used` holds its very text. A range that is incomplete, runs backwards or
// starts at 0 is never free.
bool IsResourceFree(const CStringList& used, const CString& value, ResourceKind kind);

// Reads the normalised values that a driver offers in `key`; a range without an end is offered as
// the empty text, which is never free. False when the driver does not use the kind.
bool ReadOfferedResources(const char* key, ResourceKind kind, CStringList& offered);

// Stores a normalised value in the board's parameters, or deletes the kind's values there.
LONG WriteResource(const char* board, ResourceKind kind, const CString& value);
void DeleteResource(const char* board, ResourceKind kind);
