/*
 * Checks the conversion of binary identifiers to text and back. Towards text, each byte pair, low
 * byte first, gives one character, after 45 is added to bytes 0 and 2; under 20 bytes the text is
 * empty. Back again, each character becomes its code page code and a zero byte, 45 is taken off
 * bytes 0 and 2, and a final zero follows, so 10 characters give 21 bytes. Characters that do not
 * fit are logged and counted while the conversion goes on. The fixture opens the log first and
 * notes its header size, so tests can compare just the lines added later.
 */
#include "selection/ObjectIdText.h"

#include <gtest/gtest.h>

#include "core/RunLog.h"

#include "fakes/FakeClock.h"
#include "fakes/FakeCodePage.h"
#include "fakes/FakeFiles.h"
#include "fakes/FakeMessagePump.h"

namespace fw {
namespace {

// 20 or 21 bytes: four 0 bytes, then eight pairs 41 00, then `tail`.
Bytes SampleId(std::initializer_list<uint8_t> tail) {
    Bytes b(4, 0);
    for (int i = 0; i < 8; ++i) b.insert(b.end(), {0x41, 0x00});
    b.insert(b.end(), tail);
    return b;
}

Bytes Ascending(size_t length) {
    // Byte i holds i modulo 256, so a position can be recognised by its value, and bytes 0 and 2
    // are small enough to take the shift.
    Bytes b(length);
    for (size_t i = 0; i < length; ++i) b[i] = static_cast<uint8_t>(i);
    return b;
}

class ObjectIdTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Opening writes the header, so its size has to be taken afterwards; Written() cuts off
        // that much.
        log.OpenRunLog();
        headerSize = files.Contents(kRunLogPath).size();
    }
    // What the conversions wrote to the log after its header.
    std::string Written() const { return files.Contents(kRunLogPath).substr(headerSize); }
    Variant ToId(TextView text) { return ObjectIdFromText(text, codePage, log); }
    std::string ErrorLines(int n) const {
        std::string out;
        for (int i = 0; i < n; ++i) out += ToUtf8(kObjectIdErrorLine) + "\r\n";
        return out;
    }

    FakeFiles files;
    FakeMessagePump pump;
    FakeClock clock;
    FakeCodePage codePage;
    // Constructed from the four fakes above, so it must stay declared below them.
    RunLog log{files, pump, clock, codePage};
    size_t headerSize = 0;
};

TEST_F(ObjectIdTextTest, TextLengthFollowsWholeCharacters) {
    struct Case {
        size_t bytes;
        size_t chars;
    };
    // 19 and 20 stand either side of the minimum length. From there on an odd last byte adds
    // nothing: 21 bytes give 10 characters, as 20 do.
    const Case cases[] = {{0, 0}, {1, 0}, {19, 0}, {20, 10}, {21, 10}, {22, 11}, {301, 150}};
    for (const Case& c : cases) {
        EXPECT_EQ(ObjectIdToText(Variant(Ascending(c.bytes))).size(), c.chars)
            << c.bytes;
    }
    // An empty Variant counts as no identifier and gives empty text, while a null one raises, as a
    // later test shows.
    EXPECT_EQ(ObjectIdToText(Variant()), u"");
}

TEST_F(ObjectIdTextTest, CharactersAreBytePairsWithBytes0And2Shifted) {
    Bytes id = Ascending(21);
    id[4] = 0x34;
    id[5] = 0x12;
    const Variant value(id);
    const Text text = ObjectIdToText(value);
    ASSERT_EQ(text.size(), 10u);
    // Byte 0 is 0 and becomes 45, byte 1 is 1 and stays: 0x012D. In the next character byte 2
    // turns from 2 into 47, giving 0x032F.
    EXPECT_EQ(text[0], 0x0100 + 45);  // bytes 0, 1
    EXPECT_EQ(text[1], 0x0302 + 45);  // bytes 2, 3
    EXPECT_EQ(text[2], 0x1234);       // bytes 4, 5: no shift
    EXPECT_EQ(text[9], 0x1312);       // bytes 18, 19; byte 20 is not represented
    EXPECT_EQ(value.AsBytes(), id);   // the caller's value is left alone
}

