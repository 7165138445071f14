// The request methods of CQ9IxaMailSlot.
#include "pipe/Q9IxaMailSlot.h"

namespace {

constexpr ReplyRules kTempSetReply = {.badMarker = WQSP_ERR_NO_REPLY_STATUS,
                                      .missingStatus = WQSP_ERR_NO_REPLY_STATUS};
constexpr ReplyRules kSpecialValueReply = {.badMarker = WQSP_ERR_FAILED,
                                           .missingStatus = WQSP_ERR_FAILED};

}  // namespace

// ---- The machine ----

LONG CQ9IxaMailSlot::SendPing() { return Exchange(ReqPing, kPlainReply).Take(); }

LONG CQ9IxaMailSlot::SendCanSaveParameters() {
  return Exchange(ReqCanSaveParameters, kPlainReply).Take();
}

LONG CQ9IxaMailSlot::SendQ9RegSetValue(const char* key, const char* parameter, const char* value) {
  return Exchange(ReqRegSetValue, kPlainReply).Put(key, parameter, value).Take();
}

LONG CQ9IxaMailSlot::SendRunOnlinePanel(const char* logName, const char* netType, DWORD mode,
                                        const char* commandLine) {
  return Exchange(ReqRunOnlinePanel, kPlainReply).Put(logName, netType, mode, commandLine).Take();
}

LONG CQ9IxaMailSlot::SendRunEpromPanel() { return Exchange(ReqRunEpromPanel, kPlainReply).Take(); }

LONG CQ9IxaMailSlot::SendWQSPSetValue(const char* name, const char* value) {
  return Exchange(ReqSpecialSetValue, kSpecialValueReply).Put(name, value).Take();
}

LONG CQ9IxaMailSlot::SendWQSPPWQSPGetValue(const char* name, char* value, DWORD* size) {
  return Exchange(ReqSpecialGetValue).Put(name, Capacity(size)).Take(TextOut{value, size});
}

LONG CQ9IxaMailSlot::SendInstall(const char* deviceId, const char* langExt) {
  return PipeExchange(*this, nullptr, ReqInstall).Put(deviceId, langExt).Take();
}

LONG CQ9IxaMailSlot::SendDeinstall(const char* deviceId, const char* langExt, const char* board) {
  return PipeExchange(*this, nullptr, ReqDeinstall).Put(deviceId, langExt, board).Take();
}

// ---- Parameter sets ----

LONG CQ9IxaMailSlot::SendLogDeviceExits(const char* set, DWORD flag) {
  return Exchange(ReqLogDeviceExists).Put(set, flag).Take();
}

LONG CQ9IxaMailSlot::SendLogDeviceCreateFromDef(const char* set, const char* definition) {
  return Exchange(ReqLogDeviceCreateFromDef).Put(set, definition).Take();
}

LONG CQ9IxaMailSlot::SendLogDeviceCopy(const char* from, const char* to) {
  return Exchange(ReqLogDeviceCreateFromDef).Put(from, to).Take();
}

LONG CQ9IxaMailSlot::SendVmdidLogDeviceDelete(const char* set) {
  return Exchange(ReqVmdidLogDeviceDelete, kTempSetReply).Put(set).Take();
}

LONG CQ9IxaMailSlot::SendLogDeviceGetList(char* list, DWORD* size) {
  return Exchange(ReqLogDeviceGetList).Put(Capacity(size)).Take(ListOut{list, size});
}

LONG CQ9IxaMailSlot::SendLogDeviceGetList(const char* filter1, const char* filter2, DWORD flag,
                                          char* list, DWORD* size) {
  return Exchange(ReqLogDeviceGetListEx)
      .Put(filter1, filter2, Capacity(size), flag)
      .Take(ListOut{list, size});
}

LONG CQ9IxaMailSlot::SendLogDeviceCreateTemp(const char* set, char* name, DWORD* size) {
  return Exchange(ReqLogDeviceCreateTemp).Put(set, Capacity(size)).Take(TextOut{name, size});
}

LONG CQ9IxaMailSlot::SendLogDeviceUpdateWithTemp(const char* tempSet, const char* target) {
  return Exchange(ReqLogDeviceUpdateWithTemp, kTempSetReply).Put(tempSet, target).Take();
}

LONG CQ9IxaMailSlot::SendLogDeviceDelTemp(const char* tempSet) {
  return Exchange(ReqLogDeviceDelTemp, kTempSetReply).Put(tempSet).Take();
}

// ---- Values of parameter sets ----

LONG CQ9IxaMailSlot::SendLogDeviceGetValue(const char* set, const char* parameter, char* value,
                                           DWORD* size) {
  return Exchange(ReqLogDeviceGetValue)
      .Put(set, parameter, Capacity(size))
      .Take(TextOut{value, size});
}

