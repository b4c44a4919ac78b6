// End to end under Wine: the stand-in DLL registered in the test prefix,
// configured by the setup code, reached by ProgID through Win32ComFactory
// exactly as the tool reaches the real server.
#include <gtest/gtest.h>

#include "common/WineStandIn.h"
#include "VariantPrinter.h"

#include <windows.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "com/RegistryViews.h"
#include "com/StandInIds.h"
#include "com/StandInSetup.h"
#include "core/Directory.h"
#include "core/ServerProgIds.h"
#include "win32/ComPtr.h"
#include "win32/DispatchObject.h"
#include "win32/Win32ComFactory.h"

namespace standin::com {
namespace {

using fw::Arg;
using fw::Bytes;
using fw::CallKind;
using fw::Invoke;
using fw::ObjectRef;
using fw::Variant;

// The tests read these entries back by value, so an edit here usually means an edit to an
// expectation. Only "adoe" has a fixed identifier and only "hidden" is unlisted. The fault fires
// for a Resync given "adoe", and "stopped" sets nothing but the server state, which lets one test
// show that states add up.
constexpr char kFixture[] = R"({
  "registry": {"version": "0x00040000", "connector": "QlZellExchange.QlZellExchange.1"},
  "server": {"state": 32, "homeServerId": 1001},
  "classesOfService": [{"alias": "cos-staff", "displayName": "Staff"}],
  "subscribers": [
    {"alias": "jsmith", "firstName": "John", "displayName": "Smith, John", "cos": "cos-staff",
     "switch": 0, "extension": "4101", "mwi": "x"},
    {"alias": "adoe", "displayName": "Doe, Ann", "switch": 1, "extension": "4102", "id": "2dff00802d41007f00"},
    {"alias": "hidden", "listed": false, "extension": "4999"}
  ],
  "faults": [{"on": "NotifierService.Resync", "ref": "adoe", "error": "0x80040A01",
              "description": "Notifier busy"}],
  "states": {"jsmith-deleted": {"remove": {"subscribers": ["jsmith"]}},
             "stopped": {"serverState": 0}}
})";

// The same nine bytes as the "id" of "adoe" in kFixture, so the two must change together. The
// zeros inside and at the end would expose any step that treats the identifier as terminated text.
const Bytes kAdoeId{0x2D, 0xFF, 0x00, 0x80, 0x2D, 0x41, 0x00, 0x7F, 0x00};

// Cuts each wide character down to one char, so it holds only for paths made of plain ASCII
// characters.
std::string Narrow(const std::wstring& s) {
    return std::string(s.begin(), s.end());
}

// Invokes a member and takes its result as an object. A null result comes back as a null
// reference, which callers use to detect the end of a walk or a search without a match.
ObjectRef Obj(const ObjectRef& o, fw::TextView member, std::initializer_list<Variant> args = {}) {
    return Invoke(o, member, args).AsObject();
}

// Runs the call and hands back the error it threw, so a test can compare number and text. If
// nothing is thrown the test is marked as failed, but it goes on with error number 0. Exceptions
// of other types pass through to the test framework.
fw::AppError ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const fw::AppError& e) {
        return e;
    }
    ADD_FAILURE() << "no error";
    return fw::AppError(0, u"");
}

// Runs standin-setup.exe; its exit code.
DWORD RunSetup(const std::wstring& arguments) {
    // The program path is quoted because no application name is passed below: CreateProcessW then
    // takes the program from the first token, and a space in the path would split it.
    std::wstring command = L"\"" + fw::test_support::WinePath(STANDIN_SETUP_EXE) + L"\" " + arguments;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write into the command line, so it gets the string's own mutable buffer
    // and not a literal. 9999 stands for a process that did not start; the tests expect 0 or 1, so
    // it cannot pass for a real result.
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return 9999;
    // After a minute the wait gives up. The exit code read next is then STILL_ACTIVE (259), which
    // also fails the callers' checks.
    WaitForSingleObject(pi.hProcess, 60000);
    DWORD code = 9999;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
}

