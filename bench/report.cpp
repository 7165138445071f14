#include "report.h"

#include <vector>

#include "framework/text.h"

namespace {

std::vector<Measurement> g_measurements;
bool g_brief = false;

}  // namespace

bool IsBrief() { return g_brief; }
void SetBrief(bool brief) { g_brief = brief; }
int Scaled(int full, int brief) { return IsBrief() ? brief : full; }

void Report(const Measurement& measurement) { g_measurements.push_back(measurement); }

CString Table() {
  CString table = "| work | against | at most | measured | figures |\n|---|---|---|---|---|\n";
  for (const auto& [work, against, bound, ratio, details] : g_measurements) {
    table += Format("| %s | %s | %.2f | %.2f%s | %s |\n", work.c_str(), against.c_str(), bound,
                    ratio, ratio > bound ? " (over)" : "", details.c_str());
  }
  return table;
}

CString Duration(double seconds) {
  if (seconds < 0.01) return Format("%.3f ms", seconds * 1e3);
  if (seconds < 1) return Format("%.0f ms", seconds * 1e3);
  return Format("%.2f s", seconds);
}

CString Megabytes(double bytes) { return Format("%.2f MB", bytes / 1e6); }