LONG CQ9IxaMailSlot::SendWQSPLogDeviceGetValue(const char* set, const char* subPath,
                                               const char* parameter, char* value, DWORD* size) {
  return Exchange(ReqLogDeviceGetValueEx)
      .Put(set, subPath ? subPath : "", parameter, Capacity(size))
      .Take(TextOut{value, size});
}

LONG CQ9IxaMailSlot::SendLogDeviceGetValueLang(const char* set, const char* parameter,
                                               const char* language, char* value, DWORD* size) {
  return Exchange(ReqLogDeviceGetValueLang)
      .Put(set, parameter, language, Capacity(size), 1)
      .Take(TextOut{value, size});
}

LONG CQ9IxaMailSlot::SendLogDeviceSetValue(const char* set, const char* parameter,
                                           const char* value) {
  return Exchange(ReqLogDeviceSetValue).Put(set, parameter, value).Take();
}

LONG CQ9IxaMailSlot::SendLogDeviceGetEnumValue(const char* set, DWORD index, char* name,
                                               DWORD* nameSize, char* value, DWORD* valueSize) {
  return Exchange(ReqLogDeviceGetEnumValue)
      .Put(set, index, Capacity(nameSize), Capacity(valueSize))
      .Take(TextOut{name, nameSize}, TextOut{value, valueSize});
}

LONG CQ9IxaMailSlot::SendLogDeviceGetValueList(const char* set, const char* subPath,
                                               const char* filter, DWORD flag, char* list,
                                               DWORD* size) {
  return Exchange(ReqLogDeviceGetValueList)
      .Put(set, subPath, filter, flag, Capacity(size))
      .Take(ListOut{list, size});
}

LONG CQ9IxaMailSlot::SendLogDeviceGetNdiValue(const char* set, const char* parameter, char* value,
                                              DWORD* size) {
  return Exchange(ReqLogDeviceGetNdiValue)
      .Put(set, parameter, Capacity(size), 1)
      .Take(TextOut{value, size});
}

LONG CQ9IxaMailSlot::SendLogDeviceSetNdiValue(const char* set, const char* parameter,
                                              const char* value) {
  return Exchange(ReqLogDeviceSetNdiValue).Put(set, parameter, value, 1).Take();
}

LONG CQ9IxaMailSlot::SendLogDeviceDelNdiValue(const char* set, const char* parameter) {
  return Exchange(ReqLogDeviceDelNdiValue).Put(set, parameter, 1).Take();
}

LONG CQ9IxaMailSlot::SendLogDeviceGetEnumNdiValue(const char* set, DWORD index, char* name,
                                                  DWORD* nameSize, char* value, DWORD* valueSize) {
  return Exchange(ReqLogDeviceGetEnumNdiValue)
      .Put(set, index, Capacity(nameSize), Capacity(valueSize), 1)
      .Take(TextOut{name, nameSize}, TextOut{value, valueSize});
}

// ---- Descriptions, enumerations and profiles of parameters ----

LONG CQ9IxaMailSlot::SendLogDeviceGetParamDesc(const char* set, const char* parameter,
                                               const char* valueName, char* value, DWORD* size) {
  return Exchange(ReqLogDeviceGetParamDesc)
      .Put(set, parameter, valueName, Capacity(size))
      .Take(TextOut{value, size});
}

LONG CQ9IxaMailSlot::SendLogDeviceGetMostSpecializedEnumList(const char* set, const char* parameter,
                                                             char* list, DWORD* size) {
  return Exchange(ReqLogDeviceGetMostSpecializedEnumList)
      .Put(set, parameter, Capacity(size))
      .Take(ListOut{list, size});
}

LONG CQ9IxaMailSlot::SendLogDeviceGetAverageEnumList(const char* set, const char* parameter,
                                                     char* list, DWORD* size) {
  return Exchange(ReqLogDeviceGetAverageEnumList)
      .Put(set, parameter, Capacity(size))
      .Take(ListOut{list, size});
}

LONG CQ9IxaMailSlot::SendWQSPLogDeviceSetProfileR(const char* set, const char* profilePath,
                                                  const char* parameter) {
  return Exchange(ReqLogDeviceSetProfileR).Put(set, profilePath, parameter).Take();
}

LONG CQ9IxaMailSlot::SendWQSPProfileCollectionExists(const char* profile, const char* parameter,
                                                     const char* value) {
  return Exchange(ReqProfileCollectionExists).Put(profile, parameter, value).Take();
}

// ---- Access points ----

