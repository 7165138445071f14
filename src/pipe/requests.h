// The request codes that the clients and the servers share, each with the layout of its messages.
//
// A request is its code and the fields left of the arrow. A reply is kReplyMarker, a status and the
// fields right of the arrow; see codec.h for how each is encoded.
//   In requests: #name is a number, as are 0 and 1; every other field is a text. A #size is the
//                capacity of the caller's buffer for the matching text or list of the reply.
//   In replies:  name is a text and [names] a list, each followed by its length; #name is a number.
//                After a status other than 0 only the lengths may follow.
#pragma once

#include <windows.h>

inline constexpr BYTE kReplyMarker = 4;

enum Request : BYTE {
  ReqNone = 0x00,  // names no request; sent for a template type that we do not know

  // The machine
  ReqRegSetValue = 0x03,                // key, parameter, value
  ReqInstall = 0x05,                    // device id, language letter
  ReqDeinstall = 0x06,                  // device id, language letter, board
  ReqPing = 0x10,                       // status 5 refuses the client
  ReqCanSaveParameters = 0x51,          // a status other than 0 means yes
  ReqHasUninitializedInstances = 0x58,  // a status other than 0 means yes
  ReqSpecialSetValue = 0xC5,            // name, value
  ReqSpecialGetValue = 0xC6,            // name, #size -> value

  // Work that needs raised rights
  ReqInstallWdmDriver = 0x07,    // three texts, #flags; only to the admin server
  ReqServiceUpdateLinks = 0x08,  // only to the admin server
  ReqKonvertirungVersion = 0x09,
  ReqKonvertirungSetup = 0x0A,
  ReqRunOnlinePanel = 0x0E,  // access point, network type, #mode, command line
  ReqRunEpromPanel = 0x11,

  // Change notifications. The root is LogDevices or LogNames.
  ReqNotifyChange = 0x1A,            // root, object, event name
  ReqUnregisterNotifyChange = 0x1B,  // root, object, event name

  // Parameter sets
  ReqLogDeviceGetValue = 0x21,  // set, parameter, #size -> value
  ReqLogDeviceSetValue = 0x22,  // set, parameter, value
  ReqLogDeviceDelValue = 0x23,  // set, parameter
  ReqLogDeviceGetEnum = 0x24,   // network type, #index, #size -> set
  // WQSP_TemplateExistsEx sends the next code too, with four texts, and reads only the status.
  ReqLogDeviceGetEnumValue = 0x25,    // set, #index, #size, #size -> name, value
  ReqLogDeviceUpdateWithTemp = 0x28,  // temporary set, target set
  ReqLogDeviceExists = 0x2A,          // set, #flag
  ReqLogDeviceCreateFromDef = 0x2B,   // new set, definition; from SendLogDeviceCopy: from, to
  ReqLogDeviceGetParamDesc = 0x2C,    // set, parameter, value name, #size -> value
  ReqLogDeviceCreateTemp = 0x2D,      // set, #size -> temporary set
  ReqLogDeviceDelTemp = 0x2F,         // temporary set
  ReqVmdidLogDeviceDelete = 0x30,     // set
  ReqLogDeviceCopy = 0x31,            // from, to
  ReqLogDeviceDel = 0x32,             // set, 0
  ReqLogDeviceSetBusparams = 0x33,    // set, value
  ReqLogDeviceGetValueLang = 0x7A,    // set, parameter, language, #size, 1 -> value
  ReqLogDeviceGetValueEx = 0xD9,      // set, sub path, parameter, #size -> value
  ReqLogDeviceGetList = 0xD0,         // #size -> [sets]
  ReqLogDeviceGetListEx = 0xD4,       // two texts, #size, #flag -> [sets]
  ReqLogDeviceGetValueList = 0xD7,    // set, sub path, text, #flag, #size -> [name, value, ...]

  // NDI values of parameter sets
  ReqLogDeviceGetNdiValue = 0x72,      // set, parameter, #size, 1 -> value
  ReqLogDeviceSetNdiValue = 0x73,      // set, parameter, value, 1
  ReqLogDeviceDelNdiValue = 0x74,      // set, parameter, 1
  ReqLogDeviceGetEnumNdiValue = 0x76,  // set, #index, #size, #size, 1 -> name, value

