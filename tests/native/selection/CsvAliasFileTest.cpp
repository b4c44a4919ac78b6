/*
 * Feeds whole CSV files as raw bytes to CsvAliasReader and checks what it makes of them. Once
 * constructed, the reader can already tell the encoding, the separator and the zero-based alias
 * column; Next then hands out the data lines until it returns nothing. DataLines drains the reader
 * into short strings, so that one table can state line number, kind and alias together. A second
 * test runs scrambled bytes behind valid headers to show that reading comes to an end.
 */
#include "selection/CsvAliasFile.h"

#include <gtest/gtest.h>

#include "fakes/FakeCodePage.h"

namespace fw {
namespace {

// UTF-16 LE bytes with their mark, as PowerShell's Out-File writes them.
std::string Utf16LeFile(std::u16string_view text) {
    std::string out = "\xFF\xFE";
    for (char16_t c : text) {
        // Low byte first, then high byte: U+0142 becomes 42 01.
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

// Each data line as "line:alias", "line:-" (no alias field), "line:!" (a
// quote opened there never closes), "line:?alias" (not valid in the file's
// encoding); empty lines leave no trace.
std::vector<std::string> DataLines(CsvAliasReader& reader) {
    std::vector<std::string> out;
    // Next moves the reader forward, so a reader can be listed once; a second call would find
    // nothing left.
    while (std::optional<CsvDataLine> l = reader.Next()) {
        const std::string at = std::to_string(l->line) + ":";
        switch (l->kind) {
            case CsvDataLine::Kind::Alias: out.push_back(at + ToUtf8(l->alias)); break;
            case CsvDataLine::Kind::NoAliasField: out.push_back(at + "-"); break;
            case CsvDataLine::Kind::OpenQuote: out.push_back(at + "!"); break;
            case CsvDataLine::Kind::Undecodable: out.push_back(at + "?" + ToUtf8(l->alias)); break;
            case CsvDataLine::Kind::Empty: break;
        }
    }
    return out;
}

// One row per writer administrators use, per mended fault, and per rule of
// the plain form: the bytes, what they were read as, the alias column and
// the data lines.
TEST(CsvAliasFile, EachWritersFileReadsToTheSameAliases) {
    struct Case {
        const char* what;
        // A std::string and not a char pointer, because UTF-16 content holds zero bytes that would
        // end a C string early.
        std::string bytes;
        CsvEncoding encoding;
        char16_t separator;
        // Counted from 0; nullopt when the header has no alias field, and then no data lines are
        // expected either.
        std::optional<int> column;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // The writers.
        {"Windows PowerShell 5.1 Export-Csv -Encoding UTF8",
         "\xEF\xBB\xBF#TYPE System.Management.Automation.PSCustomObject\r\n\"Name\",\"Alias\",\"Extension\"\r\n"
         "\"Young, Yann\",\"yyoung\",\"4101\"\r\n\"Z\xC3\xBC" "rcher \"\"Zed\"\"\",\"zed\",\"4102\"\r\n",
         CsvEncoding::Utf8, u',', 1, {"3:yyoung", "4:zed"}},
        {"PowerShell 7 Export-Csv: quoted, no mark, no type line",
         "\"Name\",\"Alias\"\r\n\"Young, Yann\",\"yyoung\"\r\n\"Plain\",\"a1\"\r\n", CsvEncoding::Ansi, u',', 1,
         {"2:yyoung", "3:a1"}},
        {"Windows PowerShell Out-File: UTF-16 LE",
         Utf16LeFile(u"#TYPE System.Management.Automation.PSCustomObject\r\n\"Alias\",\"Name\"\r\n"
                     u"\"\u0142ukasz\",\"Wi\u015bniewski, \u0141ukasz\"\r\n\"a1\",\"x\"\r\n"),
         CsvEncoding::Utf16Le, u',', 0, {"3:\xC5\x82ukasz", "4:a1"}},
        {"Excel CSV UTF-8: quoted only where needed, a cell of two lines",
         "\xEF\xBB\xBFName,Alias,Extension\r\n\"Young, Yann\",yyoung,4101\r\n\"Two\nlines\",a2,4102\r\nPlain,a1,4103\r\n",
         CsvEncoding::Utf8, u',', 1, {"2:yyoung", "3:a2", "5:a1"}},
        {"Excel CSV in a German locale: semicolons, ANSI",
         "Name;Alias;Durchwahl\r\nM\xFCller, Hans;mmueller;4101\r\n\"Semi;colon\";a1;4102\r\n", CsvEncoding::Ansi,
         u';', 1, {"2:mmueller", "3:a1"}},
        {"tabs", "Name\tAlias\r\nYoung, Yann\tyyoung\r\n", CsvEncoding::Ansi, u'\t', 1, {"2:yyoung"}},
        // The mended faults.
        {"lines ending at LF alone", "alias\na1\na2\n", CsvEncoding::Ansi, u',', 0, {"2:a1", "3:a2"}},
        {"a line without a field at the alias column", "name,alias\r\nonly\r\n\r\nx,a1\r\n", CsvEncoding::Ansi, u',',
         1, {"2:-", "4:a1"}},
        {"a quote still open at the end of the file", "alias,name\r\na1,x\r\n\"a2,\"y\r\na3,\"open\r\na4\r\n",
         CsvEncoding::Ansi, u',', 0, {"2:a1", "3:a2,y", "4:!"}},
        {"a header whose quote never closes", "alias,\"name\r\na1\r\n", CsvEncoding::Ansi, u',', 0, {"1:!"}},
        {"bytes UTF-8 cannot read", "\xEF\xBB\xBF" "alias\r\nab\xFF" "cd\r\nok\r\n", CsvEncoding::Utf8, u',', 0,
         {"2:?ab\xEF\xBF\xBD" "cd", "3:ok"}},
        {"half a UTF-16 unit at the end", Utf16LeFile(u"alias\r\nab") + "c", CsvEncoding::Utf16Le, u',', 0,
         {"2:?ab\xEF\xBF\xBD"}},
        // The plain form, as before.
        {"plain: spaces trimmed, CR alone, no final ending", "Name, Alias, Ext\r\nUser One,  a1 , 4101\rx,a2",
         CsvEncoding::Ansi, u',', 1, {"2:a1", "3:a2"}},
        {"plain: a semicolon or tab in a comma file is data", "alias,x\r\na;1\tz,y\r\n", CsvEncoding::Ansi, u',', 0,
         {"2:a;1\tz"}},
        {"a quote inside a field is part of it", "alias\r\na\"b\r\n", CsvEncoding::Ansi, u',', 0, {"2:a\"b"}},
        {"blanks before an opening quote", "n, alias\r\nx, \" spaced \"\r\n", CsvEncoding::Ansi, u',', 1,
         {"2:spaced"}},
        {"a header field in quotes", "\"alias\"\r\na1\r\n", CsvEncoding::Ansi, u',', 0, {"2:a1"}},
        {"a tab before the alias field separates it", "\talias\r\na1\r\nx\ta2\r\n", CsvEncoding::Ansi, u'\t', 1,
         {"2:-", "3:a2"}},
        {"only spaces are trimmed", "x, \talias\r\n", CsvEncoding::Ansi, u',', std::nullopt, {}},
        // Headers refused.
        {"UTF-16 big-endian is not read", std::string("\xFE\xFF\0a\0l\0i\0a\0s\0\r\0\n", 16), CsvEncoding::Ansi,
         u',', std::nullopt, {}},
        {"header of one character", "a\r\na1\r\n", CsvEncoding::Ansi, u',', std::nullopt, {}},
        {"aliases is not alias", "aliases\r\na1\r\n", CsvEncoding::Ansi, u',', std::nullopt, {}},

        {"empty file", "", CsvEncoding::Ansi, u',', std::nullopt, {}},
        {"a type line and nothing else", "#TYPE x\r\n", CsvEncoding::Ansi, u',', std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeCodePage codePage;
        // A new reader for each case. The format and the column are asked for before any Next, so
        // the header must have been dealt with by the constructor.
        CsvAliasReader reader(c.bytes, codePage);
        EXPECT_EQ(reader.Format().encoding, c.encoding);
        EXPECT_EQ(reader.Format().separator, c.separator);
        EXPECT_EQ(reader.AliasColumn(), c.column);
        EXPECT_EQ(DataLines(reader), c.lines);
    }
}

TEST(CsvAliasFile, AnyBytesReadToTheEndWithoutFault) {
    FakeCodePage codePage;
    std::string bytes;
    // 7919 is odd, so the products run through all 256 byte values before repeating: 0, 239, 222
    // and so on, 16 rounds in 4096 bytes. The input is the same on each run, which keeps a failure
    // repeatable.
    for (int i = 0; i < 4096; ++i) bytes.push_back(static_cast<char>((i * 7919) & 0xFF));
    // One prefix per encoding the reader knows: ANSI, UTF-8 with its mark, and UTF-16 LE. The same
    // bytes thus pass through each decoder.
    for (const std::string& prefix : {std::string("alias\r\n"), std::string("\xEF\xBB\xBF" "alias\n"),
                                      Utf16LeFile(u"alias\r\n")}) {
        const std::string file = prefix + bytes;
        CsvAliasReader reader(file, codePage);
        // Without an alias column the loop below would have nothing to read and the bytes would go
        // untried.
        ASSERT_TRUE(reader.AliasColumn());
        // What the lines hold is not checked; the point is that the loop ends and that it saw
        // some.
        size_t lines = 0;
        while (reader.Next()) ++lines;
        EXPECT_GT(lines, 0u);
    }
}

}  // namespace
}  // namespace fw
