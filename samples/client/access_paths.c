/* A client of q9ixatdx.cpl in plain C.
 *
 *   access_paths                        lists the access paths
 *   access_paths <access point> <set>   assigns the set to the access point first */
#include <q9ixatdx/q9ixatdx.h>
#include <stdio.h>
#include <stdlib.h>

static void PrintAccessPath(const char* accessPoint) {
  char set[MAX_PATH];
  DWORD size = sizeof set;
  const LONG result = LogNameGetLogDevice(accessPoint, set, &size);

  if (result == ERROR_SUCCESS && size > 0) {
    printf("%s -> %s\n", accessPoint, set);
  } else if (result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND) {
    printf("%s -> (none)\n", accessPoint);
  } else {
    printf("%s -> (error %ld)\n", accessPoint, result);
  }
}

static LONG ListAccessPaths(void) {
  for (DWORD index = 0;; ++index) {
    char accessPoint[MAX_PATH];
    DWORD size = sizeof accessPoint;
    const LONG result = WQSP_LogNameGetEnum(index, accessPoint, &size);
    if (result == WQSP_ERR_NO_MORE_ITEMS) return ERROR_SUCCESS;
    if (result != ERROR_SUCCESS) return result;
    PrintAccessPath(accessPoint);
  }
}

static int Fail(const char* action, LONG result) {
  fprintf(stderr, "Cannot %s: error %ld\n", action, result);
  return EXIT_FAILURE;
}

int main(int argc, char** argv) {
  if (argc != 1 && argc != 3) {
    fputs("Usage: access_paths [<access point> <parameter set>]\n", stderr);
    return EXIT_FAILURE;
  }

  /* Any call would connect by itself, but a list would take a missing server for its end. */
  LONG result = WQSP_StartServer();
  if (result != ERROR_SUCCESS) return Fail("reach the configuration server", result);

  if (argc == 3) {
    result = LogNameSetLogDevice(argv[1], argv[2]);
    if (result != ERROR_SUCCESS) return Fail("assign the parameter set", result);
  }

  result = ListAccessPaths();
  return result == ERROR_SUCCESS ? EXIT_SUCCESS : Fail("list the access paths", result);
}
