#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/modCommon.h"
#include "support/FileBytes.h"

namespace {

TEST(WeekdayName, FollowsTheRealWeekday) {
    const char* names[] = {"Imbolic", "Alban Eiler", "Beltane", "Alban Heruin", "Lughnasadh", "Alban Elved", "Samhain"};
    for (int16_t day = 1; day <= 7; ++day) EXPECT_EQ(GetWeekdayName(day), QString::fromLatin1(names[day - 1]));
    // A number that is no weekday has no name, rather than reading past the table.
    for (const int16_t day : {int16_t{0}, int16_t{8}, int16_t{-1}}) EXPECT_TRUE(GetWeekdayName(day).isEmpty()) << day;
    // 2026-12-20 is a Sunday, 2026-12-26 a Saturday.
    EXPECT_EQ(GetWeekdayName(platform::FixedClock(2026, 12, 20, 0.0)), QStringLiteral("Imbolic"));
    EXPECT_EQ(GetWeekdayName(platform::FixedClock(2026, 12, 26, 86399.9)), QStringLiteral("Samhain"));
    EXPECT_EQ(GetWeekdayName(platform::FixedClock(2005, 10, 6, 0.0)), QStringLiteral("Lughnasadh"));
}

TEST(ColourText, HexDigitsKeepTheLastDigits) {
    EXPECT_EQ(ToHexDigits(10, 2), QStringLiteral("0A"));
    EXPECT_EQ(ToHexDigits(300, 2), QStringLiteral("2C"));
    EXPECT_EQ(ToHexDigits(-1, 2), QStringLiteral("FF"));
    EXPECT_EQ(ToHexDigits(0, 4), QStringLiteral("0000"));
}

TEST(ColourText, ReadsAndWritesRedFirst) {
    struct Case {
        const char* text;
        int32_t colour;
    };
    const Case cases[] = {
        {"FFFFFF", 0xFFFFFF},
        {"FF0000", 0x0000FF},
        {"0000FF", 0xFF0000},
        {"ff8000", 0x0080FF},   // red 255, green 128
        {"8000", 0x008000},     // zero-filled on the left: green 128
        {"1FF8000", 0x0080FF},  // seven characters keep their last six
        {"", 0},
        {"G0A0", 0xA00000},    // a pair starting with no digit reads 0
        {"1G0000", 0x000001},  // a pair whose second character is no digit reads its first
    };
    for (const Case& c : cases) EXPECT_EQ(HexToColor(QString::fromLatin1(c.text)), c.colour) << c.text;
    EXPECT_EQ(ColorToHex(0x0000FF), QStringLiteral("FF0000"));
    EXPECT_EQ(ColorToHex(0xFFFFFF), QStringLiteral("FFFFFF"));
    EXPECT_EQ(ColorToHex(0x0080FF), QStringLiteral("FF8000"));
    EXPECT_EQ(HexToColor(ColorToHex(0x123456)), 0x123456);
}

TEST(ColourText, StoredColoursOrSystemColours) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QLatin1Char('/');
    EXPECT_EQ(GetBackColor(folder), COLOR_WINDOW);
    EXPECT_EQ(GetForeColor(folder), COLOR_WINDOWTEXT);

    writeFileBytes(settingsFilePath(folder), "[Setting]\r\nBackColor=0000FF\r\nForeColor=\r\n");
    EXPECT_EQ(GetBackColor(folder), 0xFF0000);
    EXPECT_EQ(GetForeColor(folder), COLOR_WINDOWTEXT);
}

}  // namespace
