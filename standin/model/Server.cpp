// Loading a fixture and the server's own face: the two entry objects, the
// registry block, state switching and the journal.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "Core.h"
#include "Fixture.h"
#include "Objects.h"
#include "StandIn.h"

namespace standin {
namespace {

// One Core is shared: each entry object is made over the same core_, so a state switched in here
// reaches objects that clients already hold. Registry and StateNames read without taking the lock;
// no method of this class writes the fields they return.
class ServerImpl final : public Server {
public:
    explicit ServerImpl(std::shared_ptr<Core> core) : core_(std::move(core)) {}

    fw::ObjectRef NewDirectoryManager() override { return MakeDirectoryManager(core_); }
    fw::ObjectRef NewServerControl() override { return MakeServerControl(core_); }
    RegistrySetup Registry() const override { return core_->registry; }

    // Changes add up: a state applies on top of whatever came before.
    void SwitchState(std::string_view name) override {
        std::lock_guard<std::mutex> hold(core_->lock);
        // The name is looked up before anything is touched, so an unknown one raises with the
        // directory and the faults as they were.
        const auto it = std::find_if(core_->states.begin(), core_->states.end(),
                                     [&](const NextState& s) { return s.name == name; });
        if (it == core_->states.end())
            throw fw::AppError(kErrBadFixture, fw::FromUtf8("The fixture has no state '" +
                                                            std::string(name) + "'"));
        // A state that gives no server state keeps the current one.
        if (it->serverState) core_->dir.serverState = *it->serverState;
        // The order matters: clearing and disarming come before arming, so a state that both
        // clears and lists faults ends with exactly the faults it lists. Arming first would wipe
        // them again.
        if (it->clearFaults) core_->faults.Clear();
        for (const auto& n : it->disarm) core_->faults.Disarm(n);
        for (const auto& f : it->faults) core_->faults.Arm(f);
        // Records are marked, not erased, so an object a client still holds keeps its record and
        // can answer that it is gone.
        for (const auto& a : it->remove) core_->dir.At(a).removed = true;
    }

    std::vector<std::string> JournalLines() const override {
        std::lock_guard<std::mutex> hold(core_->lock);
        // The returned list is built before the lock is released.
        return core_->journal.Lines();
    }

    void SetLatency(uint32_t ms, std::string_view patterns) override {
        // Read before the lock is taken and before anything is replaced: a bad pattern raises here
        // and the earlier latency stays in force.
        Latency latency = LatencyFromText(ms, patterns);
        std::lock_guard<std::mutex> hold(core_->lock);
        core_->latency = std::move(latency);
    }

    void OnLateAnswer(std::function<void()> told) override {
        std::lock_guard<std::mutex> hold(core_->lock);
        // There is one slot, so a second callback replaces the first.
        core_->answeredLate = std::move(told);
    }

    std::vector<std::string> StateNames() const override {
        std::vector<std::string> names;
        for (const auto& s : core_->states) names.push_back(s.name);
        return names;
    }

private:
    std::shared_ptr<Core> core_;
};

}  // namespace

std::shared_ptr<Server> Server::FromJson(std::string_view fixtureJson,
                                         const std::string& journalPath,
                                         const JournalOpener& open) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(fixtureJson.begin(), fixtureJson.end());
    } catch (const nlohmann::json::exception& e) {
        // The parser's own exception type stops here; callers get fw::AppError for broken JSON as
        // for other fixture errors.
        throw fw::AppError(kErrBadFixture, fw::FromUtf8(std::string("Bad fixture: ") + e.what()));
    }
    auto core = std::make_shared<Core>();
    LoadFixture(root, *core);
    // Opened only once the fixture is known good.
    if (!journalPath.empty()) core->journal = Journal(open(journalPath));
    return std::make_shared<ServerImpl>(std::move(core));
}

std::shared_ptr<Server> Server::FromFile(const std::string& fixturePath,
                                         const std::string& journalPath,
                                         const JournalOpener& open) {
    std::ifstream in(fixturePath, std::ios::binary);
    if (!in)
        throw fw::AppError(kErrFixtureFile,
                           fw::FromUtf8("Cannot read the fixture file " + fixturePath));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw fw::AppError(kErrFixtureFile,
                           fw::FromUtf8("Cannot read the fixture file " + fixturePath));
    // An empty file gets this far and fails as bad JSON, with kErrBadFixture and not
    // kErrFixtureFile.
    return FromJson(text, journalPath, open);
}

}  // namespace standin
