// CQ9IxaMailSlot: a connection to the configuration server. For the process's own, see
// connection.h.
#pragma once

#include "pipe/exchange.h"

class CQ9IxaMailSlot : public PipeClient {
 public:
  // Does not connect: call Initialize.
  explicit CQ9IxaMailSlot(HICON icon = nullptr);

  // The three mutexes, with the results of PipeMutex. Whoever needs several takes them in this
  // order: that for creating the process's connection, that of the cached lists, that of the pipe.
  static LONG LockIni();
  static LONG UnlockIni();
  LONG LockList() { return m_listMutex.Lock(); }
  LONG UnlockList() { return m_listMutex.Unlock(); }
  LONG Lock() { return m_pipeMutex.Lock(); }
  LONG Unlock() { return m_pipeMutex.Unlock(); }

  // The folder of the access management's programs. A failure leaves `path` untouched.
  static LONG get_common_file_path(char (&path)[MAX_PATH]);

  // Begins a request under the pipe mutex.
  PipeExchange Exchange(Request code, const ReplyRules& rules = kMethodReply) {
    return {*this, &m_pipeMutex, code, rules};
  }

  // Each method below is one exchange and returns its first failure, or else the server's status.
  // Texts come back by TextRule::kReportsAllLengths. A list is NUL-ended texts one after the other,
  // and its size becomes the number of their bytes. Any pointer may be null.

  // The machine
  LONG SendPing();
  // A result other than 0 means yes, and so cannot be told from a failure.
  LONG SendCanSaveParameters();
  LONG SendQ9RegSetValue(const char* key, const char* parameter, const char* value);
  LONG SendRunOnlinePanel(const char* logName, const char* netType, DWORD mode,
                          const char* commandLine);
  LONG SendRunEpromPanel();
  LONG SendWQSPSetValue(const char* name, const char* value);
  LONG SendWQSPPWQSPGetValue(const char* name, char* value, DWORD* size);
  // These two take long, so they do without the pipe mutex: use a connection of your own.
  LONG SendInstall(const char* deviceId, const char* langExt);
  LONG SendDeinstall(const char* deviceId, const char* langExt, const char* board);

  // Parameter sets
  LONG SendLogDeviceExits(const char* set, DWORD flag);
  LONG SendLogDeviceCreateFromDef(const char* set, const char* definition);
  LONG SendLogDeviceCopy(const char* from, const char* to);
  LONG SendVmdidLogDeviceDelete(const char* set);
  LONG SendLogDeviceGetList(char* list, DWORD* size);
  LONG SendLogDeviceGetList(const char* filter1, const char* filter2, DWORD flag, char* list,
                            DWORD* size);
  LONG SendLogDeviceCreateTemp(const char* set, char* name, DWORD* size);
  LONG SendLogDeviceUpdateWithTemp(const char* tempSet, const char* target);
  LONG SendLogDeviceDelTemp(const char* tempSet);

  // Values of parameter sets
  LONG SendLogDeviceGetValue(const char* set, const char* parameter, char* value, DWORD* size);
  LONG SendWQSPLogDeviceGetValue(const char* set, const char* subPath, const char* parameter,
                                 char* value, DWORD* size);
  LONG SendLogDeviceGetValueLang(const char* set, const char* parameter, const char* language,
                                 char* value, DWORD* size);
  LONG SendLogDeviceSetValue(const char* set, const char* parameter, const char* value);
  LONG SendLogDeviceGetEnumValue(const char* set, DWORD index, char* name, DWORD* nameSize,
                                 char* value, DWORD* valueSize);
  LONG SendLogDeviceGetValueList(const char* set, const char* subPath, const char* filter,
                                 DWORD flag, char* list, DWORD* size);
  LONG SendLogDeviceGetNdiValue(const char* set, const char* parameter, char* value, DWORD* size);
  LONG SendLogDeviceSetNdiValue(const char* set, const char* parameter, const char* value);
  LONG SendLogDeviceDelNdiValue(const char* set, const char* parameter);
  LONG SendLogDeviceGetEnumNdiValue(const char* set, DWORD index, char* name, DWORD* nameSize,
                                    char* value, DWORD* valueSize);