// Registers the DLL once for the suite, then gives every test its own journal and a newly applied
// configuration. The server loads when a test first creates an object and must be gone again after
// TearDown, so a test may keep no reference beyond its body.
class StandInCom : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // The process id keeps runs that share a temp directory apart.
        folder_ = std::wstring(temp) + L"ferrowind-com-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(folder_.c_str(), nullptr);
        fixture_ = folder_ + L"\\fixture.json";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before SetUp hands its path to ApplyFixture.
        std::ofstream(Narrow(fixture_), std::ios::binary) << kFixture;

        fw::test_support::RegisterStandIn(STANDIN_DLL);
    }

    // Each test starts a fresh server: its own journal, the first state.
    void SetUp() override {
        // The counter is static because the framework builds a new fixture object for each test; a
        // plain member would give every test the same journal name.
        journal_ = folder_ + L"\\journal-" + std::to_wstring(++journals_) + L".jsonl";
        ApplyFixture(fixture_, journal_, ViewChoice::Own);
    }

    // Once everything is released the module may go, and does; the next
    // test loads it (and its server) again.
    void TearDown() override { Unload(); }
    // Asks COM to drop idle libraries with no delay, then checks that the module has really left
    // the process. Object references held by the caller keep it loaded, so tests that call this
    // midway first let theirs go out of scope.
    static void Unload() {
        CoFreeUnusedLibrariesEx(0, 0);
        // GetModuleHandleW takes no reference of its own, so the check does not itself keep the
        // module loaded.
        EXPECT_EQ(GetModuleHandleW(L"MervaneStandIn.dll"), nullptr)
            << "a reference into the stand-in leaked";
    }

    // Points this test's server at kFixture with the sections of a JSON
    // object added or replaced.
    void UseFixtureWith(const char* sections) {
        // The merge works on top-level keys only: a given section replaces the whole one in
        // kFixture. Passing "faults", for example, drops the Resync fault. The tests call this
        // while no server is loaded, either before the first Root() or after Unload().
        auto j = nlohmann::json::parse(kFixture);
        j.update(nlohmann::json::parse(sections));
        // Named after the current journal number, so a second call within one test overwrites the
        // first file. The journal path stays the same.
        const std::wstring path = folder_ + L"\\fixture-" + std::to_wstring(journals_) + L".json";
        std::ofstream(Narrow(path), std::ios::binary) << j.dump();
        ApplyFixture(path, journal_, ViewChoice::Own);
    }

    // Goes the client's whole way in: create the manager, initialize it with a null object, open a
    // session, configure it, take its root. The local references to manager and session are
    // dropped on return, so the root has to stay usable without them. Each call opens a new
    // session.
    ObjectRef Root() {
        ObjectRef manager = factory_.CreateObject(fw::kDirectoryManagerProgId);
        Invoke(manager, u"Initialize", {ObjectRef()});
        ObjectRef session = Obj(manager, u"CreatePelmSession");
        Invoke(session, u"Configure", {int16_t{3}});
        return Obj(session, u"Root");
    }

    // FindByAlias yields a collection, not a subscriber, and First takes its first entry. For an
    // alias that matches nothing the result is null.
    ObjectRef Subscriber(const ObjectRef& root, fw::TextView alias) {
        ObjectRef found = Obj(Obj(root, u"Subscribers"), u"FindByAlias", {fw::Text(alias)});
        return Obj(found, u"First");
    }

    // Tests read this while the server is still loaded, so the server must have written its lines
    // out by the time each call returns.
    std::string Journal() const {
        std::ifstream in(Narrow(journal_), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fw::Win32ComFactory factory_;
    std::wstring journal_;
    static inline std::wstring folder_, fixture_;
    static inline int journals_ = 0;
};

TEST_F(StandInCom, BothProgIdsGiveTheServersObjects) {
    const ObjectRef root = Root();
    // The expected 1001 is the fixture's homeServerId. In the tags these tests read, the low word
    // matches the VARTYPE of the value: 0x0003 is VT_I4, so an int32_t is expected here.
    const Variant home =
        Invoke(Obj(Obj(root, u"LocalServer"), u"Properties"), u"Get", {int32_t{0x71D30003}});
    EXPECT_EQ(home, Variant(int32_t{1001}));

    const ObjectRef control = factory_.CreateObject(fw::kServerControlProgId);
    EXPECT_EQ(Invoke(control, u"GetState"), Variant(int32_t{32}));
    EXPECT_NE(Obj(control, u"GetComponent", {u"Notifier"}), nullptr);

    // Checks that a failure before any server is reached keeps COM's own HRESULT as the error
    // number.
    const fw::AppError unknown = ErrorOf([&] { factory_.CreateObject(u"No.Such.ProgId.1"); });
    EXPECT_EQ(unknown.Number(), static_cast<int32_t>(CO_E_CLASSSTRING));
}

TEST_F(StandInCom, WalksARestrictedCollectionAndReadsTagsOfEveryType) {
    const ObjectRef root = Root();
    const ObjectRef walk = Obj(Obj(root, u"Subscribers"), u"Items");
    // Keeps the entries whose 0x616B000B is true. "hidden" is dropped for its "listed": false; the
    // other two do not mention "listed" and must still pass, so the default is true.
    Invoke(walk, u"Restrict", {int32_t{0x616B000B}, int16_t{1}, true});
    std::vector<fw::Text> aliases;
    ObjectRef jsmith;
    // Next returns a null object after the last entry, and that ends the loop.
    for (ObjectRef s = Obj(walk, u"Next"); s; s = Obj(walk, u"Next")) {
        aliases.push_back(Invoke(s, u"Get", {int32_t{0x3A000008}}).AsText());
        if (aliases.back() == u"jsmith") jsmith = s;
    }
    EXPECT_EQ(aliases, (std::vector<fw::Text>{u"jsmith", u"adoe"}));
    // Fatal, because everything below calls through this reference.
    ASSERT_NE(jsmith, nullptr);

    const ObjectRef props = Obj(jsmith, u"Properties");
    // One read for each value type, with the low word of the tag naming it: 0x0008 text, 0x0002 a
    // 16-bit integer, 0x0003 a 32-bit integer, 0x000B a boolean and, further down, 0x2011 a byte
    // array (VT_ARRAY|VT_UI1).
    EXPECT_EQ(Invoke(props, u"Get", {int32_t{0x3A060008}}), Variant(u"John"));
    EXPECT_EQ(Invoke(props, u"Get", {int32_t{0x61810002}}), Variant(int16_t{1}));
    EXPECT_EQ(Invoke(props, u"Get", {int32_t{0x61840003}}), Variant(int32_t{0}));
    EXPECT_EQ(Invoke(props, u"Get", {int32_t{0x616B000B}}), Variant(true));
    EXPECT_EQ(Invoke(props, u"Get", {int32_t{0x0FFE0003}}), Variant(int32_t{9}));
    EXPECT_EQ(Invoke(Obj(jsmith, u"CallHandler"), u"Get", {int32_t{0x70030008}}), Variant(u"4101"));
    // The fixture gives the class of service no identifier, so there is no literal to compare
    // with. The bytes stored on the subscriber must instead equal those the class of service
    // object reports for itself.
    const Variant cosId = Invoke(props, u"Get", {int32_t{0x61482011}});
    ASSERT_TRUE(cosId.IsBytes());
    EXPECT_EQ(cosId, Invoke(Obj(jsmith, u"ClassOfService"), u"Get", {int32_t{0x0FFF2011}}));
}

TEST_F(StandInCom, RawIdentifiersArriveByteForByteAndFindTheirObject) {
    const ObjectRef root = Root();
    const ObjectRef adoe = Subscriber(root, u"adoe");
    EXPECT_EQ(Invoke(adoe, u"Get", {int32_t{0x0FFF2011}}), Variant(kAdoeId));

    // Sends the identifier back as a byte array, so the bytes must survive the trip in both
    // directions.
    const ObjectRef again = Obj(root, u"ObjectById", {kAdoeId});
    EXPECT_EQ(Invoke(again, u"Get", {int32_t{0x3A000008}}), Variant(u"adoe"));

    Bytes other = kAdoeId;
    // Ten bytes now, the first nine equal to the real identifier. A lookup that compared only the
    // common prefix would wrongly find "adoe".
    other.push_back(0);  // what the grid's text form makes of an even-length identifier
    const fw::AppError notFound = ErrorOf([&] { Invoke(root, u"ObjectById", {other}); });
    EXPECT_EQ(notFound.Number(), fw::kErrObjectNotFound);
    EXPECT_EQ(notFound.Description(), u"Object not found");
    // VT_EMPTY and a zero-length BSTR name no object either.
    for (const Variant& none : {Variant(), Variant(u"")})
        EXPECT_EQ(ErrorOf([&] { Invoke(root, u"ObjectById", {none}); }).Number(),
                  fw::kErrObjectNotFound);
    // A null value is treated differently from an empty one: it is a type mismatch, not an object
    // that was not found.
    EXPECT_EQ(ErrorOf([&] { Invoke(root, u"ObjectById", {fw::NullValue{}}); }).Number(),
              static_cast<int32_t>(DISP_E_TYPEMISMATCH));
}

TEST_F(StandInCom, ErrorNumbersAndDescriptionsArriveIntact) {
    const ObjectRef root = Root();
    const ObjectRef adoe = Subscriber(root, u"adoe");
    const ObjectRef notifier =
        Obj(factory_.CreateObject(fw::kServerControlProgId), u"GetComponent", {u"Notifier"});

    // The calls are stored as lambdas and run only inside ErrorOf, one by one. They capture adoe
    // and notifier by reference, so both must outlive the table. A null description means that
    // only the number is checked.
    const struct {
        const char* what;
        std::function<void()> call;
        int32_t number;
        const char16_t* description;
    } cases[] = {
        {"absent tag", [&] { Invoke(adoe, u"Get", {int32_t{0x62530008}}); },
         fw::kErrPropertyNotFound, u"Property not found"},
        {"injected fault", [&] { Invoke(notifier, u"Resync", {adoe}); },
         static_cast<int32_t>(0x80040A01U), u"Notifier busy"},
        {"unknown member", [&] { Invoke(adoe, u"NoSuchMember"); },
         static_cast<int32_t>(DISP_E_UNKNOWNNAME), nullptr},
    };
    for (const auto& c : cases) {
        const fw::AppError e = ErrorOf(c.call);
        EXPECT_EQ(e.Number(), c.number) << c.what;
        if (c.description) {
            EXPECT_EQ(e.Description(), c.description) << c.what;
        }
    }
}

// Collects the aliases in the order the collection yields them, so callers can compare order as
// well as content.
std::vector<fw::Text> Aliases(const ObjectRef& collection) {
    std::vector<fw::Text> aliases;
    fw::ForEachItem(collection, [&](const ObjectRef& s) {
        aliases.push_back(Invoke(s, u"Get", {int32_t{0x3A000008}}).AsText());
    });
    return aliases;
}

// The program's walk takes _NewEnum where it is offered and Next where not:
// with the other way switched off, only the right one can succeed.
TEST_F(StandInCom, CollectionsAreWalkedThroughNewEnumOrElseNext) {
    // "hidden" is included because no restriction is applied in this test.
    const std::vector<fw::Text> all{u"jsmith", u"adoe", u"hidden"};
    for (const char* enumeration : {R"({"enumeration": {"next": false}})",
                                    R"({"enumeration": {"newEnum": false}})"}) {
        SCOPED_TRACE(enumeration);
        UseFixtureWith(enumeration);
        {
            // The references live in an inner scope so that they are released before Unload checks
            // that the module is gone.
            const ObjectRef root = Root();
            EXPECT_EQ(Aliases(Obj(root, u"Subscribers")), all);
            const ObjectRef items = Obj(Obj(root, u"Subscribers"), u"Items");
            // The fixture text names the way that is switched off: if it contains "next", _NewEnum
            // is the one left and NewEnum() must return something.
            const bool newEnum =
                std::string_view(enumeration).find("next") != std::string_view::npos;
            EXPECT_EQ(items->NewEnum() != nullptr, newEnum);
            if (newEnum) {
                // A switched-off member must look as if it did not exist, so the name lookup fails
                // instead of the call.
                EXPECT_EQ(ErrorOf([&] { Invoke(items, u"Next"); }).Number(),
                          static_cast<int32_t>(DISP_E_UNKNOWNNAME));
            }
        }
        Unload();  // the next fixture is loaded by a fresh server
    }
}

TEST_F(StandInCom, NewEnumGivesAWholeIEnumVARIANT) {
    const ObjectRef items = Obj(Obj(Root(), u"Subscribers"), u"Items");
    // The cast relies on objects from Win32ComFactory being DispatchObject instances. The returned
    // pointer is used without a Release, so it is valid only while items is.
    IDispatch* dispatch = static_cast<fw::DispatchObject&>(*items).Dispatch();
    // Spelled in lower case on purpose, since Automation names are matched without regard to case.
    LPOLESTR name[] = {const_cast<LPOLESTR>(L"_newenum")};
    DISPID id = 0;
    ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, name, 1, LOCALE_USER_DEFAULT, &id), S_OK);
    EXPECT_EQ(id, DISPID_NEWENUM);

    DISPPARAMS none{};
    fw::ScopedVariant result;
    ASSERT_EQ(dispatch->Invoke(DISPID_NEWENUM, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET,
                               &none, result.Get(), nullptr, nullptr),
              S_OK);
    ASSERT_EQ(V_VT(result.Get()), VT_UNKNOWN);
    fw::ComPtr<IEnumVARIANT> e;
    // QueryInterface adds a reference of its own, so the enumerator is now held twice, by result
    // and by e. The count check at the end depends on this.
    ASSERT_EQ(V_UNKNOWN(result.Get())->QueryInterface(IID_IEnumVARIANT,
                                                      reinterpret_cast<void**>(e.Receive())),
              S_OK);

    const fw::ObjectBridge& bridge = fw::ClientBridge();
    auto alias = [&](const VARIANT& v) {
        return Invoke(fw::FromComVariant(v, bridge).AsObject(), u"Get", {int32_t{0x3A000008}});
    };
    VARIANT items3[3];
    // Starts at a value no call here can return, so a count that was never written would show.
    ULONG fetched = 9;
    ASSERT_EQ(e->Next(2, items3, &fetched), S_OK);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(alias(items3[0]), Variant(u"jsmith"));
    EXPECT_EQ(alias(items3[1]), Variant(u"adoe"));
    // Next hands over a reference with each item, and the caller must clear it. A forgotten one
    // would keep the module loaded and fail TearDown.
    for (int i = 0; i < 2; ++i) VariantClear(&items3[i]);

    // Two of three items are consumed, so this skip passes "hidden" and succeeds. From then on the
    // enumerator is at its end: Next reports S_FALSE with 0 fetched, and another skip also gives
    // S_FALSE.
    EXPECT_EQ(e->Skip(1), S_OK);
    EXPECT_EQ(e->Next(3, items3, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(e->Skip(1), S_FALSE);

    // Back to the start and one forward, so the clone is taken at "adoe". The original then asks
    // for three and gets the remaining two, while the clone must still stand at "adoe".
    ASSERT_EQ(e->Reset(), S_OK);
    ASSERT_EQ(e->Skip(1), S_OK);
    fw::ComPtr<IEnumVARIANT> clone;
    ASSERT_EQ(e->Clone(clone.Receive()), S_OK);
    ASSERT_EQ(e->Next(3, items3, &fetched), S_FALSE);  // fewer than asked for
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(alias(items3[0]), Variant(u"adoe"));
    EXPECT_EQ(alias(items3[1]), Variant(u"hidden"));
    for (int i = 0; i < 2; ++i) VariantClear(&items3[i]);
    // The count pointer may be null only when a single item is requested, which is the case tried
    // here.
    ASSERT_EQ(clone->Next(1, items3, nullptr), S_OK);  // the clone kept its own place
    EXPECT_EQ(alias(items3[0]), Variant(u"adoe"));
    VariantClear(&items3[0]);

    result.Receive();  // its reference goes; ours stays
    // With the reference in result gone, only e holds the enumerator: AddRef goes from 1 to 2, and
    // Release brings it back to 1. A higher number would mean a leaked reference.
    EXPECT_EQ(e->AddRef(), 2u);
    EXPECT_EQ(e->Release(), 1u);
}

TEST_F(StandInCom, NewEnumFailuresArriveWithTheirNumbers) {
    // The first fault names item 2, so the walk starts well and breaks at its second step. The
    // other names no item, so asking for the enumerator already fails.
    UseFixtureWith(R"({"faults": [
        {"on": "SubscriberEnumerator._NewEnum", "item": 2, "error": "0x80040A02",
         "description": "Walk broken"},
        {"on": "CallHandlerEnumerator._NewEnum", "error": "0x80040A03", "description": "No walk"}]})");
    const ObjectRef root = Root();
    std::vector<fw::Text> seen;
    const fw::AppError walk = ErrorOf([&] {
        fw::ForEachItem(Obj(root, u"Subscribers"), [&](const ObjectRef& s) {
            seen.push_back(Invoke(s, u"Get", {int32_t{0x3A000008}}).AsText());
        });
    });
    EXPECT_EQ(walk.Number(), static_cast<int32_t>(0x80040A02U));
    EXPECT_EQ(walk.Description(), u"Walk broken");
    // The first item was delivered before the error, and the failed walk must neither repeat it
    // nor go on to the third.
    EXPECT_EQ(seen, std::vector<fw::Text>{u"jsmith"});

    const fw::AppError call =
        ErrorOf([&] { fw::ForEachItem(Obj(root, u"CallHandlers"), [](const ObjectRef&) {}); });
    EXPECT_EQ(call.Number(), static_cast<int32_t>(0x80040A03U));
    EXPECT_EQ(call.Description(), u"No walk");
}

