/* The library of a made-up board, and the example for writing one. sample.reg names its entries. */
#pragma once

#include <q9ixatdx/board.h>
#include <q9ixatdx/q9ixatdx.h>

/* Declared through the types of board.h, so that the compiler checks the definitions. */
__declspec(dllexport) Q9_PROPERTY_ENTRY SampleProperties;
__declspec(dllexport) Q9_DIAGNOSTICS_ENTRY SampleDiagnostics;
__declspec(dllexport) Q9_TIP_ENTRY SampleTip;
__declspec(dllexport) Q9_INSTALLER_ENTRY SampleInstall;
__declspec(dllexport) Q9_REMOVAL_ENTRY SampleRemove;
__declspec(dllexport) Q9_HOOK_ENTRY SampleDownload;

/* The board's parameters */
#define PARAMETER_ADDRESS "address"
#define PARAMETER_BAUDRATE "baudrate"
#define PARAMETER_TIMEOUT "timeout"

/* The linker's name for the start of this library, which is its module handle. */
extern IMAGE_DOS_HEADER __ImageBase;
#define THIS_LIBRARY ((HINSTANCE)&__ImageBase)

/* A name or a value. Each function below gives the empty text for what it cannot read. */
typedef struct Text {
  char chars[MAX_PATH];
} Text;

Text SetValue(const char* set, const char* name);
Text BoardValue(const char* deviceId, const char* name);

/* A value of a parameter's description in the set's network type, such as "min". */
Text Description(const char* set, const char* parameter, const char* name);

/* The baud rate at `index` among those of the set's network type, and its text for the user. */
BOOL BaudRateAt(const char* set, int index, Text* rate, Text* shown);
Text ShownBaudRate(const char* set);

BOOL IsTrue(Text value);

/* Whether the panel has marked the set as one that must not be changed now. */
BOOL IsInUse(const char* set);