TEST_F(ObjectIdTextTest, ZeroBytesGiveMinusSigns) {
    const Text text = ObjectIdToText(Variant(SampleId({0})));
    // The first two characters are 0 + 45, the code of the minus sign; each later pair 41 00 is a
    // plain A.
    EXPECT_EQ(text, u"--AAAAAAAA");
}

TEST_F(ObjectIdTextTest, ShiftedByteBeyond255Fails) {
    struct Case {
        size_t index;
        uint8_t value;
        bool fails;
    };
    // 210 + 45 is 255 and still fits a byte, 211 + 45 is 256 and does not. Byte 4 is not shifted,
    // so even 255 passes there.
    const Case cases[] = {
        {0, 210, false}, {0, 211, true}, {2, 210, false},
        {2, 211, true},  {0, 255, true}, {4, 255, false},
    };
    for (const Case& c : cases) {
        Bytes id(20, 0);
        id[c.index] = c.value;
        if (c.fails) {
            try {
                ObjectIdToText(Variant(id));
                // Reached when nothing was thrown, which would otherwise let the case pass
                // unnoticed.
                ADD_FAILURE() << "byte " << c.index << " = " << int(c.value);
            } catch (const AppError& e) {
                EXPECT_EQ(e.Number(), 6);
            }
        } else {
            EXPECT_EQ(ObjectIdToText(Variant(id)).size(), 10u);
        }
    }
    EXPECT_EQ(Written(), "");  // this direction never logs
}

TEST_F(ObjectIdTextTest, ValuesOtherThanByteArraysFail) {
    for (const Variant& v :
         {Variant(NullValue{}), Variant(Text(u"--AAAAAAAA")), Variant(int32_t{7})}) {
        EXPECT_THROW(ObjectIdToText(v), AppError) << DescribeVariant(v);
    }
}

