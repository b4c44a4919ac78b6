// The two halves of the transport against each other in one process: a
// LateObject served by LateDispatch, called through DispatchObject.
#include "com/LateDispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>

#include "VariantPrinter.h"

#include "com/StandInIds.h"
#include "win32/DispatchObject.h"

namespace standin::com {
namespace {

using fw::Arg;
using fw::Bytes;
using fw::CallKind;
using fw::ObjectRef;
using fw::Text;
using fw::Variant;

// A scripted directory object: each member shows one thing the transport must carry.
class Scripted : public fw::LateObject {
public:
    // The name is folded first, so the comparisons below must be spelled in lower case; a branch
    // written as u"Echo" would never match.
    Variant Call(fw::TextView member, CallKind kind, std::span<Arg> args) override {
        const Text name = fw::FoldCase(member);
        lastKind = kind;
        // Copied before any branch runs, so the tests see the arguments as they arrived, even when
        // the member throws or, like commit, changes them.
        lastArgs.assign(args.begin(), args.end());
        if (name == u"echo") return args.empty() ? Variant() : args[0].value;
        if (name == u"join") {  // argument order
            Text all;
            for (const Arg& a : args) all += a.value.AsText() + u"|";
            return all;
        }
        if (name == u"value") {  // a property
            // The new value is the last argument, after any indexes: a put of (3, "v") stores "v".
            if (kind == CallKind::Put) stored = args.back().value;
            return stored;
        }
        if (name == u"commit") {  // writes back into its by-reference argument
            // Written whether or not the argument is by reference; it is up to the transport to
            // carry the change back or drop it.
            args[0].value = Variant(args[0].value.AsText() + u"!");
            return int32_t{7};
        }
        if (name == u"child") return child;
        if (name == u"nothing") return ObjectRef();
        // Compares pointers, so it is true only if the transport turned the client's object back
        // into the model's own instead of wrapping it again.
        if (name == u"ischild") return args[0].value.AsObject() == child;
        if (name == u"absent") throw fw::AppError(fw::kErrPropertyNotFound, u"Property not found");
        // Deliberately not an AppError: it shows what becomes of an ordinary C++ exception at the
        // COM boundary.
        if (name == u"crash") throw std::runtime_error("model broke");
        throw fw::AppError(static_cast<int32_t>(DISP_E_MEMBERNOTFOUND), u"No such member");
    }

    // A plain walk over walkItems when offered: no Reset or Clone of its own.
    std::unique_ptr<fw::LateEnum> NewEnum() override {
        struct List : fw::LateEnum {
            std::vector<Variant> items;
            size_t pos = 0;
            size_t failAt = SIZE_MAX;
            bool Next(Variant& item) override {
                // Tested before the end of the list, and once per item: with failAt 150, items 0
                // to 149 are handed out and the next call throws. SIZE_MAX is never reached.
                if (pos == failAt) throw fw::AppError(0x5150, u"Walk broke");
                if (pos == items.size()) return false;
                item = items[pos++];
                return true;
            }
        };
        if (!offersWalk) return nullptr;
        auto walk = std::make_unique<List>();
        // The walk owns a copy, so changing walkItems later does not disturb it, but the copy also
        // keeps the item objects alive until the walk is destroyed.
        walk->items = walkItems;
        walk->failAt = walkFailsAt;
        return walk;
    }

    CallKind lastKind = CallKind::Get;
    std::vector<Arg> lastArgs;
    Variant stored;
    std::shared_ptr<Scripted> child;
    bool offersWalk = false;
    std::vector<Variant> walkItems;
    size_t walkFailsAt = SIZE_MAX;  // the item whose fetching fails
};

class LateDispatchTest : public ::testing::Test {
protected:
    // The host's callback captures the fixture and counts the calls that reach the server, which
    // lets tests measure traffic. The client talks to the same IDispatch that tests can also call
    // directly.
    void SetUp() override {
        model = std::make_shared<Scripted>();
        model->child = std::make_shared<Scripted>();
        host = std::make_shared<DispatchHost>([this] { ++beforeCalls; });
        dispatch = fw::ComPtr<IDispatch>::Attach(LateDispatch::Wrap(model, host));
        client = std::make_shared<fw::DispatchObject>(dispatch);
    }
    // The client holds its own reference to the dispatch object, so both have to be dropped before
    // the counts mean anything. A use count of 1 then shows that the fixture alone still owns the
    // model.
    void TearDown() override {
        client.reset();
        dispatch.Reset();
        EXPECT_EQ(LateDispatch::LiveCount(), 0);  // every reference handed out came back
        EXPECT_EQ(model.use_count(), 1);
    }

