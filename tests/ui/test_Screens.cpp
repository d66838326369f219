// Run on screen layouts of Qt's offscreen platform (tests/ui/screens/*.json, chosen by the test command):
// snapping on two monitors, and the strip's text, its clock warning and the timetable's alert mark at 96 and
// 192 dpi.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QScreen>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "strip/frmMain.h"
#include "moongate/frmMoongateList.h"
#include "common/modCommon.h"
#include "support/FileBytes.h"
#include "support/SettingsFolderTest.h"

namespace {

class OnScreens : public SettingsFolderTest {
  protected:
    frmMain& start(const QByteArray& file) {
        writeFileBytes(settingsFilePath(folder), file);
        window = std::make_unique<frmMain>(clock, folder, [] { return false; });
        EXPECT_TRUE(window->Form_Load());
        window->show();
        QApplication::processEvents();
        return *window;
    }

    platform::FixedClock clock{2005, 7, 21, 1080.0};
    std::unique_ptr<frmMain> window;
};

// tests/ui/screens/two-screens.json: 1280 x 1024 at (0, 0), and 1920 x 1080 at (1280, 150).
using TwoScreens = OnScreens;

TEST_F(TwoScreens, TheDesktopReportsBothPrimaryFirst) {
    const std::vector<platform::ScreenArea> screens = platform::SystemDesktop().Screens();
    ASSERT_EQ(screens.size(), 2U);
    EXPECT_TRUE(screens[0].primary);
    EXPECT_FALSE(screens[1].primary);
    EXPECT_EQ(screens[0].screen.right, 1280);
    EXPECT_EQ(screens[1].screen.left, 1280);
    EXPECT_EQ(screens[1].screen.top, 150);
    EXPECT_EQ(screens[1].screen.right, 3200);
    EXPECT_EQ(screens[1].screen.bottom, 1230);
}

TEST_F(TwoScreens, AWindowOnTheSecondMonitorStaysThereAndSnapsToItsEdges) {
    struct Case {
        const char* what;
        float left, top;
        float wantLeft, wantTop;  // negative: from the right or bottom edge, as in the rows above
    };
    const Case cases[] = {
        {"in the middle of the second monitor: stays", 27000, 9000, 27000, 9000},
        {"near the second monitor's left edge", 19200 + 900, 9000, 19200, 9000},
        {"near the second monitor's top", 27000, 2250 + 900, 27000, 2250},
        {"near the second monitor's bottom", 27000, -(18450 - 900), 27000, -18450},
        {"on no monitor, right of the second: back onto it", 70000, 9000, -48000, 9000},
        {"on no monitor, below the first: back onto it", 3000, 20000, 3000, -15360},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmMain& w = start("[Setting]\r\nTop=6000\r\nLeft=3000\r\n");
        w.tmrTimer_Timer();
        ASSERT_FLOAT_EQ(w.Left(), 3000);
        const auto resolve = [&w](float value, bool horizontal) {
            return value >= 0 ? value : -value - (horizontal ? w.Width() : w.Height());
        };
        w.setLeft(resolve(c.left, true));
        w.setTop(resolve(c.top, false));
        w.tmrTimer_Timer();
        EXPECT_FLOAT_EQ(w.Left(), resolve(c.wantLeft, true));
        EXPECT_FLOAT_EQ(w.Top(), resolve(c.wantTop, false));
    }
}

// The rows of a label's inside (within its border) that hold ink of the text colour.
struct Ink {
    int top;     // empty rows above the text
    int bottom;  // empty rows below it
    int left;
    int right;
};

Ink inkOf(platform::Label& label) {
    const QImage image = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = image.pixel(image.width() / 2, 1);
    int first = -1, last = -1, minX = image.width(), maxX = -1;
    for (int y = 1; y < image.height() - 1; ++y) {
        for (int x = 1; x < image.width() - 1; ++x) {
            if (image.pixel(x, y) == background) continue;
            if (first < 0) first = y;
            last = y;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
        }
    }
    if (first < 0) return {-1, -1, -1, -1};
    return {first - 1, image.height() - 2 - last, minX - 1, image.width() - 2 - maxX};
}

// Run at 96 and at 192 dpi (tests/ui/screens/dpi-*.json).
using StripText = OnScreens;

TEST_F(StripText, ValueTextsFitTheirBordersAndSitInTheMiddle) {
    frmMain& w = start("[Setting]\r\nBackColor=FFFFFF\r\nForeColor=000000\r\n");
    const qreal dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    struct Case {
        platform::Label& label;
        const char* text;  // among them the widest texts the label shows
        // Whether the ink must be centred: not for text that hangs below the line (g, brackets), nor in a label
        // that is only as high as its text.
        bool centred;
    };
    const Case cases[] = {
        {w.lblReal, "2026/12/30(Wed) 23:59:59", false},
        {w.lblTessary, "Alban Heruin 23:59 TT", true},
        {w.lblTessary, "Imbolic 12:00 TT", true},
        {w.lblTessary, "Lughnasadh 00:00 TT", false},
        {w.lblDirection, "南南東", true},
        {w.lblDirection, "西", true},
        {w.lblMoongate, "トゥガルドアイル", true},
        {w.lblMoongate, "ダンバートン", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        c.label.setCaption(QString::fromUtf8(c.text));
        const QSize needed = c.label.sizeHint();
        EXPECT_LE(needed.height(), c.label.height()) << "at " << dpi << " dpi";
        EXPECT_LE(needed.width(), c.label.width()) << "at " << dpi << " dpi";
        const Ink ink = inkOf(c.label);
        ASSERT_GE(ink.top, 0) << "no text drawn";
        // Inside the border with room on every side.
        EXPECT_GE(ink.top, 1);
        EXPECT_GE(ink.bottom, 1);
        EXPECT_GE(ink.left, 1);
        EXPECT_GE(ink.right, 1);
        // The ink's middle within a pixel of the label's.
        if (c.centred) {
            EXPECT_LE(std::abs(ink.top - ink.bottom), 2) << "at " << dpi << " dpi: " << ink.top << " rows above, "
                                                         << ink.bottom << " below, label " << c.label.height() << " px";
        }
        std::printf("%g dpi %-26s label %dx%d, text %dx%d, ink gaps top %d bottom %d left %d right %d\n", dpi, c.text,
                    c.label.width(), c.label.height(), needed.width(), needed.height(), ink.top, ink.bottom, ink.left,
                    ink.right);
    }
}

}  // namespace

namespace {

// WCAG's relative luminance and contrast ratio of two colours.
double luminance(QRgb colour) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) + 0.0722 * channel(qBlue(colour));
}

