/* The ids of the sample board's dialogs and their controls. */
#pragma once

#define IDD_SAMPLE_PROPERTIES 100
#define IDD_SAMPLE_DIAGNOSTICS 101

#define IDC_SAMPLE_ADDRESS 1001
#define IDC_SAMPLE_BAUDRATE 1002
#define IDC_SAMPLE_TIMEOUT 1003
#define IDC_SAMPLE_ALL_SETS 1004
#define IDC_SAMPLE_APPLY 1005
#define IDC_SAMPLE_SET 1006
#define IDC_SAMPLE_BOARD 1007
#define IDC_SAMPLE_STATE 1008
