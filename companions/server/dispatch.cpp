#include "server/dispatch.h"

#include <mutex>

#include "pipe/requests.h"
#include "server/boards.h"
#include "server/definitions.h"
#include "server/fields.h"
#include "server/installation.h"
#include "server/layout.h"
#include "server/parameters.h"
#include "server/sets.h"
#include "server/settings.h"
#include "server/values.h"
#include "server/watches.h"

namespace {

using namespace field;
using enum Right;

std::mutex g_oneAtATime;

// Two requests answer a question, with a status other than 0 for yes.
constexpr LONG kYes = 1;
constexpr LONG kNo = 0;

LONG Done() { return ERROR_SUCCESS; }
LONG NotSupported() { return ERROR_NOT_SUPPORTED; }
LONG DoBoardsLackSets() { return AnyBoardLacksSets() ? kYes : kNo; }
// The server writes under its own account, which may have fewer rights than the client's.
LONG CanSave(const Client* client) { return client->Has(kChange) && MayWrite(kRoot) ? kYes : kNo; }

// Takes the fields in their order and calls the handler with them. Nothing, if they do not fit.
template <auto Handler, auto Field = nullptr, auto... Rest, class... Taken>
std::optional<Reply> Call(Incoming& request, Right right, const Taken&... taken) {
  if constexpr (std::is_null_pointer_v<decltype(Field)>) {
    if (!request.IsComplete()) return std::nullopt;
    return request.client->Has(right) ? Reply(Handler(taken...)) : Reply(ERROR_ACCESS_DENIED);
  } else if constexpr (std::is_same_v<decltype(Field(request)), Nothing>) {
    Field(request);
    return Call<Handler, Rest...>(request, right, taken...);
  } else {
    return Call<Handler, Rest...>(request, right, taken..., Field(request));
  }
}

template <auto Handler, auto... Fields>
std::optional<Reply> To(Incoming& request, Right right) {
  return Call<Handler, Fields...>(request, right);
}

constexpr auto Set = In<kSets>;
constexpr auto WholeSet = Whole<kSets>;
constexpr auto AccessPoint = In<kAccessPoints>;
constexpr auto WholeAccessPoint = Whole<kAccessPoints>;
constexpr auto BoardDefinition = In<kBoardDefinitions>;
constexpr auto NetType = In<kNetTypeDefinitions>;
constexpr auto SetDefinition = In<kSetDefinitions>;
constexpr auto Index = Number;
constexpr auto ListSize = Number;
constexpr auto Flag = UnusedNumber;
constexpr auto Language = AnyText;

struct Route {
  Request code;
  Right right;
  std::optional<Reply> (*serve)(Incoming&, Right);
};

// Where a code has several routes, the first whose fields make up the whole message is taken.
constexpr Route kRoutes[] = {
    // The machine
    {ReqPing, kRead, To<Done>},
    {ReqCanSaveParameters, kRead, To<CanSave, Sender>},
    {ReqRegSetValue, kChange, To<SetValueByPath, KeyPath, Name, Content>},
    {ReqSpecialSetValue, kRead, To<SetServiceValue, Name, Content>},
    {ReqSpecialGetValue, kRead, To<GetServiceValue, Name, Size>},
    {ReqNotifyChange, kRead, To<Watch, Sender, Name, KeyName, Name>},
    {ReqUnregisterNotifyChange, kRead, To<Unwatch, Sender, Name, KeyName, Name>},

    // Work for a program with raised rights
    {ReqRunOnlinePanel, kRead, To<NotSupported, UnusedText, UnusedText, Flag, UnusedText>},
    {ReqRunEpromPanel, kRead, To<NotSupported>},
    {ReqKonvertirungVersion, kRead, To<NotSupported>},
    {ReqKonvertirungSetup, kRead, To<NotSupported>},

    // Values of parameter sets
    {ReqLogDeviceGetValue, kRead, To<GetValue, Set, Name, Size>},
    {ReqLogDeviceGetValueEx, kRead, To<GetValue, AndSubPath<Set>, Name, Size>},
    {ReqLogDeviceGetValueLang, kRead, To<GetSetValueInLanguage, Set, Name, Language, Size, Flag>},
    {ReqLogDeviceSetValue, kChange, To<SetValue, Set, Name, Content>},
    {ReqLogDeviceDelValue, kChange, To<DeleteValue, Set, Name>},
    {ReqLogDeviceGetEnumValue, kRead, To<GetValueAt, Set, Index, Size, Size>},
    {ReqLogDeviceGetValueList, kRead, To<ListValues, AndSubPath<Set>, UnusedText, Flag, ListSize>},
    {ReqLogDeviceGetNdiValue, kRead, To<GetNdiValue, Set, Name, Size, Flag>},
    {ReqLogDeviceSetNdiValue, kChange, To<SetNdiValue, Set, Name, Content, Flag>},
    {ReqLogDeviceDelNdiValue, kChange, To<DeleteNdiValue, Set, Name, Flag>},
    {ReqLogDeviceGetEnumNdiValue, kRead, To<GetNdiValueAt, Set, Index, Size, Size, Flag>},

    // Whole parameter sets
    {ReqLogDeviceExists, kRead, To<Exists, Set, Flag>},
    {ReqLogDeviceGetEnum, kRead, To<GetSetNameAt, Sender, AnyText, Index, Size>},
    {ReqLogDeviceGetList, kRead, To<ListNames, All<kSets>, ListSize>},
    {ReqLogDeviceGetListEx, kRead, To<ListSetNames, AnyText, AnyText, ListSize, Flag>},
    {ReqLogDeviceCreateFromDef, kChange, To<CreateSet, WholeSet, Whole<kSetDefinitions>>},
    {ReqLogDeviceCopy, kChange, To<CopySet, WholeSet, WholeSet>},
    {ReqLogDeviceDel, kChange, To<EraseObject, WholeSet, Flag>},
    {ReqVmdidLogDeviceDelete, kChange, To<EraseObject, WholeSet>},
    {ReqLogDeviceCreateTemp, kChange, To<CreateTemporarySet, WholeSet, Number>},
    {ReqLogDeviceUpdateWithTemp, kChange, To<CommitTemporarySet, WholeSet, WholeSet>},
    {ReqLogDeviceDelTemp, kChange, To<DeleteTemporarySet, WholeSet>},

    // Descriptions and profiles of parameters
    {ReqLogDeviceGetParamDesc, kRead, To<GetDescriptionValue, Set, KeyPath, Name, Size>},
    {ReqLogDeviceGetMostSpecializedEnumList, kRead,
     To<ListSpecializedChoices, Set, KeyPath, ListSize>},
    {ReqLogDeviceGetAverageEnumList, kRead, To<ListCommonChoices, Set, KeyPath, ListSize>},
    {ReqTemplateGetEnumValueRaw, kRead, To<GetChoiceAt, Definition, KeyPath, Index, Size>},
    {ReqProfileCollectionExists, kRead, To<CollectionExists, NetType, KeyPath, AnyText>},
    {ReqLogDeviceSetProfileR, kChange, To<ApplyCollection, WholeSet, Name, KeyName>},
    {ReqLogDeviceSetBusparams, kChange, To<SetBusProfile, WholeSet, Content>},
    {ReqProtocolGetEnumBusprofiles, kRead, To<GetBusProfileAt, NetType, Index, Size>},
    {ReqProtocolGetEnumBaudrate, kRead, To<GetBaudRateAt, NetType, KeyName, Index, Size>},

    // Access points
    {ReqLogNameGetValue, kRead, To<GetValue, AccessPoint, Name, Size>},
    {ReqLogNameGetValueLang, kRead,
     To<GetValueInLanguage, AccessPoint, Name, Language, Size, Flag>},
    {ReqLogNameSetValue, kChange, To<SetValue, AccessPoint, Name, Content>},
    {ReqLogNameDelValue, kChange, To<DeleteValue, AccessPoint, Name>},
    {ReqLogNameGetEnumValue, kRead, To<GetValueAt, AccessPoint, Index, Size, Size>},
    {ReqLogNameGetValueList, kRead,
     To<ListValues, AndSubPath<AccessPoint>, UnusedText, Flag, ListSize>},
    {ReqLogNameExists, kRead, To<Exists, AccessPoint, Flag>},
    {ReqLogNameGetEnum, kRead, To<GetNameAt, All<kAccessPoints>, Index, Size>},
    {ReqLogNameGetList, kRead, To<ListNames, All<kAccessPoints>, ListSize>},
    {ReqLogNameCreate, kChange, To<CreateObject, WholeAccessPoint>},
    {ReqLogNameDel, kChange, To<EraseObject, WholeAccessPoint>},

    // Definitions of any folder
    {ReqTemplateGetEnum, kRead, To<GetNameAt, Folder, Index, Size>},
    {ReqTemplateGetEnumNoPrefix, kRead, To<GetNameAt, Folder, Index, Size>},
    {ReqTemplateGetList, kRead, To<ListNames, Folder, ListSize>},
    {ReqTemplateExists, kRead, To<Exists, Definition, Flag>},
    {ReqTemplateKeyExists, kRead, To<HasMember, AndSubPath<Definition>, AnyText>},
    {ReqLogDeviceGetEnumValue, kRead, To<HasMember, AndSubPath<Definition>, AnyText>},
    {ReqBoardGetResourceString, kRead,
     To<GetResourceString, Folder, KeyPath, KeyPath, Language, Size, Flag>},

    // Definitions of one kind
    {ReqBoardGetValue, kRead, To<GetBoardValue, BoardDefinition, Name, Size, Flag>},
    {ReqBoardGetValueLang, kRead,
     To<GetValueInLanguage, BoardDefinition, Name, Language, Size, Flag>},
    {ReqBoardGetValueRaw, kRead, To<GetValue, AndSubPath<BoardDefinition>, Name, Size>},
    {ReqBoardGetEnumValue, kRead, To<GetValueAt, BoardDefinition, Index, Size, Size>},
    {ReqProtocolGetValue, kRead, To<GetNetTypeValue, NetType, FourLevels, Name, Size>},
    {ReqProtocolGetValue, kRead, To<GetNetTypeValue, NetType, FourLevels, Name, Size, Flag>},
    {ReqProtocolGetValueRaw, kRead, To<GetValue, AndSubPath<NetType>, Name, Size>},
    {ReqProtocolGetEnumValue, kRead, To<GetNetTypeValueAt, NetType, FourLevels, Index, Size, Size>},
    {ReqDefLogDeviceGetValue, kRead, To<GetValue, SetDefinition, Name, Size, Flag>},
    {ReqDefDeviceGetValueRaw, kRead, To<GetValue, AndSubPath<SetDefinition>, Name, Size>},
    {ReqDefLogDeviceGetEnumValue, kRead, To<GetValueAt, SetDefinition, Index, Size, Size>},

    // Boards. They are looked up anew for each request, which leaves nothing for a scan to do.
    {ReqBoardScan, kRead, To<Done>},
    {ReqEnumInstBoard, kRead, To<GetInstalledBoardAt, Index, Size, Size, Size, Size, Size, Size>},
    {ReqEnumAvailableBoards, kRead, To<GetAvailableBoardAt, Index, Size, Size>},
    {ReqEnumInstBoardOfDevice, kRead,
     To<GetBoardOfDefinitionAt, Sender, KeyName, Index, Size, Size, Size, Number>},
    {ReqBoardGetMap, kRead, To<GetBoardNumber, KeyName, KeyName, UnusedText, Size>},
    {ReqGetBoardInfo, kRead,
     To<GetBoardInformation, Number, KeyName, AnyText, UnusedText, UnusedText, Size>},
    {ReqEnumConfiguration, kRead,
     To<GetBoardConfigurationAt, Index, KeyName, AnyText, UnusedText, UnusedText, Size, Size, Size,
        Size>},
    {ReqInstall, kInstall, To<InstallBoard, KeyName, UnusedText>},
    {ReqDeinstall, kInstall, To<RemoveBoard, KeyName, UnusedText, KeyName>},
    {ReqHasUninitializedInstances, kRead, To<DoBoardsLackSets>},
    {ReqCreateAllLogdevices, kChange, To<CreateLackingSets>},
    {ReqUpdateLogdevicesForDevice, kChange, To<UpdateSetsOfDefinition, KeyName, AnyText>},

    // Meta data and LLDP values
    {ReqParameterMetaData, kChange, To<DeleteLldpValue, KeyName, Name>},
    {ReqParameterMetaData, kRead, To<GetLldpValue, KeyName, Name, NonZeroSize>},
    {ReqParameterMetaData, kChange, To<SetLldpValue, KeyName, Name, Content>},
    {ReqParameterMetaData, kRead, To<GetMetaData, KeyName, AnyText, AnyText, Name, Size>},
    {ReqSetParameterMetaData, kChange,
     To<SetMetaData, AnyText, AnyText, Name, Content, UnusedText>},
};

}  // namespace

Reply Answer(MessageReader* request, Client* client) {
  BYTE code = ReqNone;
  request->GetByte(code);
  const size_t firstField = request->Position();

  const std::lock_guard lock(g_oneAtATime);
  for (const Route& route : kRoutes) {
    if (route.code != code) continue;
    request->Seek(firstField);
    Incoming incoming(request, client);
    if (std::optional<Reply> reply = route.serve(incoming, route.right)) return std::move(*reply);
  }
  return RefusalOf(code);
}

Reply RefusalOf(BYTE code) { return code == ReqCanSaveParameters ? kNo : ERROR_INVALID_PARAMETER; }

void Forget(const Client* client) {
  const std::lock_guard lock(g_oneAtATime);
  UnwatchAll(client);
}