LONG CQ9IxaMailSlot::SendLogNameGetList(char* list, DWORD* size) {
  return Exchange(ReqLogNameGetList).Put(Capacity(size)).Take(ListOut{list, size});
}

LONG CQ9IxaMailSlot::SendLogNameGeValue(const char* logName, const char* parameter, char* value,
                                        DWORD* size) {
  return Exchange(ReqLogNameGetValue)
      .Put(logName, parameter, Capacity(size))
      .Take(TextOut{value, size});
}

LONG CQ9IxaMailSlot::SendLogNameGetValueLang(const char* logName, const char* parameter,
                                             const char* language, char* value, DWORD* size) {
  return Exchange(ReqLogNameGetValueLang)
      .Put(logName, parameter, language, Capacity(size), 1)
      .Take(TextOut{value, size});
}

LONG CQ9IxaMailSlot::SendLogNameSetValue(const char* logName, const char* parameter,
                                         const char* value) {
  return Exchange(ReqLogNameSetValue).Put(logName, parameter, value).Take();
}

LONG CQ9IxaMailSlot::SendLogNameGetEnumValue(const char* logName, DWORD index, char* name,
                                             DWORD* nameSize, char* value, DWORD* valueSize) {
  return Exchange(ReqLogNameGetEnumValue)
      .Put(logName, index, Capacity(nameSize), Capacity(valueSize))
      .Take(TextOut{name, nameSize}, TextOut{value, valueSize});
}

LONG CQ9IxaMailSlot::SendLogNameGetValueList(const char* logName, const char* subPath,
                                             const char* filter, DWORD flag, char* list,
                                             DWORD* size) {
  return Exchange(ReqLogNameGetValueList)
      .Put(logName, subPath, filter, flag, Capacity(size))
      .Take(ListOut{list, size});
}

// ---- Definitions ----

LONG CQ9IxaMailSlot::SendTemplateExits(const char* folder, const char* name, DWORD flag) {
  return Exchange(ReqTemplateExists, kPlainReply).Put(folder, name, flag).Take();
}

LONG CQ9IxaMailSlot::SendTemplateGetList(const char* folder, char* list, DWORD* size) {
  return Exchange(ReqTemplateGetList).Put(folder, Capacity(size)).Take(ListOut{list, size});
}

LONG CQ9IxaMailSlot::SendTemplateGetEnumNoPrefix(const char* folder, DWORD index, char* name,
                                                 DWORD* size) {
  return Exchange(ReqTemplateGetEnumNoPrefix)
      .Put(folder, index, Capacity(size))
      .Take(TextOut{name, size});
}

LONG CQ9IxaMailSlot::SendTemplateDeviceIdGetValue(const char* deviceId, const char* parameter,
                                                  char* value, DWORD* size) {
  return Exchange(ReqBoardGetValue)
      .Put(deviceId, parameter, Capacity(size), 1)
      .Take(TextOut{value, size});
}

LONG CQ9IxaMailSlot::SendTemplateDeviceIdGetValue(const char* deviceId, const char* parameter,
                                                  const char* language, char* value, DWORD* size) {
  return Exchange(ReqBoardGetValueLang)
      .Put(deviceId, parameter, language, Capacity(size), 1)
      .Take(TextOut{value, size});
}

LONG CQ9IxaMailSlot::SendBoardGetEnumValue(const char* deviceId, DWORD index, char* name,
                                           DWORD* nameSize, char* value, DWORD* valueSize) {
  return Exchange(ReqBoardGetEnumValue)
      .Put(deviceId, index, Capacity(nameSize), Capacity(valueSize))
      .Take(TextOut{name, nameSize}, TextOut{value, valueSize});
}

LONG CQ9IxaMailSlot::SendTemplateDefaultLogDeviceGetValue(const char* definition,
                                                          const char* parameter, char* value,
                                                          DWORD* size) {
  return Exchange(ReqDefLogDeviceGetValue)
      .Put(definition, parameter, Capacity(size), 1)
      .Take(TextOut{value, size});
}

LONG CQ9IxaMailSlot::SendDefLogDeviceGetEnumValue(const char* definition, DWORD index, char* name,
                                                  DWORD* nameSize, char* value, DWORD* valueSize) {
  return Exchange(ReqDefLogDeviceGetEnumValue)
      .Put(definition, index, Capacity(nameSize), Capacity(valueSize))
      .Take(TextOut{name, nameSize}, TextOut{value, valueSize});
}

LONG CQ9IxaMailSlot::SendTemplateProtocolGetValue(const char* netType, const char* key1,
                                                  const char* key2, const char* key3,
                                                  const char* key4, const char* parameter,
                                                  char* value, DWORD* size) {
  return Exchange(ReqProtocolGetValue)
      .Put(netType, key1, key2, key3, key4, parameter, Capacity(size))
      .Take(TextOut{value, size});
}