    // Only for members expected to fail. If nothing is thrown, the test is marked failed and a
    // placeholder error with number 0 is returned so that the caller can go on.
    fw::AppError ErrorOf(fw::TextView member) {
        try {
            fw::Invoke(client, member);
        } catch (const fw::AppError& e) {
            return e;
        }
        ADD_FAILURE() << "no error";
        return fw::AppError(0, u"");
    }

    std::shared_ptr<Scripted> model;
    std::shared_ptr<DispatchHost> host;
    int beforeCalls = 0;
    // The raw interface, for tests that need the HRESULT or EXCEPINFO, which the client would turn
    // into an exception.
    fw::ComPtr<IDispatch> dispatch;
    ObjectRef client;
};

TEST_F(LateDispatchTest, ValuesCrossBothWaysIntact) {
    // The explicit length keeps the leading zero character, which would otherwise end the string
    // at once. The lone surrogate would not survive a trip through UTF-8, so the text has to cross
    // as plain 16-bit units.
    const Text id(u"\0-\xD800\x00FF", 4);
    for (const Variant& v : {Variant(), Variant(fw::NullValue{}), Variant(true),
                             Variant(int16_t{-2}), Variant(int32_t{0x71D30003}), Variant(2.5),
                             Variant(id), Variant(Bytes{0x00, 0x2D, 0x00, 0xFF, 0x00})}) {
        EXPECT_EQ(fw::Invoke(client, u"Echo", {v}), v) << fw::DescribeVariant(v);
    }
    // Eight values, eight counted calls: looking up the name Echo does not run the host's
    // callback.
    EXPECT_EQ(beforeCalls, 8);
}

TEST_F(LateDispatchTest, ArgumentsKeepTheirOrderAndNamesIgnoreCase) {
    // IDispatch passes arguments last first, so a side that forgot to reverse them would yield
    // "True|2|a|".
    EXPECT_EQ(fw::Invoke(client, u"JOIN", {u"a", int16_t{2}, true}), Variant(u"a|2|True|"));

    // Asked of the server directly, so that the equal ids come from its own name handling and not
    // from anything the client does to names. The casts are needed because the interface takes
    // non-const strings.
    LPOLESTR lower[] = {const_cast<LPOLESTR>(L"join")};
    LPOLESTR upper[] = {const_cast<LPOLESTR>(L"JoIn")};
    DISPID a = 0, b = 0;
    ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, lower, 1, LOCALE_USER_DEFAULT, &a), S_OK);
    ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, upper, 1, LOCALE_USER_DEFAULT, &b), S_OK);
    EXPECT_EQ(a, b);
}

TEST_F(LateDispatchTest, PropertyPutPassesTheValueLast) {
    fw::PutProperty(client, u"Value", Variant(u"new"));
    EXPECT_EQ(model->lastKind, CallKind::Put);
    EXPECT_EQ(fw::Invoke(client, u"Value"), Variant(u"new"));

    // With an index the value still comes last: the model must see 3 and then "v", not the
    // reverse.
    std::vector<Arg> indexed{{int16_t{3}, false}, {u"v", false}};
    client->Call(u"Value", CallKind::Put, indexed);
    ASSERT_EQ(model->lastArgs.size(), 2u);
    EXPECT_EQ(model->lastArgs[0].value, Variant(int16_t{3}));
    EXPECT_EQ(model->lastArgs[1].value, Variant(u"v"));
}

