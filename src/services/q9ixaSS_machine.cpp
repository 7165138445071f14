// What the server knows about this machine: its boards, the user's right to save, and the service
// values.
#include <cstddef>

#include "base/trace.h"
#include "config/lists.h"
#include "config/text_out.h"
#include "pipe/connection.h"
#include "services/q9ixaSS_definitions.h"

// Programs that were compiled long ago pass this record.
static_assert(sizeof(WQSP_ENUM_INST_BOARD) == 72);
static_assert(offsetof(WQSP_ENUM_INST_BOARD, pszBoardName) == 4);
static_assert(offsetof(WQSP_ENUM_INST_BOARD, pszBoardMap) == 12);
static_assert(offsetof(WQSP_ENUM_INST_BOARD, pszDeviceId) == 20);
static_assert(offsetof(WQSP_ENUM_INST_BOARD, pszNetType) == 28);
static_assert(offsetof(WQSP_ENUM_INST_BOARD, pszHardwareId) == 36);
static_assert(offsetof(WQSP_ENUM_INST_BOARD, pszHwInstanceId) == 44);
static_assert(offsetof(WQSP_ENUM_INST_BOARD, dwHwInstanceIdLen) == 48);
static_assert(offsetof(WQSP_ENUM_INST_BOARD, dwState) == 60);

namespace {

struct TextBuffer {
  char text[kTextCapacity] = {};
  DWORD size = kTextCapacity;
};

}  // namespace

LONG WQSP_EnumInstBoard(DWORD index, char* boardName, DWORD* boardNameSize, char* deviceId,
                        DWORD* deviceIdSize, char* netType, DWORD* netTypeSize, char* hardwareId,
                        DWORD* hardwareIdSize, char* hwInstanceId, DWORD* hwInstanceIdSize,
                        char* boardMap, DWORD* boardMapSize, DWORD* state) {
  TraceCall trace("index=%lu", index);
  if (!boardName) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(WithMailSlot([&](auto& slot) {
    return slot.SendWQSPEnumInstBoard(
        index, boardName, boardNameSize, deviceId, deviceIdSize, netType, netTypeSize, hardwareId,
        hardwareIdSize, hwInstanceId, hwInstanceIdSize, boardMap, boardMapSize, state);
  }));
}

LONG WQSP_EnumInstBoardEx(DWORD index, WQSP_ENUM_INST_BOARD* board) {
  if (!board || board->dwSize != sizeof *board) return ERROR_INVALID_PARAMETER;
  return WQSP_EnumInstBoard(index, board->pszBoardName, &board->dwBoardNameLen, board->pszDeviceId,
                            &board->dwDeviceIdLen, board->pszNetType, &board->dwNetTypeLen,
                            board->pszHardwareId, &board->dwHardwareIdLen, board->pszHwInstanceId,
                            &board->dwHwInstanceIdLen, board->pszBoardMap, &board->dwBoardMapLen,
                            &board->dwState);
}

std::vector<InstalledBoard> InstalledBoards() {
  for (std::vector<InstalledBoard> boards;;) {
    TextBuffer name, deviceId, netType, hardwareId, instanceId, map;
    DWORD state = 0;
    const LONG result =
        WQSP_EnumInstBoard(boards.size(), name.text, &name.size, deviceId.text, &deviceId.size,
                           netType.text, &netType.size, hardwareId.text, &hardwareId.size,
                           instanceId.text, &instanceId.size, map.text, &map.size, &state);
    if (result != ERROR_SUCCESS) return boards;
    boards.push_back({name.text, deviceId.text, netType.text, hardwareId.text, instanceId.text,
                      map.text, state});
  }
}

LONG WQSP_EnumAvailableBoards(DWORD index, char* boardName, DWORD* boardNameSize, char* deviceId,
                              DWORD* deviceIdSize, DWORD* flags) {
  TraceCall trace("index=%lu", index);
  if (!boardName) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(WithMailSlot([&](auto& slot) {
    return slot.SendWQSPEnumAvailableBoards(index, boardName, boardNameSize, deviceId, deviceIdSize,
                                            flags);
  }));
}

LONG WQSP_BoardGetEnum2(const char* lpszDeviceId, DWORD index, char* boardName,
                        DWORD* boardNameSize, char* buffer2, DWORD* size2, char* buffer3,
                        DWORD* size3, BOOL bAutoNewMap) {
  TraceCall trace("lpszDeviceId=%s index=%lu bAutoNewMap=%d", lpszDeviceId, index, bAutoNewMap);
  if (!lpszDeviceId) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(WithMailSlot([&](auto& slot) {
    return slot.SendWQSPEnumInstBoard(lpszDeviceId, index, boardName, boardNameSize, buffer2, size2,
                                      buffer3, size3, bAutoNewMap != FALSE);
  }));
}

