/*
 * Checks the texts of the information window piece by piece: the version caption, the weekday
 * effects and the credits.
 */
#include <gtest/gtest.h>

#include "info/InfoTexts.h"

namespace {

TEST(VersionCaption, MinorAndRevisionHaveAtLeastTwoDigits) {
    struct Case {
        const char* what;
        platform::AppVersion version;
        const char* caption;
    };
    // Two digits are a minimum, not a fixed width: 5 becomes 05, but 123 isn't cut. The major
    // number isn't padded at all.
    const Case cases[] = {
        {"the program's own version", {1, 21, 0}, "Horaweld Ver1.21.00"},
        {"a minor 5 shows 05", {1, 5, 0}, "Horaweld Ver1.05.00"},
        {"a major number has no leading zero", {12, 0, 7}, "Horaweld Ver12.00.07"},
        {"three digits stay three", {1, 123, 100}, "Horaweld Ver1.123.100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(versionCaption(QStringLiteral("Horaweld"), c.version), QString::fromUtf8(c.caption));
    }
}

TEST(WeekdayEffects, NoLinesForANameThatIsNoWeekday) {
    EXPECT_TRUE(weekdayEffectLines(QStringLiteral("imbolic")).isEmpty());
    EXPECT_EQ(weekdayEffectText(QString()), QString());
}

TEST(Credits, FourLinesWithoutATrailingBreak) {
    const QString credits = creditText();
    // Four lines need three breaks; a trailing one would make split return a fifth, empty part.
    EXPECT_EQ(credits.split(QStringLiteral("\r\n")).size(), 4);
    EXPECT_FALSE(credits.endsWith(QStringLiteral("\r\n")));
}

}  // namespace
