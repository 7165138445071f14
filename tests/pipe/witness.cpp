#include "witness.h"

#include "framework/module.h"
#include "support/registry.h"

int main() {
  char folder[MAX_PATH] = {};
  GetCurrentDirectoryA(sizeof folder, folder);
  reg::Put(kWitnessKey, {{kWitnessFolder, folder}});
  reg::Put(kWitnessKey, {{kWitnessProgram, ModulePath(nullptr)}});
}
