/*
 * Checks that changing a text repaints just what differs, without leaving stale pixels. The line
 * tests set successive texts on one object, and each returned span compares the new text with the
 * one set before, so the order of calls matters. The label test then compares, pixel for pixel, a
 * label whose caption was changed with one that got the final caption at once.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QRawFont>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "platform/widgets/Controls.h"
#include "platform/widgets/TextLine.h"

namespace {

TEST(TextLine, ReportsOnlyTheCharactersThatChanged) {
    platform::TextLine line;
    line.setFont(QApplication::font());
    EXPECT_TRUE(line.setText(QStringLiteral("2026/12/20(Sun) 04:42:23")).all);

    const platform::TextLine::Span seconds = line.setText(QStringLiteral("2026/12/20(Sun) 04:42:24"));
    ASSERT_FALSE(seconds.all);
    // Of the 24 characters only the last differs, so the span starts beyond 80% of the width.
    EXPECT_GT(seconds.from, line.width() * 0.8);  // just the last digit
    EXPECT_GE(seconds.to, line.width());

    // From 04:42:24 to 04:43:00 the first difference is the last minute digit, so the span starts
    // further left.
    const platform::TextLine::Span minute = line.setText(QStringLiteral("2026/12/20(Sun) 04:43:00"));
    ASSERT_FALSE(minute.all);
    EXPECT_LT(minute.from, seconds.from);

    // An unchanged text gives an empty span, its end not past its start, instead of a whole
    // repaint.
    const platform::TextLine::Span same = line.setText(QStringLiteral("2026/12/20(Sun) 04:43:00"));
    EXPECT_FALSE(same.all);
    EXPECT_LE(same.to, same.from);

    // Another length, or text outside the glyph cache, is laid out and painted whole.
    EXPECT_TRUE(line.setText(QStringLiteral("2026/12/20(Sun) 4:43:00")).all);
    EXPECT_TRUE(line.setText(QStringLiteral("2026/12/20(木) 04:43:00")).all);
    EXPECT_TRUE(line.setText(QStringLiteral("2026/12/20(Sun) 04:43:01")).all);
    EXPECT_GT(line.width(), 0);
}

// Japanese whose glyphs the font holds is laid out from the cache too: a countdown's seconds repaint a digit, not
// the field. A combining mark still takes the whole layout.
TEST(TextLine, JapaneseInTheFontIsCachedLikeLatin) {
    const QFont japanese(QStringLiteral("IPAGothic"));
    ASSERT_TRUE(QRawFont::fromFont(japanese).supportsCharacter(U'開')) << "fonts-ipafont-gothic is not installed";
    platform::TextLine line;
    line.setFont(japanese);
    EXPECT_TRUE(line.setText(QStringLiteral("開門まで 15:05")).all);
    const platform::TextLine::Span second = line.setText(QStringLiteral("開門まで 15:04"));
    ASSERT_FALSE(second.all);
    EXPECT_GT(second.from, line.width() * 0.7);
    EXPECT_FALSE(line.setText(QStringLiteral("閉門まで 15:04")).all);
    // Ten characters counting the combining mark, as many as in the text before, so the length
    // cannot be what forces the whole layout.
    EXPECT_TRUE(line.setText(QStringLiteral("閉門まて\u3099 15:0")).all);
}

// What the window shows on screen, from its backing store.
QImage onScreen(QWidget& window) {
    QApplication::processEvents();
    return window.windowHandle()->screen()->grabWindow(window.winId()).toImage();
}

TEST(Label, RepaintOfChangedCharactersMatchesAFreshPaint) {
    struct Case {
        const char* what;
        bool centred;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"seconds of a centred date", true, "2026/12/20(Sun) 04:42:29", "2026/12/20(Sun) 04:42:30"},
        {"minutes of a left-aligned time", false, "Imbolic 20:15 TT", "Imbolic 20:16 TT"},
        {"Japanese text", true, "南南西", "南西"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.resize(400, 40);
        platform::Label changed(&window);
        platform::Label fresh(&window);
        for (platform::Label* label : {&changed, &fresh}) {
            label->setBorder(true);
            label->setCentred(c.centred);
            label->setBackColor(0xFFFFFF);
            label->setForeColor(0x000000);
            label->setGeometry(0, label == &changed ? 0 : 20, 300, 18);
        }
        window.show();
        changed.setCaption(QString::fromUtf8(c.before));
        // The old caption has to reach the screen first; otherwise both changes could merge into
        // one paint and no partial repaint would be tested.
        onScreen(window);
        changed.setCaption(QString::fromUtf8(c.after));
        fresh.setCaption(QString::fromUtf8(c.after));
        const QImage image = onScreen(window);
        // Copies of a null image would compare equal, and the test would pass without having seen
        // a pixel.
        ASSERT_FALSE(image.isNull());
        const QImage top = image.copy(0, 0, 300, 18);
        const QImage bottom = image.copy(0, 20, 300, 18);
        EXPECT_EQ(top, bottom);
    }
}

}  // namespace
