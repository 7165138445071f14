#include "base/Q9otrc_ring.h"

#include "base/shared_section.h"

namespace {

constexpr DWORD kLayoutVersion = 1;

// The lines follow the header, and four spare bytes follow the lines.
struct RingHeader {
  DWORD position;
  DWORD dataSize;
  DWORD wraps;
  DWORD enabled;
  DWORD users;
  DWORD version;
  BYTE reserved[40];
};
static_assert(sizeof(RingHeader) == 64);
constexpr DWORD kOverhead = sizeof(RingHeader) + 4;

SharedSection g_section;
// Any user may write the header, so it is trusted for nothing: the size is checked once and kept
// here.
std::span<char> g_data;

volatile RingHeader& Header() {
  return *reinterpret_cast<volatile RingHeader*>(g_section.Bytes().data());
}

}  // namespace

void Q9TRC_SmOpen(const char* name, DWORD dataSize, SECURITY_ATTRIBUTES* sa) {
  if (g_section.IsOpen() || !g_section.Open(name, dataSize + kOverhead, sa)) return;
  volatile RingHeader& header = Header();
  if (g_section.IsNew()) {
    header.dataSize = dataSize;
    header.enabled = TRUE;
    header.version = kLayoutVersion;
  }
  dataSize = header.dataSize;
  if (header.version != kLayoutVersion || dataSize > g_section.Bytes().size() - kOverhead)
    return g_section.Close();

  g_data = g_section.Bytes().subspan(sizeof(RingHeader), dataSize);
  header.users = header.users + 1;
}

void Q9TRC_SmWrite(std::string_view data) {
  if (!g_section.IsOpen() || !Header().enabled || data.size() > g_data.size()) return;
  volatile RingHeader& header = Header();
  size_t position = header.position;
  if (position > g_data.size()) position = 0;

  const size_t beforeEnd = data.copy(g_data.data() + position, g_data.size() - position);
  position += beforeEnd;
  if (beforeEnd < data.size()) {
    position = data.copy(g_data.data(), data.size(), beforeEnd);
    if (header.wraps != MAXDWORD) header.wraps = header.wraps + 1;
  }
  header.position = static_cast<DWORD>(position);
}

void Q9TRC_SmClose() {
  if (!g_section.IsOpen()) return;
  Header().users = Header().users - 1;
  g_section.Close();
}
