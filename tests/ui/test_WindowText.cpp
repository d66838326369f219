/*
 * Checks the two helpers that keep shown text from being set needlessly: a key that must grow from
 * one second to the next, and a setter that leaves an equal caption alone. The key is compared
 * only with other keys, never with a fixed number, so its layout may change as long as the order
 * holds.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "common/WindowText.h"

namespace {

platform::LocalDateTime at(int32_t year, int16_t month, int16_t day, int16_t hour, int16_t minute, int16_t second) {
    return {year, month, day, 1, hour, minute, second, 0.0F};
}

// A key that repeated across a boundary would leave the real date standing for a whole second.
TEST(SecondKey, RisesByOneOrMoreAtEveryBoundary) {
    struct Case {
        const char* what;
        platform::LocalDateTime before;
        platform::LocalDateTime after;
    };
    const Case cases[] = {
        {"a second", at(2005, 10, 6, 14, 30, 27), at(2005, 10, 6, 14, 30, 28)},
        {"a minute", at(2005, 10, 6, 14, 59, 59), at(2005, 10, 6, 15, 0, 0)},
        {"midnight", at(2005, 10, 6, 23, 59, 59), at(2005, 10, 7, 0, 0, 0)},
        {"the end of a 30-day month", at(2005, 9, 30, 23, 59, 59), at(2005, 10, 1, 0, 0, 0)},
        {"the end of February", at(2024, 2, 29, 23, 59, 59), at(2024, 3, 1, 0, 0, 0)},
        {"the end of a 31-day month", at(2005, 1, 31, 23, 59, 59), at(2005, 2, 1, 0, 0, 0)},
        {"the end of the year", at(2005, 12, 31, 23, 59, 59), at(2006, 1, 1, 0, 0, 0)},
        {"year 0", at(0, 1, 1, 0, 0, 0), at(0, 1, 1, 0, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_GT(secondKey(c.before), 0);
        // Only the order is asked for, not a step of exactly one, so a key may jump where a month
        // or year ends.
        EXPECT_GT(secondKey(c.after), secondKey(c.before));
    }
    // The fraction of the second is no part of the key.
    platform::LocalDateTime later = at(2005, 10, 6, 14, 30, 27);
    // 14:30:27 is 50400 + 1800 + 27 = 52227 seconds after midnight, so 52227.9 still lies within
    // the same second.
    later.secondsSinceMidnight = 52227.9F;
    EXPECT_EQ(secondKey(later), secondKey(at(2005, 10, 6, 14, 30, 27)));
}

TEST(SetIfChanged, AssignsOnlyADifferentText) {
    QWidget window;
    platform::Label label(&window);
    label.setCaption(QStringLiteral("a"));
    // With auto-size on, the width follows the caption, which lets the width show below whether
    // the caption was assigned again.
    label.setAutoSize(true);
    setIfChanged(label, QStringLiteral("abc"));
    EXPECT_EQ(label.Caption(), QStringLiteral("abc"));
    const int32_t width = label.width();
    // An equal text leaves the label alone: no new size, no repaint.
    label.resize(width + 7, label.height());
    setIfChanged(label, QStringLiteral("abc"));
    EXPECT_EQ(label.width(), width + 7);
    setIfChanged(label, QStringLiteral("abcd"));
    EXPECT_NE(label.width(), width + 7);

    // A form's title goes through the same call as a label's text.
    platform::Form form;
    setIfChanged(form, QStringLiteral("Horaweld(7/40)"));
    EXPECT_EQ(form.Caption(), QStringLiteral("Horaweld(7/40)"));
}

}  // namespace
