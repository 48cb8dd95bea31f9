/*
 * Fakes a printer driver module whose answers, forced failures and record all live in a
 * FakeDriverState shared with the test. Several modules can share one state. Each driver call from
 * Open to Close logs first. Most then return early for a handle this module did not open, then
 * apply a forced result, then the canned answers. The counters modulesHeld, handlesOpen and
 * devicesHeld rise and fall with construction, Open/Close and CreateDC/DeleteDC, so a test can
 * check that everything taken was given back.
 */
#include "support/printing/FakeDriverModule.h"

#include <algorithm>

namespace vx::test {
namespace {

const DriverValue* FindAnswer(const std::map<std::pair<DriverItem, DriverWords>, DriverValue>& answers,
                          DriverItem item, const DriverWords& query) {
    // An exact (item, query) match wins; failing that, an answer stored under the empty query
    // serves every query for the item.
    auto it = answers.find({item, query});
    if (it == answers.end()) it = answers.find({item, {}});
    return it == answers.end() ? nullptr : &it->second;
}

bool HasAnswer(const std::map<std::pair<DriverItem, DriverWords>, DriverValue>& answers, DriverItem item) {
    // The map is keyed by the pair, so finding an item under any query needs a linear scan.
    return std::any_of(answers.begin(), answers.end(), [&](const auto& e) { return e.first.first == item; });
}

}  // namespace

bool FakeDriverState::Logged(const std::string& entry) const {
    // Entries are compared whole, for example "GetData 7": the operation's name, a space, and the
    // item as an integer.
    return std::find(log.begin(), log.end(), entry) != log.end();
}

FakeDriverModule::FakeDriverModule(std::shared_ptr<FakeDriverState> state) : mState(std::move(state)) {
    ++mState->modulesHeld;
}

FakeDriverModule::~FakeDriverModule() { --mState->modulesHeld; }

void FakeDriverModule::Log(DriverOperation op, std::optional<DriverItem> item) {
    std::string entry = DriverOperationName(op);
    // The item is logged as its integer value, not by name.
    if (item) entry += " " + std::to_string(static_cast<int>(*item));
    mState->log.push_back(entry);
}

std::optional<int> FakeDriverModule::Forced(DriverOperation op, std::optional<DriverItem> item,
                                            const DriverWords* value) const {
    // The first matching failure in vector order wins. A failure without an item matches every
    // item. One with a value matches only calls that pass an equal value, so outside SetData,
    // where value is null, it never matches.
    for (const FakeDriverState::Failure& f : mState->failures) {
        if (f.op != op || (f.item && f.item != item)) continue;
        if (f.value && (!value || *f.value != *value)) continue;
        return f.result;
    }
    return std::nullopt;
}

bool FakeDriverModule::Provides(DriverOperation op) const { return mState->withheld.count(op) == 0; }

int FakeDriverModule::Open(std::string_view printer, std::string_view port, int mode,
                           const std::string* settings, DriverHandle& handle) {
    // The open is logged before openResult is checked, so a failed open is recorded too.
    mState->log.push_back("Open " + std::string(printer) + " " + std::string(port) + " " + std::to_string(mode));
    mState->lastOpenMode = mode;
    mState->lastOpenSettings = settings ? std::optional<std::string>(*settings) : std::nullopt;
    // On a forced failure no handle is issued and the caller's handle is left unchanged.
    if (mState->openResult != 0) return mState->openResult;
    // The function-local static counter is shared by every module, so handles differ across
    // modules; the first one issued is 0x101.
    static DriverHandle next = 0x100;
    handle = ++next;
    mHandles.insert(handle);
    ++mState->handlesOpen;
    return 0;
}

int FakeDriverModule::GetDriverInfo(DriverHandle handle, DriverInfo& info) {
    Log(DriverOperation::GetDriverInfo);
    if (!IsOpen(handle)) return 0;
    if (auto f = Forced(DriverOperation::GetDriverInfo, std::nullopt)) return *f;
    // info is filled in only for an infoResult of 1 or more; with 0 or less it is left unchanged.
    if (mState->infoResult >= 1) info = mState->info;
    return mState->infoResult;
}

int FakeDriverModule::GetCommandLevel(DriverHandle handle, DriverItem item) {
    Log(DriverOperation::GetCommandLevel, item);
    if (!IsOpen(handle)) return -1;
    // An explicit level wins; otherwise the level is 1 when any data or range answer exists for
    // the item, else -1. Forced failures are not consulted here.
    if (auto it = mState->commandLevels.find(item); it != mState->commandLevels.end()) return it->second;
    return HasAnswer(mState->data, item) || HasAnswer(mState->ranges, item) ? 1 : -1;
}

int FakeDriverModule::Answer(DriverOperation op, DriverHandle handle, DriverItem item, const DriverWords& query,
                             DriverValue& value) {
    Log(op, item);
    if (!IsOpen(handle)) return kDriverNoHandle;
    if (auto f = Forced(op, item)) return *f;
    // GetRange reads ranges and GetData reads data; with no answer, value is left unchanged and
    // kDriverRefused is returned.
    const DriverValue* answer = FindAnswer(op == DriverOperation::GetRange ? mState->ranges : mState->data, item, query);
    if (!answer) return kDriverRefused;
    value = *answer;
    return 0;
}

int FakeDriverModule::GetRange(DriverHandle handle, DriverItem item, const DriverWords& query, DriverValue& range) {
    return Answer(DriverOperation::GetRange, handle, item, query, range);
}

int FakeDriverModule::GetData(DriverHandle handle, DriverItem item, const DriverWords& query, DriverValue& value) {
    return Answer(DriverOperation::GetData, handle, item, query, value);
}

int FakeDriverModule::SetData(DriverHandle handle, DriverItem item, const DriverWords& value) {
    Log(DriverOperation::SetData, item);
    if (!IsOpen(handle)) return kDriverNoHandle;
    // The value is passed in, so a failure can target a single value being set.
    if (auto f = Forced(DriverOperation::SetData, item, &value)) return *f;
    mState->SetData(item, value);
    return 0;
}

std::unique_ptr<PrintDevice> FakeDriverModule::CreateDC(DriverHandle handle) {
    Log(DriverOperation::CreateDC);
    // An engaged optional tests true even when it holds 0, so any matching failure yields nullptr,
    // whatever its result.
    if (!IsOpen(handle) || Forced(DriverOperation::CreateDC, std::nullopt)) return nullptr;
    ++mState->devicesHeld;
    return std::make_unique<PrintDevice>(mState->caps, mState->profile);
}

int FakeDriverModule::ResetDC(DriverHandle handle, PrintDevice& device) {
    Log(DriverOperation::ResetDC);
    if (!IsOpen(handle)) return 0;
    // ResetDC ignores forced failures and resets to colour ink.
    device.Reset(mState->caps, mState->profile, DeviceInk::Colour);
    return 1;
}

int FakeDriverModule::DeleteDC(DriverHandle handle, std::unique_ptr<PrintDevice> device) {
    Log(DriverOperation::DeleteDC);
    // The device is taken by value and destroyed on return, but devicesHeld drops only for a
    // non-null device on an open handle.
    if (!IsOpen(handle) || !device) return 0;
    --mState->devicesHeld;
    return 1;
}

std::string FakeDriverModule::GetDevMode(DriverHandle handle) {
    Log(DriverOperation::GetDevMode);
    return IsOpen(handle) ? mState->devMode : std::string();
}

int FakeDriverModule::UpdateDevMode(DriverHandle handle, const std::string& settings) {
    Log(DriverOperation::UpdateDevMode);
    if (!IsOpen(handle)) return kDriverNoHandle;
    if (auto f = Forced(DriverOperation::UpdateDevMode, std::nullopt)) return *f;
    // Later calls to GetDevMode return these settings.
    mState->devMode = settings;
    return 0;
}

int FakeDriverModule::Close(DriverHandle handle) {
    Log(DriverOperation::Close);
    // A closeResult of 0 acts as a failed close: the handle stays open and counted.
    if (!IsOpen(handle) || mState->closeResult == 0) return 0;
    mHandles.erase(handle);
    --mState->handlesOpen;
    return mState->closeResult;
}

}  // namespace vx::test