TEST_F(LateDispatchTest, ByReferenceArgumentsComeBackChanged) {
    // The second member of Arg is byRef; it decides whether the model's "held!" replaces the
    // caller's "held".
    std::vector<Arg> args{{u"held", true}};
    EXPECT_EQ(client->Call(u"Commit", CallKind::Get, args), Variant(int32_t{7}));
    EXPECT_EQ(args[0].value, Variant(u"held!"));
    EXPECT_TRUE(model->lastArgs[0].byRef);

    // The model changes its own argument here as well, yet the caller's copy must stay as it was.
    std::vector<Arg> byValue{{u"kept", false}};
    client->Call(u"Commit", CallKind::Get, byValue);
    EXPECT_EQ(byValue[0].value, Variant(u"kept"));
}

TEST_F(LateDispatchTest, ErrorsArriveWithNumberAndDescription) {
    const fw::AppError absent = ErrorOf(u"Absent");
    EXPECT_EQ(absent.Number(), fw::kErrPropertyNotFound);
    EXPECT_EQ(absent.Description(), u"Property not found");

    // An exception without a number of its own arrives as E_FAIL, with its what() text as the
    // description.
    const fw::AppError crash = ErrorOf(u"Crash");
    EXPECT_EQ(crash.Number(), static_cast<int32_t>(E_FAIL));
    EXPECT_EQ(crash.Description(), u"model broke");
}

TEST_F(LateDispatchTest, ExceptionNamesTheStandInAsSource) {
    LPOLESTR name[] = {const_cast<LPOLESTR>(L"Absent")};
    DISPID id = 0;
    ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, name, 1, LOCALE_USER_DEFAULT, &id), S_OK);
    DISPPARAMS none{};
    EXCEPINFO info{};
    ASSERT_EQ(dispatch->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, &info, nullptr),
              DISP_E_EXCEPTION);
    EXPECT_EQ(info.scode, static_cast<SCODE>(fw::kErrPropertyNotFound));
    EXPECT_EQ(fw::FromBstr(info.bstrSource), kErrorSource);
    // The caller of Invoke owns the strings in EXCEPINFO and has to free them.
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);

    // A DISPID that was never handed out is answered by a plain HRESULT, not by DISP_E_EXCEPTION.
    EXPECT_EQ(
        dispatch->Invoke(424242, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, &info, nullptr),
        DISP_E_MEMBERNOTFOUND);
}

TEST_F(LateDispatchTest, ObjectsKeepTheirIdentityBothWays) {
    const ObjectRef first = fw::Invoke(client, u"Child").AsObject();
    const ObjectRef second = fw::Invoke(client, u"Child").AsObject();
    ASSERT_TRUE(first && second);
    // COM clients compare objects by pointer, so while the first reference is held a second fetch
    // must give the same IDispatch and not a new wrapper.
    EXPECT_EQ(static_cast<fw::DispatchObject&>(*first).Dispatch(),
              static_cast<fw::DispatchObject&>(*second).Dispatch());
    // Handed back, the object arrives as the model's own.
    EXPECT_EQ(fw::Invoke(client, u"IsChild", {first}), Variant(true));
    // The client stands for the parent, so it arrives as a model object too, but not as the child.
    EXPECT_EQ(fw::Invoke(client, u"IsChild", {client}), Variant(false));
    EXPECT_EQ(fw::Invoke(client, u"Nothing").AsObject(), nullptr);
}