// The GUID of the type an object publishes; GUID_NULL when it publishes none.
GUID PublishedGuid(const ObjectRef& object) {
    IDispatch* dispatch = static_cast<fw::DispatchObject&>(*object).Dispatch();
    UINT count = 0;
    // EXPECT is used instead of ASSERT because ASSERT needs a function returning void. Hence the
    // explicit null checks that return early.
    EXPECT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
    if (count == 0) return GUID_NULL;
    fw::ComPtr<ITypeInfo> info;
    EXPECT_EQ(dispatch->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.Receive()), S_OK);
    if (!info) return GUID_NULL;
    TYPEATTR* attr = nullptr;
    EXPECT_EQ(info->GetTypeAttr(&attr), S_OK);
    if (!attr) return GUID_NULL;
    // Copied out first, because the attribute block belongs to the type info and is invalid after
    // ReleaseTypeAttr.
    const GUID guid = attr->guid;
    EXPECT_EQ(attr->typekind, TKIND_DISPATCH);
    info->ReleaseTypeAttr(attr);
    return guid;
}

// Each kind of object publishes a type of its own, shared by all objects of
// that kind; a fixture can make the server publish none, and the client then
// looks names up object by object and still reads everything.
TEST_F(StandInCom, EachKindPublishesOneTypeUnlessTheFixtureSaysNot) {
    for (const bool published : {true, false}) {
        if (!published) {
            // The objects of the first pass were locals of the loop body and are already released,
            // so the module can go and the changed fixture is read by a new server.
            Unload();
            UseFixtureWith(R"({"typeInfo": false})");
        }
        const ObjectRef root = Root();
        const ObjectRef jsmith = Subscriber(root, u"jsmith");
        const ObjectRef adoe = Subscriber(root, u"adoe");
        const ObjectRef handler = Obj(jsmith, u"CallHandler");
        // Two subscribers and one call handler: the first two must agree and the third must
        // differ, which separates one type per kind from one per object or one for all.
        const GUID a = PublishedGuid(jsmith), b = PublishedGuid(adoe), h = PublishedGuid(handler);
        if (published) {
            EXPECT_FALSE(IsEqualGUID(a, GUID_NULL));
            EXPECT_TRUE(IsEqualGUID(a, b));
            EXPECT_FALSE(IsEqualGUID(a, h));
        } else {
            for (const GUID& g : {a, b, h}) EXPECT_TRUE(IsEqualGUID(g, GUID_NULL));
            IDispatch* dispatch = static_cast<fw::DispatchObject&>(*jsmith).Dispatch();
            ITypeInfo* none = nullptr;
            // With a type info count of 0 even index 0 is out of range, and the output pointer
            // must stay null.
            EXPECT_EQ(dispatch->GetTypeInfo(0, LOCALE_USER_DEFAULT, &none), DISP_E_BADINDEX);
            EXPECT_EQ(none, nullptr);
        }
        for (const auto& [s, alias] : {std::pair{jsmith, u"jsmith"}, std::pair{adoe, u"adoe"}})
            EXPECT_EQ(Invoke(s, u"Get", {int32_t{0x3A000008}}), Variant(alias)) << published;
        EXPECT_EQ(Invoke(handler, u"Get", {int32_t{0x70030008}}), Variant(u"4101")) << published;
    }
}