  // Descriptions, enumerations and profiles of parameters
  LONG SendLogDeviceGetParamDesc(const char* set, const char* parameter, const char* valueName,
                                 char* value, DWORD* size);
  LONG SendLogDeviceGetMostSpecializedEnumList(const char* set, const char* parameter, char* list,
                                               DWORD* size);
  LONG SendLogDeviceGetAverageEnumList(const char* set, const char* parameter, char* list,
                                       DWORD* size);
  LONG SendWQSPLogDeviceSetProfileR(const char* set, const char* profilePath,
                                    const char* parameter);
  LONG SendWQSPProfileCollectionExists(const char* profile, const char* parameter,
                                       const char* value);

  // Access points
  LONG SendLogNameGetList(char* list, DWORD* size);
  LONG SendLogNameGeValue(const char* logName, const char* parameter, char* value, DWORD* size);
  LONG SendLogNameGetValueLang(const char* logName, const char* parameter, const char* language,
                               char* value, DWORD* size);
  LONG SendLogNameSetValue(const char* logName, const char* parameter, const char* value);
  LONG SendLogNameGetEnumValue(const char* logName, DWORD index, char* name, DWORD* nameSize,
                               char* value, DWORD* valueSize);
  LONG SendLogNameGetValueList(const char* logName, const char* subPath, const char* filter,
                               DWORD flag, char* list, DWORD* size);

  // Definitions
  LONG SendTemplateExits(const char* folder, const char* name, DWORD flag);
  LONG SendTemplateGetList(const char* folder, char* list, DWORD* size);
  LONG SendTemplateGetEnumNoPrefix(const char* folder, DWORD index, char* name, DWORD* size);
  LONG SendTemplateDeviceIdGetValue(const char* deviceId, const char* parameter, char* value,
                                    DWORD* size);
  LONG SendTemplateDeviceIdGetValue(const char* deviceId, const char* parameter,
                                    const char* language, char* value, DWORD* size);
  LONG SendBoardGetEnumValue(const char* deviceId, DWORD index, char* name, DWORD* nameSize,
                             char* value, DWORD* valueSize);
  LONG SendTemplateDefaultLogDeviceGetValue(const char* definition, const char* parameter,
                                            char* value, DWORD* size);
  LONG SendDefLogDeviceGetEnumValue(const char* definition, DWORD index, char* name,
                                    DWORD* nameSize, char* value, DWORD* valueSize);
  LONG SendTemplateProtocolGetValue(const char* netType, const char* key1, const char* key2,
                                    const char* key3, const char* key4, const char* parameter,
                                    char* value, DWORD* size);
  LONG SendProtocolGetEnumValue(const char* netType, const char* key1, const char* key2,
                                const char* key3, const char* key4, DWORD index, char* name,
                                DWORD* nameSize, char* value, DWORD* valueSize);

  // Boards
  LONG SendWQSPBoardScan();
  LONG SendWQSPUpdateLogdevicesForDevice(const char* deviceId, const char* hardwareId);
  LONG SendWQSPEnumAvailableBoards(DWORD index, char* board, DWORD* boardSize, char* deviceId,
                                   DWORD* deviceIdSize, DWORD* flags);
  LONG SendWQSPEnumInstBoard(DWORD index, char* board, DWORD* boardSize, char* deviceId,
                             DWORD* deviceIdSize, char* netType, DWORD* netTypeSize,
                             char* hardwareId, DWORD* hardwareIdSize, char* instanceId,
                             DWORD* instanceIdSize, char* boardMap, DWORD* boardMapSize,
                             DWORD* state);
  LONG SendWQSPEnumInstBoard(const char* deviceId, DWORD index, char* board, DWORD* boardSize,
                             char* second, DWORD* secondSize, char* third, DWORD* thirdSize,
                             BOOL bAutoNewMap);
  LONG SendWQSPBoardGetMap(const char* deviceId, const char* adapter, const char* filter, char* map,
                           DWORD* size);
  LONG SendWQSPGetBoardInfo(DWORD kind, const char* board, const char* key1, const char* key2,
                            const char* key3, char* value, DWORD* size);
  LONG SendWQSPEnumConfiguration(DWORD index, const char* board, const char* key1, const char* key2,
                                 const char* key3, char* first, DWORD* firstSize, char* second,
                                 DWORD* secondSize, char* third, DWORD* thirdSize, char* fourth,
                                 DWORD* fourthSize);

 private:
  Program Locate(const char* file) const override;

  PipeMutex m_pipeMutex;
  PipeMutex m_listMutex;
};
