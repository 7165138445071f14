#include "config/queries.h"

#include "pipe/connection.h"

Outcome AskNdiValue(const char* logDevice, const char* parameter, char* buffer, DWORD* size) {
  return ServerExchange(ReqLogDeviceGetNdiValue, kExportReply)
      .Put(logDevice, parameter, Capacity(size), 1UL)
      .Ask(TextOut{buffer, size});
}

Outcome AskLogNameValue(const char* logName, const char* parameter, char* buffer, DWORD* size) {
  return ServerExchange(ReqLogNameGetValue, kExportReply)
      .Put(logName, parameter, Capacity(size))
      .Ask(TextOut{buffer, size});
}

Outcome AskLogDeviceAt(const char* netType, DWORD index, char* buffer, DWORD* size) {
  return ServerExchange(ReqLogDeviceGetEnum)
      .Put(netType, index, Capacity(size))
      .Ask(TextOut{buffer, size});
}

Outcome AskLogNameAt(DWORD index, char* buffer, DWORD* size) {
  return ServerExchange(ReqLogNameGetEnum, kExportReply)
      .Put(index, Capacity(size))
      .Ask(TextOut{buffer, size});
}

Outcome AskValueAt(Request request, const char* object, DWORD index, const TextOut& name,
                   const TextOut& value) {
  return ServerExchange(request, kExportReply)
      .Put(object, index, name.capacity, value.capacity)
      .Ask(name, value);
}
