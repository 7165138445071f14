#include "rounds.h"

#include <algorithm>

double Now() {
  static const double frequency = [] {
    LARGE_INTEGER ticks = {};
    QueryPerformanceFrequency(&ticks);
    return static_cast<double>(ticks.QuadPart);
  }();
  LARGE_INTEGER ticks = {};
  QueryPerformanceCounter(&ticks);
  return static_cast<double>(ticks.QuadPart) / frequency;
}

double Seconds(const std::function<void()>& work) {
  const double start = Now();
  work();
  return Now() - start;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::ranges::sort(values);
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

Comparison CompareInRounds(int rounds, const std::function<double()>& work,
                           const std::function<double()>& reference) {
  std::vector<double> ratios, works, references;
  for (int round = 0; round < rounds; ++round) {
    double workTime = 0;
    double referenceTime = 0;
    if (round % 2 == 0) {
      workTime = work();
      referenceTime = reference();
    } else {
      referenceTime = reference();
      workTime = work();
    }
    works.push_back(workTime);
    references.push_back(referenceTime);
    ratios.push_back(referenceTime > 0 ? workTime / referenceTime : 0);
  }
  return {Median(ratios), Median(works), Median(references)};
}
