#include "com/ServerHost.h"

#include <cwchar>

#include "com/AnsiPath.h"
#include "com/JournalFile.h"
#include "com/StandInIds.h"
#include "win32/WideText.h"

namespace standin::com {
namespace {

std::wstring ReadConfig(const wchar_t* name) {
    RegKey key = RegKey::Open(HKEY_LOCAL_MACHINE, kConfigKey, KEY_QUERY_VALUE | OwnView());
    if (!key) return {};
    return key.GetString(name).value_or(std::wstring());
}

// The model names each object's members; GetIDsOfNames answers from that list.
bool HasMember(const fw::LateObject& object, fw::TextView member) {
    const auto names = standin::MemberNames(object);
    if (names.empty()) return true;  // not one of the model's objects: let the call decide
    for (std::string_view n : names)
        if (fw::EqualsNoCase(fw::FromUtf8(n), member)) return true;
    return false;
}

}  // namespace

ServerHost& TheServerHost() {
    static ServerHost host;
    return host;
}

ServerHost::ServerHost()
    : host_(std::make_shared<DispatchHost>([this] { CheckState(); }, HasMember, standin::PublishedType)) {
    const std::vector<std::string_view> names = standin::AllMemberNames();
    FixMemberIds(names);
}

ServerHost::~ServerHost() = default;

IDispatch* ServerHost::CreateObject(Maker maker) {
    std::lock_guard lock(host_->Mutex());
    auto server = Load();
    CheckState();
    fw::ObjectRef object = ((*server).*maker)();
    return LateDispatch::Wrap(object, host_);
}

std::shared_ptr<standin::Server> ServerHost::Load() {
    if (server_) return server_;
    const std::wstring fixture = ReadConfig(kFixtureValue);
    if (fixture.empty())
        throw fw::AppError(
            static_cast<int32_t>(0x80070002U),
            u"The Mervane stand-in has no fixture: run standin-setup --fixture first");
    const std::wstring journal = ReadConfig(kJournalValue);
    auto server = standin::Server::FromFile(ToAnsiPath(fixture), ToAnsiPath(journal),
                                            OpenJournalFile);
    requests_ = std::make_unique<StateCounter>();
    lateAnswers_ = std::make_unique<StateCounter>(kLateAnswersName);
    if (*lateAnswers_) server->OnLateAnswer([counter = lateAnswers_.get()] { counter->Increment(); });
    server_ = std::move(server);
    ApplyLatency();
    return server_;
}

void ServerHost::ApplyLatency() {
    const std::wstring ms = ReadConfig(kLatencyMsValue);
    const std::wstring on = ReadConfig(kLatencyOnValue);
    if (ms.empty() || ms + L"|" + on == latencyApplied_) return;
    latencyApplied_ = ms + L"|" + on;  // a bad value fails one call, not every call
    const unsigned long value = std::wcstoul(ms.c_str(), nullptr, 10);
    server_->SetLatency(static_cast<uint32_t>(value), fw::ToUtf8(fw::FromWide(on.data(), on.size())));
}

void ServerHost::CheckState() {
    if (!server_) return;
    // Without the counter (the system refused it), every call reads the value.
    if (*requests_) {
        const LONG count = requests_->Read();
        if (seen_ == count) return;
        seen_ = count;  // before reading, so a request made meanwhile is seen next time
    }
    ApplyLatency();
    const std::wstring wanted = ReadConfig(kStateValue);
    if (wanted.empty() || wanted == applied_) return;
    applied_ = wanted;  // a name the fixture lacks fails one call, not every call
    server_->SwitchState(fw::ToUtf8(fw::FromWide(wanted.data(), wanted.size())));
}

}  // namespace standin::com