LONG CQ9IxaMailSlot::SendProtocolGetEnumValue(const char* netType, const char* key1,
                                              const char* key2, const char* key3, const char* key4,
                                              DWORD index, char* name, DWORD* nameSize, char* value,
                                              DWORD* valueSize) {
  return Exchange(ReqProtocolGetEnumValue)
      .Put(netType, key1, key2, key3, key4, index, Capacity(nameSize), Capacity(valueSize))
      .Take(TextOut{name, nameSize}, TextOut{value, valueSize});
}

// ---- Boards ----

LONG CQ9IxaMailSlot::SendWQSPBoardScan() { return Exchange(ReqBoardScan).Take(); }

LONG CQ9IxaMailSlot::SendWQSPUpdateLogdevicesForDevice(const char* deviceId,
                                                       const char* hardwareId) {
  return Exchange(ReqUpdateLogdevicesForDevice).Put(deviceId, hardwareId).Take();
}

LONG CQ9IxaMailSlot::SendWQSPEnumAvailableBoards(DWORD index, char* board, DWORD* boardSize,
                                                 char* deviceId, DWORD* deviceIdSize,
                                                 DWORD* flags) {
  return Exchange(ReqEnumAvailableBoards)
      .Put(index, Capacity(boardSize), Capacity(deviceIdSize))
      .Take(TextOut{board, boardSize}, TextOut{deviceId, deviceIdSize}, NumberOut{flags});
}

LONG CQ9IxaMailSlot::SendWQSPEnumInstBoard(DWORD index, char* board, DWORD* boardSize,
                                           char* deviceId, DWORD* deviceIdSize, char* netType,
                                           DWORD* netTypeSize, char* hardwareId,
                                           DWORD* hardwareIdSize, char* instanceId,
                                           DWORD* instanceIdSize, char* boardMap,
                                           DWORD* boardMapSize, DWORD* state) {
  return Exchange(ReqEnumInstBoard)
      .Put(index, Capacity(boardSize), Capacity(deviceIdSize), Capacity(netTypeSize),
           Capacity(hardwareIdSize), Capacity(instanceIdSize), Capacity(boardMapSize))
      .Take(TextOut{board, boardSize}, TextOut{deviceId, deviceIdSize},
            TextOut{netType, netTypeSize}, TextOut{hardwareId, hardwareIdSize},
            TextOut{instanceId, instanceIdSize}, TextOut{boardMap, boardMapSize}, NumberOut{state});
}

LONG CQ9IxaMailSlot::SendWQSPEnumInstBoard(const char* deviceId, DWORD index, char* board,
                                           DWORD* boardSize, char* second, DWORD* secondSize,
                                           char* third, DWORD* thirdSize, BOOL bAutoNewMap) {
  return Exchange(ReqEnumInstBoardOfDevice)
      .Put(deviceId, index, Capacity(boardSize), Capacity(secondSize), Capacity(thirdSize),
           bAutoNewMap != FALSE)
      .Take(TextOut{board, boardSize}, TextOut{second, secondSize}, TextOut{third, thirdSize});
}

LONG CQ9IxaMailSlot::SendWQSPBoardGetMap(const char* deviceId, const char* adapter,
                                         const char* filter, char* map, DWORD* size) {
  return Exchange(ReqBoardGetMap)
      .Put(deviceId, adapter, filter, Capacity(size))
      .Take(TextOut{map, size});
}

LONG CQ9IxaMailSlot::SendWQSPGetBoardInfo(DWORD kind, const char* board, const char* key1,
                                          const char* key2, const char* key3, char* value,
                                          DWORD* size) {
  return Exchange(ReqGetBoardInfo)
      .Put(kind, board, key1, key2, key3, Capacity(size))
      .Take(TextOut{value, size});
}

LONG CQ9IxaMailSlot::SendWQSPEnumConfiguration(DWORD index, const char* board, const char* key1,
                                               const char* key2, const char* key3, char* first,
                                               DWORD* firstSize, char* second, DWORD* secondSize,
                                               char* third, DWORD* thirdSize, char* fourth,
                                               DWORD* fourthSize) {
  return Exchange(ReqEnumConfiguration)
      .Put(index, board, key1, key2, key3, Capacity(firstSize), Capacity(secondSize),
           Capacity(thirdSize), Capacity(fourthSize))
      .Take(TextOut{first, firstSize}, TextOut{second, secondSize}, TextOut{third, thirdSize},
            TextOut{fourth, fourthSize});
}