double contrast(QRgb a, QRgb b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(StripText, TheClockWarningGrowsWithTheResolutionAndStandsOutOnLightAndDark) {
    clock.setSyncState({true, false, 16000000});
    frmMain& w = start("");
    const qreal dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    platform::WarningMark& mark = w.picClockWarning;
    ASSERT_TRUE(mark.isVisible());
    // A square as high as the real date's field beside it, which grows with the resolution.
    EXPECT_EQ(mark.height(), w.lblReal.height());
    EXPECT_EQ(mark.width(), mark.height());
    EXPECT_GE(mark.height(), static_cast<int>(15 * dpi / 96)) << "at " << dpi << " dpi";

    struct Scheme {
        const char* what;
        QRgb window;
    };
    const Scheme schemes[] = {{"light", qRgb(0xEF, 0xEF, 0xEF)}, {"dark", qRgb(0x2D, 0x2D, 0x2D)}};
    for (const Scheme& scheme : schemes) {
        SCOPED_TRACE(scheme.what);
        QPalette palette = w.palette();
        palette.setColor(QPalette::Window, QColor::fromRgb(scheme.window));
        w.setPalette(palette);
        const QImage image = mark.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // A good part of the sign stands out from the window at 3:1 or more (outline, disc or mark, whichever
        // the scheme makes the strong one).
        int standing = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) standing += contrast(image.pixel(x, y), scheme.window) >= 3.0;
        }
        EXPECT_GE(standing, image.width() * image.height() / 5) << "at " << dpi << " dpi";
        // Down the middle: the disc, and the exclamation mark on it at 4.5:1 or more, twice (bar and dot).
        const int middle = image.width() / 2;
        const QRgb disc = image.pixel(image.width() / 4, image.height() / 2);
        EXPECT_GE(contrast(disc, scheme.window), 1.5);
        int strokes = 0;
        bool inStroke = false;
        for (int y = image.height() / 8; y < image.height() * 7 / 8; ++y) {
            const bool ink = contrast(image.pixel(middle, y), disc) >= 4.5;
            if (ink && !inStroke) ++strokes;
            inStroke = ink;
        }
        EXPECT_EQ(strokes, 2) << "at " << dpi << " dpi";
    }
}