TEST_F(ObjectIdTextTest, ShortTextsGiveEmptyTextAndNoLogLine) {
    // The last text has nine characters, one short of the ten needed.
    for (const char16_t* text : {u"", u"-", u"--AAAAAAA"}) {
        const Variant v = ToId(text);
        // The result is a text Variant, not an empty byte array, so a caller has to look at the
        // type before it calls AsBytes.
        EXPECT_TRUE(v.IsText()) << ToUtf8(text);
        EXPECT_EQ(v.AsText(), u"");
    }
    EXPECT_EQ(Written(), "");
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(ObjectIdTextTest, TextBecomesTwoBytesPerCharacterAndAFinalZero) {
    const Variant v = ToId(u"ABCDEFGHIJ");
    ASSERT_TRUE(v.IsBytes());
    const Bytes& b = v.AsBytes();
    ASSERT_EQ(b.size(), 21u);
    // 65 - 45 = 20 here, and 66 - 45 = 21 at byte 2. The loop below starts at character 2 because
    // the shift ends there.
    EXPECT_EQ(b[0], 'A' - 45);
    EXPECT_EQ(b[2], 'B' - 45);
    for (size_t k = 2; k < 10; ++k) EXPECT_EQ(b[2 * k], 'A' + k) << k;
    for (size_t k = 0; k < 10; ++k) EXPECT_EQ(b[2 * k + 1], 0) << k;
    EXPECT_EQ(b[20], 0);
    EXPECT_EQ(Written(), "");
}

TEST_F(ObjectIdTextTest, UnshiftableLeadingCharactersAreLoggedAndKept) {
    struct Case {
        const char16_t* text;
        uint8_t byte0, byte2;
        int errors;
    };
    // The comma has code 44, just under 45, so taking 45 off would go below zero. The byte then
    // keeps the unshifted code.
    const Case cases[] = {
        {u",-AAAAAAAA", 44, 0, 1},   // first character below 45
        {u"-,AAAAAAAA", 0, 44, 1},   // third byte below 45
        {u"! AAAAAAAA", 33, 32, 2},  // both
    };
    for (const Case& c : cases) {
        // Opened again for each case, so that the lines and the error count below belong to this
        // text alone.
        log.OpenRunLog();
        headerSize = files.Contents(kRunLogPath).size();
        const Variant v = ToId(c.text);
        ASSERT_TRUE(v.IsBytes());
        const Bytes& b = v.AsBytes();
        EXPECT_EQ(b[0], c.byte0) << ToUtf8(c.text);
        EXPECT_EQ(b[2], c.byte2) << ToUtf8(c.text);
        EXPECT_EQ(b[4], 'A');  // the rest is still built
        EXPECT_EQ(b.size(), 21u);
        EXPECT_EQ(Written(), ErrorLines(c.errors)) << ToUtf8(c.text);
        EXPECT_EQ(log.ErrorCount(), c.errors);
    }
}

TEST_F(ObjectIdTextTest, CharactersBecomeWindows1252Codes) {
    struct Case {
        char16_t c;
        uint8_t code;
    };
    // The codes from 0x80 to 0x9F are the uneven part: U+20AC maps to 0x80, so U+0080 itself has
    // no code, whereas U+0081 keeps its own value because that byte is unassigned.
    const Case cases[] = {
        {u'A', 0x41},   {0x00E9, 0xE9}, {0x00FF, 0xFF}, {0x20AC, 0x80}, {0x201A, 0x82},
        {0x0192, 0x83}, {0x2026, 0x85}, {0x0160, 0x8A}, {0x2122, 0x99}, {0x017E, 0x9E},
        {0x0178, 0x9F}, {0x0081, 0x81}, {0x009D, 0x9D}, {0x0080, '?'},  {0x0100, '?'},
        {0x4E00, '?'},  {0xD800, '?'},
    };
    for (const Case& c : cases) {
        Text text(u"--AAAAAAAA");
        // Character 5 lands in byte 10, clear of the two shifted bytes, so the code can be
        // compared as it is.
        text[5] = c.c;
        const Variant v = ToId(text);
        ASSERT_TRUE(v.IsBytes());
        EXPECT_EQ(v.AsBytes()[10], c.code) << std::hex << int(c.c);
    }
    EXPECT_EQ(Written(), "");  // '?' stands for a character the code page lacks
}

TEST_F(ObjectIdTextTest, MultibyteCodesAreLoggedAndLeaveTheByteZero) {
    // A double-byte code page: the character's code exceeds 255.
    struct DoubleByteCodePage : FakeCodePage {
        int AnsiCode(char16_t c) override {
            // One character gets a two-byte code; the others keep the usual mapping, so the rest
            // of the text converts normally.
            return c == 0x3042 ? 0x82A0 : FakeCodePage::AnsiCode(c);
        }
    } dbcs;
    Text text(u"--AAAAAAAA");
    text[3] = 0x3042;
    text[7] = 0x3042;
    // Called directly, since ToId always passes the fixture's own code page.
    const Variant v = ObjectIdFromText(text, dbcs, log);
    ASSERT_TRUE(v.IsBytes());
    // Characters 3 and 7 belong to bytes 6 and 14. Each costs one log line, and byte 8 shows that
    // conversion carried on past the first.
    EXPECT_EQ(v.AsBytes()[6], 0);
    EXPECT_EQ(v.AsBytes()[14], 0);
    EXPECT_EQ(v.AsBytes()[8], 'A');
    EXPECT_EQ(Written(), ErrorLines(2));
    EXPECT_EQ(log.ErrorCount(), 2);
}

TEST_F(ObjectIdTextTest, RoundTrips) {
    struct Case {
        const char* name;
        Bytes id;
        // What is expected after both conversions. It differs from id where the trip loses
        // something, so these rows record accepted losses too.
        Bytes back;
    };
    Bytes oddByteLost = SampleId({0});
    oddByteLost[11] = 0x01;  // pair 41 01 is U+0141, which Windows-1252 lacks
    Bytes oddByteLostBack = SampleId({0});
    oddByteLostBack[10] = '?';
    Bytes euro = SampleId({0});
    euro[10] = 0xAC;
    euro[11] = 0x20;  // U+20AC comes back as its code 0x80
    Bytes euroBack = SampleId({0});
    euroBack[10] = 0x80;
    Bytes highShift = SampleId({0});
    // The highest value the shift allows: 210 + 45 gives U+00FF, whose code is 0xFF, and 255 - 45
    // gives 210 again.
    highShift[0] = 210;
    highShift[2] = 210;
    Bytes c1 = SampleId({0});
    c1[10] = 0x80;  // U+0080: not a Windows-1252 character
    c1[12] = 0x81;  // U+0081: kept by Windows-1252's unassigned byte
    // Copied after both bytes are set, so byte 12 is expected back as 0x81 and byte 10 alone is
    // changed.
    Bytes c1Back = c1;
    c1Back[10] = '?';
    Bytes longOdd(301, 0x20);
    // Zero high bytes keep each pair a plain space, and the last byte is zeroed because the way
    // back always ends in 0. Otherwise the long identifier could not return unchanged.
    for (size_t i = 1; i < longOdd.size(); i += 2) longOdd[i] = 0;
    longOdd.back() = 0;

    const Case cases[] = {
        {"21 bytes, final 0", SampleId({0}), SampleId({0})},
        {"20 bytes gain a 0", SampleId({}), SampleId({0})},
        {"final odd byte is not kept", SampleId({7}), SampleId({0})},
        {"odd byte lost", oddByteLost, oddByteLostBack},
        {"euro sign", euro, euroBack},
        {"bytes 0 and 2 at 210", highShift, highShift},
        {"C1 controls", c1, c1Back},
        {"long identifier", longOdd, longOdd},
    };
    for (const Case& c : cases) {
        const Text text = ObjectIdToText(Variant(c.id));
        const Variant back = ToId(text);
        ASSERT_TRUE(back.IsBytes()) << c.name;
        EXPECT_EQ(back.AsBytes(), c.back) << c.name;
    }
    EXPECT_EQ(Written(), "");
}

TEST_F(ObjectIdTextTest, LongTextsConvertWithoutError) {
    // These lengths give 32767 and 40001 bytes: the first is the largest signed 16-bit number, the
    // second lies beyond it.
    for (size_t n : {16383u, 20000u}) {
        const Text text(n, u'Z');
        const Variant v = ToId(text);
        ASSERT_TRUE(v.IsBytes());
        EXPECT_EQ(v.AsBytes().size(), 2 * n + 1);
        // The last character sits at index n - 1, so its code is at byte 2n - 2, just before its
        // zero byte and the final zero.
        EXPECT_EQ(v.AsBytes()[2 * n - 2], 'Z');
    }
    EXPECT_EQ(Written(), "");
}

TEST_F(ObjectIdTextTest, LogThatCannotBeWrittenDoesNotStopTheConversion) {
    // SetUp opened the log; closing it leaves the conversion with nowhere to write its error
    // lines.
    log.CloseRunLog();
    Variant v;
    // Both leading commas are below 45, so this text raises two errors, one for byte 0 and one for
    // byte 2.
    ASSERT_NO_THROW(v = ToId(u",,AAAAAAAA"));
    ASSERT_TRUE(v.IsBytes());
    EXPECT_EQ(v.AsBytes()[0], ',');
    EXPECT_EQ(v.AsBytes()[4], 'A');
    EXPECT_EQ(log.ErrorCount(), 2);  // counted even though not written
}

}  // namespace
}  // namespace fw