TEST_F(StandInCom, CommitAndRefreshFillTheirReferenceArgumentsAndAreJournaled) {
    const ObjectRef root = Root();
    const ObjectRef jsmith = Subscriber(root, u"jsmith");
    const ObjectRef device = Obj(Obj(Obj(jsmith, u"MessageWaiting"), u"Devices"), u"Item");
    EXPECT_EQ(Invoke(device, u"Get", {int32_t{0x62530008}}), Variant(u"x"));
    // Both values are passed as 16-bit integers although the tags call for VT_I4 and VT_BOOL. The
    // journal checks below rely on that difference between what was passed and what was committed.
    Invoke(device, u"Set", {int32_t{0x62580003}, int16_t{0}});
    Invoke(device, u"Set", {int32_t{0x6254000B}, int16_t{1}});

    // The flag marks the argument as passed by reference, so the server's answer is read from the
    // holder after the call. Commit returns 0 and writes 2 into it, one for each Set above.
    std::vector<Arg> holder{{Variant(), true}};
    EXPECT_EQ(device->Call(u"Commit", CallKind::Get, holder), Variant(int32_t{0}));
    EXPECT_EQ(holder[0].value.AsInt32(), 2);  // the number of settings committed

    // Starts with text so that the test shows the server replacing both the value and its type.
    std::vector<Arg> output{{u"stale", true}};
    Obj(jsmith, u"Properties")->Call(u"Refresh", CallKind::Get, output);
    EXPECT_EQ(output[0].value.AsInt32(), 0);

    // A client that passes a typed reference: the journal names that type.
    IDispatch* raw = static_cast<fw::DispatchObject&>(*jsmith).Dispatch();
    LPOLESTR refresh[] = {const_cast<LPOLESTR>(L"Refresh")};
    DISPID id = 0;
    ASSERT_EQ(raw->GetIDsOfNames(IID_NULL, refresh, 1, LOCALE_USER_DEFAULT, &id), S_OK);
    // Any value but 0 would do to show that the server writes through the pointer. The 7 also
    // turns up in the journal, as the argument's value on arrival.
    LONG out = 7;
    VARIANT byRef;
    V_VT(&byRef) = VT_BYREF | VT_I4;
    V_I4REF(&byRef) = &out;
    DISPPARAMS one{&byRef, nullptr, 1, 0};
    ASSERT_EQ(raw->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &one, nullptr,
                          nullptr, nullptr),
              S_OK);
    EXPECT_EQ(out, 0);

    // A subscriber handed back over COM is the server's own again.
    const ObjectRef notifier =
        Obj(factory_.CreateObject(fw::kServerControlProgId), u"GetComponent", {u"Notifier"});
    // The journal must list this argument as the subscriber "jsmith", which shows that the server
    // recognised its own object when it came back through the client.
    Invoke(notifier, u"Logout", {jsmith});

    const std::string journal = Journal();
    // These are plain substring searches, so the order of keys and the absence of spaces in the
    // journal lines matter.
    EXPECT_NE(journal.find(R"("call":"MessageWaitingDevice.Commit","alias":"jsmith")"),
              std::string::npos)
        << journal;
    // The committed values have the tags' types: the 1 passed for 0x6254000B has become true.
    EXPECT_NE(journal.find(R"("committed":{"0x62580003":0,"0x6254000B":true})"), std::string::npos)
        << journal;
    EXPECT_NE(journal.find(R"("call":"Subscriber.Refresh","alias":"jsmith")"), std::string::npos)
        << journal;
    // The types as the client passed them: the lamp state as a 16-bit integer.
    EXPECT_NE(journal.find(R"("args":[1649934339,0],"vt":["VT_I4","VT_I2"],"tag":"0x62580003")"),
              std::string::npos)
        << journal;
    EXPECT_NE(journal.find(R"("call":"MessageWaitingDevice.Commit","alias":"jsmith","args":[null],"vt":["VT_BYREF|VT_VARIANT"])"),
              std::string::npos)
        << journal;
    EXPECT_NE(journal.find(R"("args":[7],"vt":["VT_BYREF|VT_I4"])"), std::string::npos) << journal;
    EXPECT_NE(journal.find(R"("call":"NotifierService.Logout","alias":"jsmith","args":[{"object":"Subscriber","ref":"jsmith"}],"vt":["VT_DISPATCH"])"),
              std::string::npos)
        << journal;
    EXPECT_NE(journal.find(R"("call":"NotifierService.Logout","alias":"jsmith")"),
              std::string::npos)
        << journal;
}