TEST_F(LateDispatchTest, NewEnumCarriesAnyWalkAndNoneWhereThereIsNone) {
    // offersWalk is still false, and a server without a walk shows up as a null enumerator, not as
    // an error.
    EXPECT_EQ(client->NewEnum(), nullptr);

    model->offersWalk = true;
    model->walkItems = {Variant(u"a"), Variant(int16_t{2}), Variant(ObjectRef(model->child))};
    auto walk = client->NewEnum();
    ASSERT_NE(walk, nullptr);
    std::vector<Variant> items;
    for (Variant item; walk->Next(item);) items.push_back(item);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], Variant(u"a"));
    EXPECT_EQ(items[1], Variant(int16_t{2}));
    // An object fetched through the enumerator keeps its identity just like one returned by a
    // call.
    EXPECT_EQ(fw::Invoke(client, u"IsChild", {items[2]}), Variant(true));

    // Reset and Clone need a walk that can do them.
    DISPPARAMS none{};
    // Owns the VARIANT that receives the enumerator, so its reference is released at the end of
    // the test, as TearDown's live count requires.
    fw::ScopedVariant result;
    ASSERT_EQ(dispatch->Invoke(DISPID_NEWENUM, IID_NULL, 0, DISPATCH_METHOD, &none, result.Get(),
                               nullptr, nullptr),
              S_OK);
    fw::ComPtr<IEnumVARIANT> e;
    // The result of the query is not looked at here; the pointer is tested on the next line,
    // before it is used.
    V_UNKNOWN(result.Get())->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(e.Receive()));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Reset(), E_NOTIMPL);
    fw::ComPtr<IEnumVARIANT> clone;
    EXPECT_EQ(e->Clone(clone.Receive()), E_NOTIMPL);
    EXPECT_FALSE(clone);
}

// A long walk comes in batches: few calls into the server, each item let go
// once the client has moved past it, every item in order, and a failure
// reported after the items before it, whichever batch it falls in.
TEST_F(LateDispatchTest, WalksComeInBatchesAndLetEachItemGo) {
    struct Case {
        const char* what;
        size_t items;
        size_t failsAt;  // SIZE_MAX: no failure
    };
    const Case cases[] = {
        {"several batches", 300, SIZE_MAX},
        {"exactly one batch", fw::DispatchObject::kEnumBatch, SIZE_MAX},
        {"a failure inside the second batch", 300, 150},
        {"a failure at a batch's first item", 300, fw::DispatchObject::kEnumBatch},
    };
    for (const Case& c : cases) {
        model->offersWalk = true;
        model->walkItems.clear();
        for (size_t i = 0; i < c.items; ++i) {
            // Each item is an object of its own that holds its index, so reading Value later
            // proves both which item came and in what order.
            auto item = std::make_shared<Scripted>();
            item->stored = Variant(static_cast<int32_t>(i));
            model->walkItems.emplace_back(ObjectRef(item));
        }
        model->walkFailsAt = c.failsAt;
        // Taken before NewEnum, so the difference includes that one call, which is subtracted
        // again below along with one Value read per item.
        const int callsBefore = beforeCalls;
        auto walk = client->NewEnum();
        ASSERT_NE(walk, nullptr);
        std::vector<int32_t> seen;
        long mostAlive = 0;
        // Kept outside the try block so that the items delivered before the failure can still be
        // checked after it.
        std::optional<fw::AppError> failure;
        try {
            for (Variant item; walk->Next(item);) {
                seen.push_back(fw::Invoke(item.AsObject(), u"Value").AsInt32());
                // Lets go of the current item before counting, so that the count covers only what
                // the enumerator itself still holds.
                item = Variant();
                mostAlive = std::max(mostAlive, LateDispatch::LiveCount());
            }
        } catch (const fw::AppError& e) {
            failure = e;
        }
        // With no failure this is the number of items, since SIZE_MAX is never the smaller; with
        // 300 items failing at 150 it is 150.
        const size_t expected = std::min(c.items, c.failsAt);
        ASSERT_EQ(seen.size(), expected) << c.what;
        for (size_t i = 0; i < expected; ++i) ASSERT_EQ(seen[i], static_cast<int32_t>(i)) << c.what;
        EXPECT_EQ(failure.has_value(), c.failsAt != SIZE_MAX) << c.what;
        if (failure) {
            EXPECT_EQ(failure->Description(), u"Walk broke") << c.what;
        }
        // The enumerator's calls, besides the one _NewEnum and the test's own
        // read of each item: a batch's worth of items per call, and one more
        // that finds the end or the failure.
        const int calls = beforeCalls - callsBefore - 1 - static_cast<int>(seen.size());
        // For 300 items this allows 300 / 64 + 2 = 6 calls, where fetching one by one would take
        // about 300.
        EXPECT_LE(calls, static_cast<int>(expected / 64) + 2) << c.what;
        // What is alive: this object, its child, the unused rest of one batch.
        EXPECT_LE(mostAlive, 2 + static_cast<long>(fw::DispatchObject::kEnumBatch)) << c.what;
        // Has to go before the count, because after a failure or an early end the walk may still
        // hold items. The one object then left is the fixture's own.
        walk.reset();
        model->walkItems.clear();
        EXPECT_EQ(LateDispatch::LiveCount(), 1) << c.what;  // every item handed out was let go
    }
}