// The timetable's mark of a watched destination, run at 96 and at 192 dpi (tests/ui/screens/dpi-*.json) in a light
// and a dark desktop scheme: whole inside its place, as big as the text beside it makes it, and as clear against
// its row as that text, highlighted or not.
using TimetableText = OnScreens;

TEST_F(TimetableText, TheAlertMarkFitsAndStandsOutInBothSchemes) {
    const qreal dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    struct Scheme {
        const char* what;
        QRgb base;
        QRgb text;
    };
    const Scheme schemes[] = {{"light", qRgb(0xFF, 0xFF, 0xFF), qRgb(0x00, 0x00, 0x00)},
                              {"dark", qRgb(0x1E, 0x1E, 0x1E), qRgb(0xE6, 0xE6, 0xE6)}};
    const QPalette desktop = QApplication::palette();
    for (const Scheme& scheme : schemes) {
        SCOPED_TRACE(scheme.what);
        QPalette palette = desktop;
        palette.setColor(QPalette::Base, QColor::fromRgb(scheme.base));
        palette.setColor(QPalette::Text, QColor::fromRgb(scheme.text));
        QApplication::setPalette(palette);
        frmMain& w = start("[MoonGate]\r\nGate1=ティルコネイル\r\nGate2=ダンバートン\r\n");
        w.mnuPopupMoongateList_Click();
        frmMoongateList& list = *w.windows().timetable();
        list.tmrOnceTimer_Timer();
        list.show();
        size_t row = 1;
        while (row < moongate::kTimetableRows && list.lblMoongate[row]->Caption().isEmpty()) ++row;
        ASSERT_FALSE(list.lblMoongate[row]->Caption().isEmpty());
        w.alerts().setWatched(list.lblMoongate[row]->Caption(), true);
        platform::Label& mark = *list.lblWatch[row];
        ASSERT_EQ(mark.Caption(), QStringLiteral("●"));
        EXPECT_LE(mark.sizeHint().width(), mark.width()) << "at " << dpi << " dpi";

        for (const bool highlighted : {false, true}) {
            SCOPED_TRACE(highlighted ? "highlighted" : "plain");
            if (highlighted) list.lblMoongate_Click(static_cast<int16_t>(row));
            const QRgb background = highlighted ? scheme.text : scheme.base;
            const QImage image = mark.grab().toImage().convertToFormat(QImage::Format_RGB32);
            // The disc: the box of what differs from the row's background.
            QRect disc;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (image.pixel(x, y) != background) disc |= QRect(x, y, 1, 1);
                }
            }
            ASSERT_FALSE(disc.isEmpty()) << "no mark drawn";
            EXPECT_TRUE(image.rect().adjusted(1, 0, -1, 0).contains(disc)) << "cut off at " << dpi << " dpi";
            EXPECT_GE(disc.height(), static_cast<int>(8 * dpi / 96)) << "at " << dpi << " dpi";
            EXPECT_GE(disc.width(), disc.height() - 2);
            EXPECT_LE(disc.width(), disc.height() + 2);
            // Its middle in the colour of the row's text.
            EXPECT_GE(contrast(image.pixel(disc.center()), background), 7.0) << "at " << dpi << " dpi";
            std::printf("%g dpi %s %s: mark %dx%d px at (%d, %d) in a label of %dx%d\n", dpi, scheme.what,
                        highlighted ? "highlighted" : "plain", disc.width(), disc.height(), disc.x(), disc.y(),
                        mark.width(), mark.height());
        }
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QApplication::setPalette(desktop);
}

}  // namespace
