// The user's settings in a scratch key of HKEY_CURRENT_USER, held against
// the in-memory fake over the same writes and reads.
#include "win32/Win32Settings.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "fakes/FakeSettings.h"

namespace fw {
namespace {

constexpr char16_t kScratch[] = u"Software\\Ferrowind-test-settings";

class Win32SettingsTest : public ::testing::Test {
protected:
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(kScratch)); }
};

TEST_F(Win32SettingsTest, AsTheFakeKeepsThem) {
    Win32Settings real(kScratch);
    FakeSettings fake;
    for (ISettings* s : {static_cast<ISettings*>(&real), static_cast<ISettings*>(&fake)}) {
        EXPECT_FALSE(s->ReadText(u"CsvPath").has_value());
        s->WriteText(u"CsvPath", u"D:\\Listes\\après la panne.csv");
        s->WriteText(u"Empty", u"");
        s->WriteText(u"Long", Text(5000, u'x'));
        s->WriteNumber(u"TaskSecondsPerSubscriber", 7);
        s->WriteText(u"Replaced", u"one");
        s->WriteText(u"Replaced", u"two");
        s->WriteText(u"Gone", u"x");
        s->Remove(u"Gone");
        s->Remove(u"NeverThere");
    }
    for (const char16_t* name : {u"CsvPath", u"Empty", u"Long", u"Replaced", u"Gone", u"TaskSecondsPerSubscriber"}) {
        EXPECT_EQ(real.ReadText(name), fake.ReadText(name)) << ToUtf8(name);
        EXPECT_EQ(real.ReadNumber(name), fake.ReadNumber(name)) << ToUtf8(name);
    }
    EXPECT_EQ(real.ReadNumber(u"TaskSecondsPerSubscriber"), 7u);
    EXPECT_EQ(real.ReadText(u"Replaced"), u"two");
    // A number is no text and a text no number.
    EXPECT_FALSE(real.ReadText(u"TaskSecondsPerSubscriber").has_value());
    EXPECT_FALSE(real.ReadNumber(u"CsvPath").has_value());
}

}  // namespace
}  // namespace fw