// Where objects publish a type, the DISPIDs found for one are used for every
// object of that type: the server is asked once per type and member, not
// once per object. Objects without type information are asked one by one.
TEST(DispatchIdsPerType, LookedUpOncePerTypeAndMemberWhereTheObjectsPublishOne) {
    // Numbers no other test publishes: the table of a type lives as long as the process.
    static size_t nextType = 0x5000;
    struct Case {
        const char* what;
        bool published;
        bool twoTypes;  // the third object of another type
        int lookups;    // of "Echo", over three objects
    };
    const Case cases[] = {
        {"one type", true, false, 1},
        {"two types", true, true, 2},
        {"no type information", false, false, 3},
    };
    for (const Case& c : cases) {
        // Fresh numbers for each case, used or not, so that ids remembered from an earlier case
        // cannot lower the count.
        const size_t typeA = nextType++, typeB = nextType++;
        std::vector<std::shared_ptr<Scripted>> models(3);
        for (auto& m : models) m = std::make_shared<Scripted>();
        int lookups = 0;
        auto host = std::make_shared<DispatchHost>(
            std::function<void()>{},
            [&](const fw::LateObject&, fw::TextView member) {
                // Ignores case, so a second lookup caused by the spelling ECHO would be counted as
                // well.
                if (fw::EqualsNoCase(member, u"Echo")) ++lookups;
                return true;
            },
            [&](const fw::LateObject& object) -> std::optional<size_t> {
                // Without a type there is nothing to share ids under, so each of the three objects
                // costs a lookup of its own.
                if (!c.published) return std::nullopt;
                // The whole && expression is the condition: only the third object, and only in the
                // two-type case, gets typeB.
                return c.twoTypes && &object == models[2].get() ? typeB : typeA;
            });
        for (const auto& m : models) {
            auto dispatch = fw::ComPtr<IDispatch>::Attach(LateDispatch::Wrap(m, host));
            auto object = std::make_shared<fw::DispatchObject>(dispatch);
            EXPECT_EQ(fw::Invoke(object, u"Echo", {int16_t{1}}), Variant(int16_t{1})) << c.what;
            // The second call must reuse the id found by the first despite the other spelling.
            // That holds without type information too: six calls there make three lookups.
            EXPECT_EQ(fw::Invoke(object, u"ECHO", {int16_t{2}}), Variant(int16_t{2})) << c.what;
        }
        EXPECT_EQ(lookups, c.lookups) << c.what;
    }
}

// A server's IDispatch that fills EXCEPINFO in the ways servers do.
class ExceptionServer : public IDispatch {
public:
    SCODE scode = 0;
    WORD wCode = 0;
    const wchar_t* description = nullptr;
    // When set, Invoke leaves the code and the description out, and they can be had only by
    // calling pfnDeferredFillIn.
    bool deferred = false;

