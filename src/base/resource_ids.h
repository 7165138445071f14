// The ids of all icons, dialogs, controls and texts. Macros, since the resource compiler reads them
// too. Language libraries and other programs rely on the numbers: never renumber one.
#pragma once

#define IDR_MANIFEST 2

#define IDI_DEFAULT_APPLET 1
#define IDI_PANEL 101
#define IDI_BOARD 147
#define IDI_BOARD_STOP 150
#define IDI_BOARD_WARNING 151

#define IDC_STATIC (-1)

// The LLDP / DCP page
#define IDD_LLDP_PAGE 107
#define IDC_ADAPTERS 1110
#define IDC_STATION_NAME 1113
#define IDC_SYSTEM_DESC 1114
#define IDC_RESET 1115

// The Access Path page
#define IDD_DEVICE_PAGE 110
#define IDC_LOG_DEVICES 1001
#define IDC_COPY 1002
#define IDC_PROPERTIES 1003
#define IDC_DELETE_LOG_DEVICE 1004
#define IDC_LOG_NAMES_LABEL 1005
#define IDC_LOG_NAMES 1006
#define IDC_NET_TYPES 1007
#define IDC_NET_TYPES_LABEL 1008
#define IDC_ADD_LOG_NAME 1009
#define IDC_DELETE_LOG_NAME 1010
#define IDC_SELECT_INTERFACES 1011
#define IDC_STANDARD 1012
#define IDC_LOG_DEVICE_DESC 1018
#define IDC_LOG_NAME_DESC 1033
#define IDC_LOG_DEVICE_USED 1034
#define IDC_MAP 1052
#define IDC_INTERFACES_GROUP 1059
#define IDC_LOG_DEVICE_USED_LABEL 1062
#define IDC_DIAGNOSIS 1067
#define IDC_SELECT_INTERFACES_LABEL 1101

// Add Access Point
#define IDD_ADD_LOG_NAME 111
#define IDC_NEW_LOG_NAME_DESC 1036
#define IDC_NEW_LOG_NAME 1038

// Copy Interface Parameter Set, which also has IDC_LOG_DEVICE_DESC
#define IDD_COPY_LOG_DEVICE 112
#define IDC_NEW_LOG_DEVICE 1014
#define IDC_COPY_FROM 1015

// Install / Remove Interfaces
#define IDD_INSTALL 113
#define IDC_AVAILABLE_BOARDS 1020
#define IDC_AVAILABLE_BOARDS_LABEL 1021
#define IDC_INSTALL 1022
#define IDC_REMOVE 1023
#define IDC_BOARD_DESC 1024
#define IDC_INSTALLED_BOARDS_LABEL 1026
#define IDC_INSTALLED_BOARDS 1027
#define IDC_RESOURCES 1031
#define IDC_ONLY_READY_BOARDS 1109

// A board's hardware resources
#define IDD_RESOURCES 137
#define IDC_IRQ 1040
#define IDC_MEMORY 1041
#define IDC_IO 1042
#define IDC_IRQ_LABEL 1043
#define IDC_MEMORY_LABEL 1044
#define IDC_IO_LABEL 1045
#define IDC_DMA_LABEL 1046
#define IDC_DMA 1047
#define IDC_RESOURCES_LEGEND 1048
#define IDC_CONFIG_GROUP 1051
#define IDC_CONFIG 1052

// Add / Delete Access Points, which also has the two fields of IDD_ADD_LOG_NAME, IDC_ADD_LOG_NAME,
// IDC_DELETE_LOG_NAME and IDC_LOG_NAME_DESC
#define IDD_ADD_DEL_LOG_NAMES 138
#define IDC_LOG_NAME_LIST 1053

// The warning about interfaces that are not installed
#define IDD_WARNING 155
#define IDC_WARNING_TEXT 1081
#define IDC_WARNING_INTERFACES 1094
#define IDC_WARNING_ICON 1095
#define IDC_WARNING_QUESTION 1108