  // Enumerations and profiles of parameters
  ReqProfileCollectionExists = 0x57,              // profile, parameter, value
  ReqLogDeviceGetMostSpecializedEnumList = 0x77,  // set, parameter, #size -> [entries]
  ReqLogDeviceGetAverageEnumList = 0x78,          // set, parameter, #size -> [entries]
  ReqLogDeviceSetProfileR = 0x79,                 // set, profile path, parameter

  // Access points
  ReqLogNameSetValue = 0x41,      // access point, parameter, value
  ReqLogNameGetValue = 0x42,      // access point, parameter, #size -> value
  ReqLogNameDelValue = 0x43,      // access point, parameter
  ReqLogNameCreate = 0x44,        // access point
  ReqLogNameDel = 0x45,           // access point
  ReqLogNameGetEnum = 0x48,       // #index, #size -> access point
  ReqLogNameGetEnumValue = 0x49,  // access point, #index, #size, #size -> name, value
  ReqLogNameExists = 0x4B,        // access point, 0
  ReqLogNameGetValueLang = 0x5A,  // access point, parameter, language, #size, 1 -> value
  ReqLogNameGetList = 0xD1,       // #size -> [access points]
  ReqLogNameGetValueList = 0xDB,  // as ReqLogDeviceGetValueList, for an access point

  // Templates: the definitions of any folder
  ReqTemplateGetEnumValueRaw = 0x63,  // folder, file, parameter, #index, #size -> value
  ReqTemplateGetEnum = 0x80,          // template type, #index, #size -> template
  ReqTemplateGetEnumNoPrefix = 0x81,  // folder, #index, #size -> template
  ReqTemplateExists = 0x85,           // folder or template type, template, #flag
  ReqBoardGetResourceString = 0x86,   // folder, subfolder, string id, language, #size, 1 -> text
  ReqTemplateKeyExists = 0x87,        // folder, file, path, parameter
  ReqTemplateGetList = 0xD3,          // folder, #size -> [templates]

  // Definitions of default parameter sets
  ReqDefDeviceGetValueRaw = 0x62,      // definition, path, parameter, #size -> value
  ReqDefLogDeviceGetEnumValue = 0x90,  // definition, #index, #size, #size -> name, value
  ReqDefLogDeviceGetValue = 0x91,      // definition, parameter, #size, 1 -> value

  // Definitions of boards
  ReqBoardGetValueRaw = 0x60,   // device id, path, parameter, #size -> value
  ReqBoardGetEnumValue = 0xA0,  // device id, #index, #size, #size -> name, value
  ReqBoardGetValue = 0xA1,      // device id, parameter, #size, 1 -> value
  ReqBoardGetValueLang = 0xA2,  // device id, parameter, language, #size, 1 -> value

  // Definitions of network types. Five texts make a path; the first is the network type.
  ReqProtocolGetValueRaw = 0x61,         // network type, path, parameter, #size -> value
  ReqProtocolGetEnumValue = 0xB0,        // five texts, #index, #size, #size -> name, value
  ReqProtocolGetValue = 0xB1,            // five texts, parameter, #size, and maybe 1 -> value
  ReqProtocolGetEnumBusprofiles = 0xB2,  // protocol file, #index, #size -> profile
  ReqProtocolGetEnumBaudrate = 0xB3,     // protocol file, profile, #index, #size -> baud rate

  // Installed boards
  ReqBoardGetMap = 0xA3,            // device id, adapter, text, #size -> map
  ReqEnumInstBoard = 0xC0,          // #index, six #sizes -> six texts, #state
  ReqEnumInstBoardOfDevice = 0xC1,  // device id, #index, three #sizes, #bAutoNewMap -> three texts
  ReqEnumAvailableBoards = 0xC2,    // #index, #size, #size -> board, device id, #value
  ReqGetBoardInfo = 0xC3,           // #kind, board, three texts, #size -> text
  ReqEnumConfiguration = 0xC4,      // #index, board, three texts, four #sizes -> four texts
  ReqBoardScan = 0xC7,
  ReqUpdateLogdevicesForDevice = 0xC8,  // device id, hardware id
  ReqCreateAllLogdevices = 0xC9,

  // Four operations share this code, and only their fields tell them apart:
  //   read meta data:       folder, subfolder, third level, parameter, #size -> value
  //   read an LLDP value:   service id, parameter, #size -> value
  //   write an LLDP value:  service id, parameter, value
  //   delete an LLDP value: service id, parameter
  ReqParameterMetaData = 0xCA,
  ReqSetParameterMetaData = 0xCB,  // subfolder, third level, parameter, value, type; folder "data"
};