TEST_F(StandInCom, StateSwitchReachesARunningClient) {
    const ObjectRef root = Root();
    // Fetched before the switch, so the later failure shows a held reference losing its object,
    // not a search that finds nothing.
    const ObjectRef jsmith = Subscriber(root, u"jsmith");
    const ObjectRef control = factory_.CreateObject(fw::kServerControlProgId);
    EXPECT_EQ(Invoke(jsmith, u"Get", {int32_t{0x3A000008}}), Variant(u"jsmith"));

    // The switch is made by another process. The server loaded here must notice it by the next
    // call, with no reconnect.
    ASSERT_EQ(RunSetup(L"--state jsmith-deleted"), 0u);
    EXPECT_EQ(ErrorOf([&] { Invoke(jsmith, u"Get", {int32_t{0x3A000008}}); }).Number(),
              fw::kErrObjectNotFound);
    EXPECT_EQ(Invoke(control, u"GetState"), Variant(int32_t{32}));

    EXPECT_EQ(RunSetup(L"--state no-such-state"), 1u);  // refused, nothing changes
    EXPECT_EQ(Invoke(control, u"GetState"), Variant(int32_t{32}));

    // This state does not mention subscribers, so "jsmith" stays removed.
    ASSERT_EQ(RunSetup(L"--state stopped"), 0u);
    EXPECT_EQ(Invoke(control, u"GetState"), Variant(int32_t{0}));
    EXPECT_EQ(Subscriber(root, u"jsmith"), nullptr);  // the earlier switch still holds
}