// Texts. Each needs a line in every table of resources/texts; the comments name format arguments.
#define IDS_CLOSE 8
#define IDS_PANEL_TITLE 27
#define IDS_PANEL_DESCRIPTION 28
#define IDS_PROPERTIES_CAPTION 29  // set
#define IDS_WARNING 30
#define IDS_ASK_OVERWRITE 31
#define IDS_ASK_SAVE_FIRST 32
#define IDS_ASK_MAP_NEW_BOARD 33  // access point, set
#define IDS_COPYING_FROM 34       // set
#define IDS_ASK_NO_DESCRIPTION 35
#define IDS_ACCESS_PATH_IN_USE 36
#define IDS_ASK_REMOVE_INTERFACE 37  // interface
#define IDS_CANNOT_START_FILE 38     // file
#define IDS_ASK_CHANGE_PROJECT_VALUES 39
#define IDS_INVALID_CHARACTER 41
#define IDS_LOG_NAME_EXISTS 45
#define IDS_ERROR 46
#define IDS_LOG_DEVICE_EXISTS 47
#define IDS_ALL 48
#define IDS_NONE 49
#define IDS_CONVERTED_FROM 50  // set
#define IDS_USER_DEFINED_SET 51
#define IDS_REMOVE_IN_USE 53
#define IDS_RESOURCES_CAPTION 54  // board
#define IDS_PROPERTIES_IN_USE 55
#define IDS_RESOURCE_NOT_SUPPORTED 56
#define IDS_NO_INSTALL_RIGHTS 57
#define IDS_ACCESS_PATHS_MODIFIED 58  // a line per path
#define IDS_ADD_DELETE 59
#define IDS_PLUG_AND_PLAY 60
#define IDS_ACTIVE 63
#define IDS_INSTALLATION_CAPTION 64   // interface
#define IDS_ASK_DELETE_LOG_NAME 65    // access point
#define IDS_ASK_DELETE_LOG_DEVICE 66  // set
#define IDS_RESTART_CAPTION 67
#define IDS_ASK_RESTART 68
#define IDS_ASK_SHUTDOWN 69
#define IDS_WRONG_DRIVER_START 75
#define IDS_WRONG_DRIVER_END 76
#define IDS_WRONG_DRIVER_NAME 77
#define IDS_OK 78
#define IDS_CANCEL 79
#define IDS_HELP 80
#define IDS_LOADING_DATA 83
#define IDS_LOADING_ASSIGNMENTS 84
#define IDS_LOADING_LOG_NAMES 85
#define IDS_LOADING_LOG_DEVICES 86
#define IDS_INSTALL_TAKES_MINUTES 88
#define IDS_LOCKED_BY_DATABASE 89
#define IDS_COLUMN_BOARD 90
#define IDS_COLUMN_BOARD_NUMBER 91
#define IDS_WRONG_DRIVER_CAPTION 92
#define IDS_READ_ONLY 93
#define IDS_ACTIVE_IN_OTHER_SESSION 94
#define IDS_ACTIVE_IN_BACKGROUND 95
#define IDS_CHANGE_SETTINGS 96
#define IDS_ROUTER_WARNING 97
#define IDS_LOAD_FAILED 200            // code
#define IDS_SAVE_FAILED 201            // access point or set, code
#define IDS_COPY_FAILED 202            // code
#define IDS_NO_TEMP_SET 203            // code
#define IDS_INSTALL_FAILED 204         // code
#define IDS_REMOVE_FAILED 205          // code
#define IDS_BOARD_NOT_FOUND 206        // interface
#define IDS_RESTART_FAILED 207         // code
#define IDS_LLDP_SAVE_FAILED 208       // code
#define IDS_NOT_DELETED_LOCKED 209     // access point or set, code
#define IDS_NOT_DELETED_IN_USE 210     // access point, code
#define IDS_NOT_DELETED_PROTECTED 211  // access point, code
#define IDS_KEPT_BY 212                // access points
#define IDS_NOT_MADE 213               // access point or set
#define IDS_NOT_DELETED_USED 214       // set, code
#define IDS_NOT_MADE_TAKEN 215         // access point or set, code
#define IDS_NOT_MADE_NO_SOURCE 216     // set, code
#define IDS_VALUES_KEPT_LOCKED 217     // set, code
#define IDS_ASSIGNMENT_LOCKED 218      // access point, its set, the set given, each as shown, code
#define IDS_ASSIGNMENT_IN_USE 219      // access point, its set, the set given, each as shown
#define IDS_ASSIGNMENT_NOT_STORED 220  // access point, its set, the set given, each as shown, code
#define IDS_ASSIGNMENT_MISSING 221     // access point, its set, the set given, each as shown, code
#define IDS_REST_SAVED 222
#define IDS_NOTHING_SAVED 223
#define IDS_SAVE_FAILED_NOTHING 224  // access point or set, code
#define IDS_QUOTED 225               // a name
#define IDS_NEW_QUOTED 226           // the name of a new set
#define IDS_VALUES_LOST_DELETED 227  // set, code
