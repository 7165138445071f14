// The vocabulary of the configuration: key paths, value names and texts that several sources share.
#pragma once

#include "framework/text.h"

// Paths below HKEY_LOCAL_MACHINE
inline constexpr char kKeyRoot[] = R"(SOFTWARE\VORMANT\TAVRI)";
inline constexpr char kKeyLogNames[] = R"(SOFTWARE\VORMANT\TAVRI\LogNames)";
inline constexpr char kKeyLogDevices[] = R"(SOFTWARE\VORMANT\TAVRI\LogDevices)";
inline constexpr char kKeyDefDevices[] = R"(SOFTWARE\VORMANT\TAVRI\DefDevices)";
inline constexpr char kKeyBoardDefinitions[] = R"(SOFTWARE\VORMANT\TAVRI\DefDevices\DeviceID)";
inline constexpr char kKeyNetTypeDefinitions[] = R"(SOFTWARE\VORMANT\TAVRI\DefDevices\CP_TYPE)";
inline constexpr char kKeyDefaultLogDevices[] =
    R"(SOFTWARE\VORMANT\TAVRI\DefDevices\DefaultLogDevices)";
inline constexpr char kKeyDlls[] = R"(SOFTWARE\VORMANT\TAVRI\DLLs)";
inline constexpr char kKeyWqsp[] = R"(SOFTWARE\VORMANT\TAVRI\WQSP)";
inline constexpr char kKeyTraceParams[] = R"(SOFTWARE\VORMANT\TAVRI\TrcParams)";
inline constexpr char kKeySharedFolder[] = R"(Software\VORMANT\VXTSW\Global)";
inline constexpr char kKeyServices[] = R"(System\CurrentControlSet\Services)";

// Subkeys of a parameter set, a definition or a board
inline constexpr char kSubKeyNdi[] = "Ndi";
inline constexpr char kSubKeyParams[] = "Params";
// The subkey of a driver's service that holds the driver's settings
inline constexpr char kSubKeyParameters[] = "Parameters";

// The folders of definitions, as the configuration server names them
inline constexpr char kFolderBoards[] = "Boards";
inline constexpr char kFolderProtocols[] = "Protocols";
inline constexpr char kFolderDefaultLogDevices[] = "DefaultLogDevices";

// Values of an access point
inline constexpr char kValueLogDevice[] = "LogDevice";
inline constexpr char kValueDefaultNetType[] = "DefaultNetType";

// Values of a parameter set
inline constexpr char kValueCpType[] = "CP_TYPE";
inline constexpr char kValueDeviceId[] = "DeviceID";
inline constexpr char kValueHardwareId[] = "HardwareID";
inline constexpr char kValueUnit[] = "Unit";
inline constexpr char kValueBusParam[] = "busparam";
inline constexpr char kValueDpMode[] = "DP_MODE";
inline constexpr char kValueSubnetType[] = "subnet_typ";

// Values of an access point, and NDI values of a parameter set
inline constexpr char kValueDescText[] = "DescText";
inline constexpr char kValueEnableDelete[] = "enable_delete";
inline constexpr char kValueHidden[] = "hidden";
inline constexpr char kValueLockedByApplication[] = "LOCKED BY (APPLICATION)";
inline constexpr char kValueLockedByThread[] = "LOCKED BY (THREAD_POINTER)";
inline constexpr char kValuePropSheet[] = "PropSheet";

// Further NDI values of a parameter set
inline constexpr char kValueDefLogDevice[] = "DefLogDevice";
inline constexpr char kValueIsDeactivated[] = "IsDeact";
inline constexpr char kValueIsDefault[] = "is_default";
inline constexpr char kValueLocation[] = "Location";
inline constexpr char kValueDescDefault[] = "DescDefault";

// Values of a definition or a board
inline constexpr char kValueAdapter[] = "NT_Adapter";
inline constexpr char kValueAlias[] = "Alias";
inline constexpr char kValueBoardMap[] = "BoardMap";
inline constexpr char kValueDriverDesc[] = "DriverDesc";
inline constexpr char kValueInstaller[] = "Installer";
inline constexpr char kValueDeinstaller[] = "Deinstaller";
inline constexpr char kValueIsDll[] = "IsDLL";
inline constexpr char kValueOneLogDeviceOnly[] = "OneLogDeviceOnly";
inline constexpr char kValuePrimaryDriver[] = "NT_PrimaryDriver";

// The Unit of a set that all boards of its definition share
inline constexpr char kAnyBoard[] = "Multiple boards possible";

// Values of kKeyWqsp that a caller leaves for one use of the library
inline constexpr char kValueCallingApp[] = "CallingApp";
inline constexpr char kValueLangExt[] = "LangExt";
inline constexpr char kValueWinLang[] = "WinLang";
inline constexpr char kValueFilter1[] = "Filter1";
inline constexpr char kValueFilterRvb[] = "F_RVB";

// Values of kKeyWqsp that tell a board's installer how it is being run
inline constexpr char kValueSilent[] = "Silent";
inline constexpr char kValueInstallation[] = "Installation";
inline constexpr char kInstallationInProcess[] = "in process";

// The value of kKeyWqsp below HKEY_CURRENT_USER that names the set a board's library edits
inline constexpr char kValueCurrentTempLogDevice[] = "CurrentTempLogdevice";

// The service value that is "1" while the panel leaves out the boards that do not work
inline constexpr char kServiceValueBoardDispMode[] = "BoardDispMode";
// The service value that holds the window handle of the panel that opened last, in decimal
inline constexpr char kServiceValuePanelWindow[] = "WQSP_DlgOnlyInstance";

// The value of kKeySharedFolder
inline constexpr char kValueSharedPath[] = "SharedPath";

inline constexpr char kDefaultLogName[] = "Q9ONLINE";
inline constexpr char kTempLogDevicePrefix[] = "WQSP_TEMP_LOG_DEVICE____";
inline constexpr char kGlobalNamespace[] = "Global";

// Any of these separates the network types of a CP_TYPE value.
inline constexpr char kNetTypeSeparators[] = " |";

inline constexpr char kTrue[] = "true";
inline constexpr char kFalse[] = "false";
inline bool IsTrue(const char* value) { return EqualsNoCase(value, kTrue); }