    // No AddRef is needed here because the counts are constants; the object's life is that of the
    // test's local variable.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
            *ppv = this;
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }  // lives on the test's stack
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Knows the one name Fail, in exactly that case, so any other name already fails at the
    // lookup.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID,
                                            DISPID* ids) override {
        if (wcscmp(names[0], L"Fail") != 0) return DISP_E_UNKNOWNNAME;
        ids[0] = 1;
        return S_OK;
    }
    // Ignores the DISPID, so a request for the enumerator fails in the same way as a call to Fail.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*,
                                     EXCEPINFO* ei, UINT*) override {
        *ei = EXCEPINFO{};
        ei->wCode = wCode;
        ei->scode = deferred ? 0 : scode;
        if (description && !deferred) ei->bstrDescription = SysAllocString(description);
        if (deferred) {
            // The callback receives nothing but the EXCEPINFO, so the instance has to be passed
            // through a static. This works because one server is in use at a time.
            current = this;
            ei->pfnDeferredFillIn = &FillIn;
        }
        return DISP_E_EXCEPTION;
    }
    static HRESULT STDMETHODCALLTYPE FillIn(EXCEPINFO* e) {
        e->scode = current->scode;
        e->bstrDescription = SysAllocString(current->description);
        return S_OK;
    }
    static inline ExceptionServer* current = nullptr;
};

TEST(DispatchObjectErrors, NumberAndDescriptionFollowWhatTheServerFilled) {
    const struct {
        SCODE scode;
        WORD wCode;
        const wchar_t* description;
        bool deferred;
        int32_t number;
        // Null means that any text will do as long as it is not empty, since the system's wording
        // is not fixed.
        const char16_t* text;
    } cases[] = {
        {static_cast<SCODE>(0x8004200CU), 0, L"Object not found", false, fw::kErrObjectNotFound,
         u"Object not found"},
        {static_cast<SCODE>(0x8004010FU), 0, L"Late", true, fw::kErrPropertyNotFound, u"Late"},
        {0, 1001, L"By wCode", false, 1001, u"By wCode"},
        // No description from the server: the system's text, else the
        // program's own, else a plain "none" (never an empty text).
        {0, 0, nullptr, false, static_cast<int32_t>(DISP_E_EXCEPTION), nullptr},
        {static_cast<SCODE>(0x8004200CU), 0, nullptr, false, fw::kErrObjectNotFound, u"Object not found"},
        {static_cast<SCODE>(0x80049999U), 0, L"", false, static_cast<int32_t>(0x80049999U),
         u"no description available"},
    };
    for (const auto& c : cases) {
        ExceptionServer server;
        server.scode = c.scode;
        server.wCode = c.wCode;
        server.description = c.description;
        server.deferred = c.deferred;
        // Declared after the server and so destroyed before it, which matters because the
        // reference count does not keep the server alive.
        auto object = std::make_shared<fw::DispatchObject>(fw::ComPtr<IDispatch>::Share(&server));
        // A call and _NewEnum alike.
        for (const auto& call : std::initializer_list<std::function<void()>>{
                 [&] { fw::Invoke(object, u"Fail"); }, [&] { object->NewEnum(); }}) {
            try {
                call();
                ADD_FAILURE() << "no error";
            } catch (const fw::AppError& e) {
                // A nonzero scode gives the number; with scode 0 it is wCode, as in the row with
                // 1001, and with both 0 it is DISP_E_EXCEPTION itself.
                EXPECT_EQ(e.Number(), c.number);
                if (c.text) {
                    EXPECT_EQ(e.Description(), c.text);
                } else {
                    EXPECT_FALSE(e.Description().empty());
                }
            }
        }
    }
}

TEST(DispatchObjectErrors, AnUnknownMemberIsDispUnknownName) {
    ExceptionServer server;
    auto object = std::make_shared<fw::DispatchObject>(fw::ComPtr<IDispatch>::Share(&server));
    try {
        // Fails while the name is being looked up, so the lookup's own HRESULT becomes the number
        // and no EXCEPINFO is involved.
        fw::Invoke(object, u"NoSuchMember");
        ADD_FAILURE() << "no error";
    } catch (const fw::AppError& e) {
        EXPECT_EQ(e.Number(), static_cast<int32_t>(DISP_E_UNKNOWNNAME));
    }
}

}  // namespace
}  // namespace standin::com