LONG WQSP_EnumConfiguration(DWORD index, const char* lpszBoardName, const char* text1,
                            const char* text2, const char* text3, char* buffer1, DWORD* size1,
                            char* buffer2, DWORD* size2, char* buffer3, DWORD* size3, char* buffer4,
                            DWORD* size4) {
  TraceCall trace("index=%lu lpszBoardName=%s", index, lpszBoardName);
  if (!lpszBoardName) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(WithMailSlot([&](auto& slot) {
    return slot.SendWQSPEnumConfiguration(index, lpszBoardName, text1, text2, text3, buffer1, size1,
                                          buffer2, size2, buffer3, size3, buffer4, size4);
  }));
}

LONG WQSP_GetBoardInfo(DWORD infoType, const char* lpszBoardName, const char* text1,
                       const char* text2, const char* text3, char* buffer, DWORD* size) {
  TraceCall trace("infoType=%lu lpszBoardName=%s", infoType, lpszBoardName);
  if (!lpszBoardName || LacksBuffer(buffer, size)) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(WithMailSlot([&](auto& slot) {
    return slot.SendWQSPGetBoardInfo(infoType, lpszBoardName, text1, text2, text3, buffer, size);
  }));
}

LONG WQSP_BoardGetMapEx(const char* lpszDeviceId, const char* lpszAdapter, const char* text,
                        char* buffer, DWORD* size) {
  TraceCall trace("lpszDeviceId=%s lpszAdapter=%s", lpszDeviceId, lpszAdapter);
  if (LacksBuffer(buffer, size)) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(WithMailSlot([&](auto& slot) {
    return slot.SendWQSPBoardGetMap(lpszDeviceId, lpszAdapter, text, buffer, size);
  }));
}

LONG WQSP_BoardScan() {
  TraceCall trace("");
  return trace.Result(WithMailSlot([](auto& slot) { return slot.SendWQSPBoardScan(); }));
}

LONG WQSP_Scan() { return WQSP_BoardScan(); }

LONG WQSP_UpdateLogdevicesForDevice(const char* lpszDeviceId, const char* lpszHardwareId) {
  TraceCall trace("lpszDeviceId=%s lpszHardwareId=%s", lpszDeviceId, lpszHardwareId);
  return trace.Result(WithMailSlot([&](auto& slot) {
    return slot.SendWQSPUpdateLogdevicesForDevice(lpszDeviceId, lpszHardwareId);
  }));
}

LONG WQSP_CreateAllLogdevices() {
  TraceCall trace("");
  return trace.Result(ServerExchange(ReqCreateAllLogdevices).Take());
}

LONG WQSP_HasUninitializedInstances() {
  TraceCall trace("");
  return trace.Result(ServerExchange(ReqHasUninitializedInstances).Take());
}

LONG WQSP_CanSaveParameters() {
  TraceCall trace("");
  const Outcome outcome = ServerExchange(ReqCanSaveParameters).Ask();
  // An error code is not 0 either, and must not pass for a yes.
  return trace.Result(outcome.answered ? outcome.result : FALSE);
}

LONG WQSP_SpecialSetValue(const char* lpszName, const char* lpszValue) {
  TraceCall trace("lpszName=%s lpszValue=%s", lpszName, lpszValue);
  if (!lpszName || !lpszValue) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(
      WithMailSlot([&](auto& slot) { return slot.SendWQSPSetValue(lpszName, lpszValue); }));
}

LONG WQSP_SpecialGetValue(const char* lpszName, char* buffer, DWORD* size) {
  TraceCall trace("lpszName=%s", lpszName);
  if (!lpszName || !buffer) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(
      WithMailSlot([&](auto& slot) { return slot.SendWQSPPWQSPGetValue(lpszName, buffer, size); }));
}

LONG WQSP_LogDeviceGetListEx(const char* text1, const char* text2, DWORD flags,
                             std::unique_ptr<CMultiSzList>& list) {
  TraceCall trace("text1=%s text2=%s flags=0x%lx", text1, text2, flags);
  if (!text1 || !text2) return trace.Result(ERROR_INVALID_PARAMETER);

  char names[kListReplyCapacity];
  DWORD length = sizeof names;
  const LONG result = WithMailSlot(
      [&](auto& slot) { return slot.SendLogDeviceGetList(text1, text2, flags, names, &length); });
  if (result == ERROR_SUCCESS) {
    list = std::make_unique<CMultiSzList>(names, length);
  } else {
    list = std::make_unique<CMultiSzList>();
    ListLogDevices(list->m_list, ListEnd::kAnyRefusal);
    list->m_bModified = true;
  }
  return trace.Result(ERROR_SUCCESS);
}