TEST_F(StandInCom, AServerThatCannotLoadSaysWhy) {
    const std::wstring bad = folder_ + L"\\bad.json";
    std::ofstream(Narrow(bad), std::ios::binary) << R"({"no such section": 1})";
    const std::wstring missing = folder_ + L"\\missing.json";
    // The text is only searched for within the description. The numbers are the HRESULT forms of
    // the Win32 errors for an invalid parameter and a file not found.
    const struct {
        const wchar_t* fixture;
        int32_t number;
        const char16_t* text;
    } cases[] = {
        {bad.c_str(), static_cast<int32_t>(0x80070057U), u"Bad fixture"},
        {missing.c_str(), static_cast<int32_t>(0x80070002U), u"missing.json"},
    };
    for (const auto& c : cases) {
        // Pointed at the file by hand: the setup tool itself refuses such fixtures.
        for (REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY})
            RegKey::Create(HKEY_LOCAL_MACHINE, kConfigKey, view)
                .SetString(kFixtureValue, c.fixture);
        // The load error must surface from the creation itself. Nothing is unloaded between the
        // two cases, yet the second expects its own error, so an earlier failure must not be
        // remembered.
        const fw::AppError e = ErrorOf([&] { factory_.CreateObject(fw::kDirectoryManagerProgId); });
        EXPECT_EQ(e.Number(), c.number);
        EXPECT_NE(e.Description().find(c.text), fw::Text::npos) << fw::ToUtf8(e.Description());
    }
    EXPECT_THROW(ApplyFixture(bad, journal_, ViewChoice::Own), fw::AppError);
}

