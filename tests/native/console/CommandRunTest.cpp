// The console program's command against the stand-in directory: a
// selection the directory gave only in part is refused before any
// subscriber, and only the lines written as problems decide the exit code.
#include "console/CommandRun.h"
#include "console/ConsoleText.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/ServerProgIds.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeCodePage.h"
#include "fakes/FakeComFactory.h"
#include "fakes/FakeFiles.h"
#include "fakes/FakeLanguageServices.h"
#include "fakes/FakeMessagePump.h"
#include "fakes/FakeProcessControl.h"
#include "fakes/FakeRegistry.h"
#include "fakes/FakeResourceStrings.h"
#include "model/StandIn.h"

namespace fw::console {
namespace {

using nlohmann::json;

struct RecordingConsole : IConsole {
    Text out, err;
    void Out(TextView text) override { out += text; }
    void Err(TextView text) override { err += text; }
    bool ErrIsConsole() override { return false; }
};

json Fixture() {
    return json::parse(R"({
      "registry": {"version": "0x00040000", "connector": "QlZellExchange.QlZellExchange.1"},
      "server": {"state": 32, "homeServerId": 1001},
      "subscribers": [
        {"alias": "a1", "extension": "4101"},
        {"alias": "my(error)box", "extension": "4102"},
        {"alias": "a3", "extension": "4103"}
      ]
    })");
}

class CommandRunTest : public ::testing::Test {
protected:
    FakeRegistry registry;
    FakeCodePage codePage;
    FakeFiles files;
    FakeClock clock;
    FakeMessagePump pump;
    FakeResourceStrings resources;
    FakeLanguageServices languageServices;
    RecordingConsole console;
    ConsoleBoxes boxes{console};
    ProgramCore core{ProgramPlatform{registry, codePage, files, clock, pump, resources, languageServices, boxes}};
    FakeComFactory com;
    FakeProcessControl process;
    std::atomic<bool> stop{false};
    std::shared_ptr<standin::Server> server;

    void Load(const json& fixture) {
        server = standin::Server::FromJson(fixture.dump());
        const standin::RegistrySetup setup = server->Registry();
        for (const auto& key : setup.removeKeys) registry.RemoveKey(key);
        for (const auto& key : setup.keys) registry.AddKey(key);
        for (const auto& v : setup.values) {
            if (v.type == kRegDword)
                registry.SetDword(v.path, v.name, v.number);
            else if (v.type == kRegSz)
                registry.SetText(v.path, v.name, v.text);
            else
                registry.SetBinary(v.path, v.name, std::vector<uint8_t>(v.text.begin(), v.text.end()));
        }
        com.makers[kDirectoryManagerProgId] = [this] { return server->NewDirectoryManager(); };
        com.makers[kServerControlProgId] = [this] { return server->NewServerControl(); };
    }

    int Run(std::vector<Text> args) {
        const auto parsed = ParseArguments(args);
        const Arguments* arguments = std::get_if<Arguments>(&parsed);
        if (!arguments) throw std::runtime_error("arguments refused");
        return RunCommand(*arguments, CommandServices{core, com, clock, codePage, files, process, console, boxes, stop});
    }

    std::vector<std::string> NotifierCalls() const {
        std::vector<std::string> out;
        for (const auto& line : server->JournalLines()) {
            const json j = json::parse(line);
            if (j["call"] == "NotifierService.Logout") out.push_back(j["alias"].get<std::string>());
        }
        return out;
    }
};

TEST_F(CommandRunTest, ASelectionReadOnlyInPartIsRefusedBeforeAnySubscriber) {
    json f = Fixture();
    f["faults"] = json::parse(R"([{"on": "SubscriberEnumerator._NewEnum", "item": 3, "error": "0x80010108",
                                   "description": "The object invoked has disconnected from its clients."}])");
    Load(f);
    for (const char16_t* command : {u"logout", u"list"}) {
        SCOPED_TRACE(ToUtf8(command));
        console.out.clear();
        console.err.clear();
        EXPECT_EQ(Run({command, u"--all"}), kExitRefused);
        EXPECT_EQ(ToUtf8(console.err),
                  "The subscribers of 'All Subscribers' were read only in part: 2 had been offered to the grid when "
                  "the directory failed with error 0x80010108 (The object invoked has disconnected from its "
                  "clients). The selection is incomplete.\r\n");
        EXPECT_TRUE(console.out.empty());
    }
    EXPECT_TRUE(NotifierCalls().empty());
    EXPECT_FALSE(files.Exists(kRunLogPath));  // no run was started

    // A walk that cannot start at all still selects nothing and does nothing.
    f["faults"] = json::parse(R"([{"on": "SubscriberEnumerator._NewEnum"}])");
    Load(f);
    console.err.clear();
    EXPECT_EQ(Run({u"logout", u"--all"}), kExitDone);
    EXPECT_EQ(ToUtf8(console.err).find("read only in part"), std::string::npos) << ToUtf8(console.err);
    EXPECT_TRUE(NotifierCalls().empty());
}

TEST_F(CommandRunTest, AnAliasHoldingTheProblemMarkerDoesNotMakeTheRunFail) {
    Load(Fixture());
    EXPECT_EQ(Run({u"logout", u"--all"}), kExitDone);
    EXPECT_EQ(NotifierCalls(), (std::vector<std::string>{"a1", "my(error)box", "a3"}));
    EXPECT_NE(ToUtf8(console.out).find("my(error)box,Done\r\n"), std::string::npos) << ToUtf8(console.out);
    EXPECT_NE(ToUtf8(console.out).find("0 error(s)"), std::string::npos) << ToUtf8(console.out);

    json f = Fixture();
    f["faults"] = json::parse(R"([{"on": "NotifierService.Logout", "ref": "a3"}])");
    Load(f);
    console.out.clear();
    EXPECT_EQ(Run({u"logout", u"--all"}), kExitFailed);
    EXPECT_NE(ToUtf8(console.out).find("1 error(s)"), std::string::npos) << ToUtf8(console.out);
}

}  // namespace
}  // namespace fw::console