TEST_F(StandInCom, RegistrationAndFixtureRegistryAreWhereClientsLook) {
    // A GUID in text form takes 38 characters and a terminator, so 40 is enough.
    wchar_t clsid[40];
    StringFromGUID2(kDirectoryManagerClsid, clsid, 40);
    const std::wstring progIdKey = L"Software\\Classes\\QlPelmManager.QlPelmManager.1\\CLSID";
    // The ProgID must resolve in both registry views, so that 32-bit and 64-bit clients alike find
    // the class.
    for (REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
        RegKey key = RegKey::Open(HKEY_LOCAL_MACHINE, progIdKey, KEY_READ | view);
        ASSERT_TRUE(key) << "view " << view;
        EXPECT_EQ(key.GetString(L"").value_or(L""), clsid);
    }
    // Checked only in the view of this process.
    RegKey server =
        RegKey::Open(HKEY_LOCAL_MACHINE,
                     std::wstring(L"Software\\Classes\\CLSID\\") + clsid + L"\\InprocServer32",
                     KEY_READ | OwnView());
    ASSERT_TRUE(server);
    EXPECT_EQ(server.GetString(L"ThreadingModel").value_or(L""), L"Apartment");

    RegKey ostrel = RegKey::Open(HKEY_LOCAL_MACHINE, L"Software\\Ostrel", KEY_READ | OwnView());
    ASSERT_TRUE(ostrel);
    // size is read as the buffer's capacity and must be set before the call. RRF_RT_REG_DWORD
    // makes the read fail for a value of another type.
    DWORD version = 0, size = sizeof version;
    ASSERT_EQ(RegGetValueW(ostrel.Get(), nullptr, L"Version Number", RRF_RT_REG_DWORD, nullptr,
                           &version, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(version, 0x00040000u);
}

}  // namespace
}  // namespace standin::com
