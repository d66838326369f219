// The strip's moongate, its option and colour commands, snapping and the screen-query failure.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QEvent>
#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "strip/frmMain.h"
#include "common/modCommon.h"
#include "platform/system/AppInfo.h"
#include "support/FakeDesktop.h"
#include "support/FileBytes.h"
#include "support/PaintCounter.h"
#include "support/SettingsFolderTest.h"

namespace {

// Besides converting pixels to twips, it is the tolerance in the EXPECT_NEAR checks below, which
// allow a difference of one whole pixel where positions or widths are compared.
constexpr float kTwips = 15.0F;  // twips per pixel on the offscreen screen

// The MoonGate section with names P1..Pcount.
QByteArray moonGateSection(int count) {
    // Keys count up from 101 and lines end in CR LF: a count of 2 gives "[MoonGate]", "101=P1",
    // "102=P2". A count of 0 gives the header alone.
    QByteArray section = "[MoonGate]\r\n";
    for (int i = 1; i <= count; ++i) section += QByteArray::number(100 + i) + "=P" + QByteArray::number(i) + "\r\n";
    return section;
}

// Fixture that runs the real strip window against a fixed clock, a fake desktop and a settings
// file in a test folder. A test writes the file first, because Form_Load reads it, then starts the
// window and drives it by setting the clock and calling tmrTimer_Timer itself. Results are read
// from the labels, the menu ticks and the bytes of the file.
class Strip : public SettingsFolderTest {
  protected:
    // Reads the file anew at each call, so a check sees what the last command wrote, byte for
    // byte.
    QByteArray ini() const { return readFileBytes(iniPath()); }

    frmMain& start() {
        // The new window is constructed before the assignment destroys the previous one, and
        // Form_Load runs after that. A reference returned by an earlier start therefore dangles
        // once start is called again, so loops take a fresh one in each round.
        window = std::make_unique<frmMain>(
            clock, folder, [] { return false; }, desktop);
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and this
        // function must return a reference.
        EXPECT_TRUE(window->Form_Load());
        return *window;
    }

    // For tests that need a window on screen, such as those that count paints, open dialogs or
    // move the strip. Processing the events here lets the first show and paint finish before the
    // test measures anything.
    frmMain& startShown() {
        frmMain& w = start();
        w.show();
        QApplication::processEvents();
        return w;
    }

    // The game time t real seconds after local midnight of a date.
    void at(int32_t year, int16_t month, int16_t day, double seconds) { clock.set(year, month, day, seconds); }

    // The desktop and the clock are declared before the window, so they are destroyed after it.
    // The running window sees later changes to both, which is how tests move time or swap screens
    // without a restart.
    FakeDesktop desktop;
    // 1080 s is game noon of game day 1, since a game day lasts 2160 s. Tests that never call at()
    // rely on this.
    platform::FixedClock clock{2005, 7, 21, 1080.0};
    std::unique_ptr<frmMain> window;
};

// Real seconds after midnight at which a game day and hour begin (one game hour is 90 real seconds).
double gameTime(int day, int hour) { return (day - 1) * 2160.0 + hour * 90.0 + 1.0; }

// One window goes through all the cases, so the date moves forward over midnight and then back
// before the reference day without a reload. The gate must follow from the clock alone, not from
// the gate shown before.
TEST_F(Strip, MoongateFollowsTheRotationOfTwentyOneNames) {
    struct Case {
        const char* what;
        int16_t month;
        int16_t day;
        int gameDay;
        int gameHour;
        const char* name;
        const char* state;
        const char* tip;
    };
    // The destination moves on once per game day, and a real day has 86400 / 2160 = 40 of them.
    // Noon of day 1 is P16, so day 40 is 39 steps on: 16 + 39 = 55, less 2 x 21 = P13. Before the
    // morning the gate of the previous game day still shows, so 03:00 of day 1 gives P15, and
    // 03:00 of the next real day still gives P13.
    const Case cases[] = {
        {"reference day, game noon", 7, 21, 1, 12, "P16", "次は...", "[P16] - P17 - P18"},
        {"reference day, game 03:00", 7, 21, 1, 3, "P15", "開門中", "[P15] - P16 - P17"},
        {"reference day, game 18:00", 7, 21, 1, 18, "P16", "開門中", "[P16] - P17 - P18"},
        {"the last destination", 7, 21, 6, 12, "P21", "次は...", "[P21] - P1 - P2"},
        {"the previous of the first wraps", 7, 21, 7, 2, "P21", "開門中", "[P21] - P1 - P2"},
        {"last game day before real midnight", 7, 21, 40, 20, "P13", "開門中", "[P13] - P14 - P15"},
        {"after real midnight, the same gate", 7, 22, 1, 3, "P13", "開門中", "[P13] - P14 - P15"},
        {"after real midnight, game noon", 7, 22, 1, 12, "P14", "次は...", "[P14] - P15 - P16"},
        {"the day before the reference date", 7, 20, 40, 20, "P15", "開門中", "[P15] - P16 - P17"},
    };
    writeFileBytes(iniPath(), moonGateSection(21));
    frmMain& w = start();
    EXPECT_EQ(w.cboMoonGate.ListCount(), 21);
    EXPECT_EQ(w.cboMoonGate.ListIndex(), -1);
    EXPECT_TRUE(w.cboMoonGate.isEnabled());
    EXPECT_EQ(w.lblMoonGateLabel.Caption(), QStringLiteral("ムーンゲート"));
    EXPECT_EQ(w.lblMoongate.Caption(), QStringLiteral("ティルコネイル"));
    EXPECT_EQ(w.lblMoonGateLabel.ToolTipText(), QString());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // gameTime adds one second, so each case lies just inside its hour and not on the
        // boundary. Day 6 at 12:00 is 5 x 2160 + 12 x 90 + 1 = 11881 s.
        at(2005, c.month, c.day, gameTime(c.gameDay, c.gameHour));
        w.tmrTimer_Timer();
        EXPECT_EQ(w.ClockView().TessaryDay(), c.gameDay);
        EXPECT_EQ(w.lblMoongate.Caption(), QString::fromUtf8(c.name));
        EXPECT_EQ(w.cboMoonGate.Text(), QString::fromUtf8(c.name));
        EXPECT_EQ(w.lblMoonGateLabel.Caption(), QString::fromUtf8(c.state));
        EXPECT_EQ(w.lblMoonGateLabel.ToolTipText(), QString::fromUtf8(c.tip));
        EXPECT_EQ(w.lblMoongate.ToolTipText(), QString::fromUtf8(c.tip));
    }
    // The list disables itself at its first change of selection.
    EXPECT_FALSE(w.cboMoonGate.isEnabled());
}

TEST_F(Strip, MoongateKeepsTheEndingDaysGateWhileTheDayNumberRunsAhead) {
    // The title's day number moves on at 2159.5 s, half a second before game midnight; the gate of day 1 stays.
    struct Case {
        double seconds;
        const char* title;
    };
    // Between 2159.5 and 2160 s the title already says day 2 while the game evening of day 1 still
    // runs. Joining the new day number to the evening hour would give P17. From 2160 s on it is
    // the night of day 2, which shows the previous day's gate, so P16 is right on both sides of
    // midnight.
    const Case cases[] = {
        {2159.4, "Horaweld(1/40)"},  {2159.5, "Horaweld(2/40)"}, {2159.8, "Horaweld(2/40)"},
        {2159.99, "Horaweld(2/40)"}, {2160.0, "Horaweld(2/40)"}, {2160.5, "Horaweld(2/40)"},
    };
    writeFileBytes(iniPath(), moonGateSection(21));
    frmMain& w = start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        at(2005, 7, 21, c.seconds);
        w.tmrTimer_Timer();
        EXPECT_EQ(w.Caption(), QString::fromUtf8(c.title));
        EXPECT_EQ(w.lblMoongate.Caption(), QStringLiteral("P16"));
        EXPECT_EQ(w.lblMoonGateLabel.Caption(), QStringLiteral("開門中"));
        EXPECT_EQ(w.lblMoonGateLabel.ToolTipText(), QStringLiteral("[P16] - P17 - P18"));
    }
}

// The timer ticks far more often than the gate changes, so a tick must set only what differs. The
// window has to be shown, as a hidden label receives no paint events and the count would be 0
// whatever the code did.
TEST_F(Strip, MoongateTicksThatChangeNothingRepaintNothing) {
    writeFileBytes(iniPath(), moonGateSection(21));
    frmMain& w = startShown();
    // The first tick fills in the gate, and its paints are worked off before the counters exist,
    // so they are not counted.
    w.tmrTimer_Timer();
    QApplication::processEvents();
    PaintCounter name(w.lblMoongate), state(w.lblMoonGateLabel);
    for (int i = 0; i < 5; ++i) {
        at(2005, 7, 21, 1080.0 + 0.1 * i);  // the same game hour
        w.tmrTimer_Timer();
    }
    // Qt delivers updates through the event loop, so without this call the count would be read
    // before any repaint could happen.
    QApplication::processEvents();
    EXPECT_EQ(name.paints + state.paints, 0);
    // Game 18:00 changes the state only.
    at(2005, 7, 21, gameTime(1, 18));
    // At 18:00 the gate of P16 opens: the state goes from "次は..." to "開門中" while the name stays,
    // so only one of the two labels may repaint.
    w.tmrTimer_Timer();
    QApplication::processEvents();
    EXPECT_EQ(name.paints, 0);
    EXPECT_GT(state.paints, 0);
    EXPECT_EQ(w.lblMoongate.ToolTipText(), QStringLiteral("[P16] - P17 - P18"));
}

TEST_F(Strip, MoongateCountsRealDaysWithoutTheOffset) {
    // Adjust moves the game clock past real midnight; the real-day count stays that of the computer's date.
    writeFileBytes(iniPath(), "[Setting]\r\nAdjust=2160\r\n" + moonGateSection(21));
    // The real time is 85321 - 2160 = 83161 s, noon of game day 39. Adding the 2160 s of Adjust
    // makes it noon of day 40, which gives P13 as in the rotation test. Without the adjustment it
    // would be P12.
    at(2005, 7, 21, gameTime(40, 12) - 2160.0);
    frmMain& w = start();
    w.tmrTimer_Timer();
    EXPECT_EQ(w.ClockView().TessaryDay(), 40);
    EXPECT_EQ(w.lblMoongate.Caption(), QStringLiteral("P13"));
}

TEST_F(Strip, MoongateListsOfOtherLengthsAndShapes) {
    struct Case {
        const char* what;
        QByteArray file;
        int16_t day;  // of July 2005
        int gameDay;
        int gameHour;
        int count;
        const char* name;
        const char* state;
        const char* tip;
    };
    // The tooltip wraps within the list's own length: after P5 of five comes P1, and a single name
    // follows itself. From a line with two equals signs the name is the text between them, and a
    // line with none is a name as a whole. With no names the caption keeps "ムーンゲート" and the
    // destination becomes empty.
    const Case cases[] = {
        {"five names", moonGateSection(5), 28, 3, 12, 5, "P4", "次は...", "[P4] - P5 - P1"},
        {"one name by day", moonGateSection(1), 21, 9, 12, 1, "P1", "次は...", "[P1] - P1 - P1"},
        {"one name at night", moonGateSection(1), 21, 9, 2, 1, "P1", "開門中", "[P1] - P1 - P1"},
        {"more than 21 names: the first 21 rotate", moonGateSection(30), 21, 6, 12, 21, "P21", "次は...",
         "[P21] - P1 - P2"},
        {"an entry with two equals signs, one without", "[MoonGate]\r\ng=Alpha=Beta\r\nJust a name\r\n", 21, 1, 12, 2,
         "Just a name", "次は...", "[Just a name] - Alpha - Just a name"},
        {"an empty section: no destination, no tooltip", "[MoonGate]\r\n[Setting]\r\n", 21, 1, 12, 0, "",
         "ムーンゲート", ""},
        {"no settings file", "", 21, 1, 12, 0, "", "ムーンゲート", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty file field stands for no file at all, so the one left by the previous case has
        // to be removed.
        if (c.file.isEmpty()) {
            QFile::remove(iniPath());
        } else {
            writeFileBytes(iniPath(), c.file);
        }
        at(2005, 7, c.day, gameTime(c.gameDay, c.gameHour));
        frmMain& w = start();
        EXPECT_EQ(w.cboMoonGate.ListCount(), c.count);
        // Two ticks, so the result must hold after the first one has selected an entry and the
        // list has disabled itself.
        w.tmrTimer_Timer();
        w.tmrTimer_Timer();
        EXPECT_EQ(w.lblMoongate.Caption(), QString::fromUtf8(c.name));
        EXPECT_EQ(w.lblMoonGateLabel.Caption(), QString::fromUtf8(c.state));
        EXPECT_EQ(w.lblMoonGateLabel.ToolTipText(), QString::fromUtf8(c.tip));
        EXPECT_EQ(w.lblMoongate.ToolTipText(), QString::fromUtf8(c.tip));
    }
}

// The stored Top entry shows that the command leaves other settings alone: the option is added
// after it, and the second click replaces the value in place.
TEST_F(Strip, HideRealDateShiftsTheRowAndBack) {
    writeFileBytes(iniPath(), "[Setting]\r\nTop=3000\r\n");
    frmMain& w = startShown();
    QList<platform::Label*> later{&w.lblTessaryTime, &w.lblTessary,       &w.lblDirectionLabel,
                                  &w.lblDirection,   &w.lblMoonGateLabel, &w.lblMoongate};
    QList<float> lefts;
    // All positions are taken before the first click. They give the expected shift now and the
    // exact places to return to later.
    for (const platform::Label* label : later) lefts << label->Left();
    const float arrows = w.updAdjust.Left();
    // What the row gains is the width of the two hidden labels plus 240 twips of spacing, 16
    // pixels. It is worked out while both are still showing.
    const float shift = w.lblRealTime.Width() + w.lblReal.Width() + 240;

    w.mnuPopupHideRealDatetime.action()->trigger();
    EXPECT_TRUE(w.mnuPopupHideRealDatetime.Checked());
    EXPECT_EQ(ini(), QByteArray("[Setting]\r\nTop=3000\r\nHideRealDatetime=1\r\n"));
    EXPECT_TRUE(w.lblReal.isHidden());
    EXPECT_TRUE(w.lblRealTime.isHidden());
    EXPECT_FLOAT_EQ(w.lblTessaryTime.Left(), 60.0F);
    // Hiding may round by a pixel, but showing again must restore every position exactly.
    // Otherwise repeated clicks would make the row creep.
    for (int i = 0; i < later.size(); ++i) EXPECT_NEAR(later[i]->Left(), lefts[i] - shift, kTwips) << i;
    EXPECT_NEAR(w.updAdjust.Left(), arrows - shift, kTwips);
    const float narrow = w.Width();

    w.mnuPopupHideRealDatetime.action()->trigger();
    EXPECT_FALSE(w.mnuPopupHideRealDatetime.Checked());
    EXPECT_EQ(ini(), QByteArray("[Setting]\r\nTop=3000\r\nHideRealDatetime=0\r\n"));
    EXPECT_FALSE(w.lblReal.isHidden());
    for (int i = 0; i < later.size(); ++i) EXPECT_FLOAT_EQ(later[i]->Left(), lefts[i]) << i;
    EXPECT_FLOAT_EQ(w.updAdjust.Left(), arrows);
    // The window's right edge moves with the row.
    EXPECT_NEAR(w.Width(), narrow + shift, kTwips);
}

TEST_F(Strip, TheRowKeepsItsWidthWhateverTheGateShowsAndFromOneStartToTheNext) {
    struct Case {
        const char* what;
        QByteArray names;
    };
    const Case cases[] = {
        {"with destinations", moonGateSection(21)},
        {"without destinations: the caption keeps its name", QByteArray()},
    };
    // Empty in the first round, so only the second case is compared, against the width of the
    // first.
    std::optional<float> widthOfAll;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFileBytes(iniPath(), "[Setting]\r\nHideRealDatetime=1\r\n" + c.names);
        frmMain& w = startShown();
        const float width = w.Width();
        // With destinations or without, the strip is as wide.
        if (widthOfAll) {
            EXPECT_FLOAT_EQ(width, *widthOfAll);
        }
        widthOfAll = width;
        const float destination = w.lblMoongate.Left();
        // The caption stands in the middle of the room before the destination, whatever it shows.
        for (const double seconds : {gameTime(1, 12), gameTime(1, 18), gameTime(2, 12)}) {
            at(2005, 7, 21, seconds);
            w.tmrTimer_Timer();
            // The gaps on both sides of the caption, in twips. They may differ by a pixel when the
            // free room is odd, but neither may fall below 120 twips, 8 pixels.
            const float before = w.lblMoonGateLabel.Left() - (w.lblDirection.Left() + w.lblDirection.Width());
            const float after = destination - (w.lblMoonGateLabel.Left() + w.lblMoonGateLabel.Width());
            EXPECT_FLOAT_EQ(w.Width(), width);
            EXPECT_FLOAT_EQ(w.lblMoongate.Left(), destination);
            EXPECT_NEAR(before, after, kTwips) << w.lblMoonGateLabel.Caption().toStdString();
            EXPECT_GE(std::min(before, after), 120.0F);
        }
        // Closing stores the width, in whole twips, which the restart below reads back.
        w.close();
        const QByteArray stored = ini();
        EXPECT_TRUE(stored.contains("Width=" + QByteArray::number(static_cast<int>(width))));
        // Restarted in another state of the gate, it opens as wide as it was.
        at(2005, 7, 21, gameTime(1, 18));
        frmMain& again = startShown();
        EXPECT_FLOAT_EQ(again.Width(), width);
        EXPECT_FLOAT_EQ(again.lblMoongate.Left(), destination);
        writeFileBytes(iniPath(), QByteArray());
        // Back to game noon, so that the next case is first measured in the same state as this
        // one.
        at(2005, 7, 21, 1080.0);
    }
}

TEST_F(Strip, StayOnTopFromAStoredTwo) {
    // Only a stored 1 counts as on. The 2 reads as off, so the first click must write 1 and not 0.
    writeFileBytes(iniPath(), "[Setting]\r\nAlwaysOnTop=2\r\n");
    frmMain& w = startShown();
    EXPECT_FALSE(w.mnuPopupAlwaysontop.Checked());
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Qt hides a visible window when its flags change, so the command has to show it again. The
    // checks after the click make sure it is visible and has not jumped to another place.
    const QPoint place = w.pos();

    w.mnuPopupAlwaysontop.action()->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(w.mnuPopupAlwaysontop.Checked());
    EXPECT_EQ(ini(), QByteArray("[Setting]\r\nAlwaysOnTop=1\r\n"));
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.pos(), place);

    w.mnuPopupAlwaysontop.action()->trigger();
    EXPECT_FALSE(w.mnuPopupAlwaysontop.Checked());
    EXPECT_EQ(ini(), QByteArray("[Setting]\r\nAlwaysOnTop=0\r\n"));
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // The command decides from the file, not from the tick: a 1 written by hand turns the option off.
    writeFileBytes(iniPath(), "[Setting]\r\nAlwaysOnTop=1\r\n");
    w.mnuPopupAlwaysontop.action()->trigger();
    EXPECT_FALSE(w.mnuPopupAlwaysontop.Checked());
    EXPECT_EQ(ini(), QByteArray("[Setting]\r\nAlwaysOnTop=0\r\n"));
}

TEST_F(Strip, OptionsWithAnUnwritableFileSwitchOnEachTime) {
    writeFileBytes(folder + QStringLiteral("plain"), "not a folder");
    // The path now leads through a plain file, so no settings file can be created under it. It has
    // to change before start, which passes the folder to the window.
    folder += QStringLiteral("plain/");
    frmMain& w = start();
    // Each click decides from the file, and there is none, so it never finds the option on. The
    // second click therefore switches it on again instead of off.
    for (int i = 0; i < 2; ++i) {
        w.mnuPopupAlwaysontop.action()->trigger();
        w.mnuPopupHideRealDatetime.action()->trigger();
        EXPECT_TRUE(w.mnuPopupAlwaysontop.Checked());
        EXPECT_TRUE(w.mnuPopupHideRealDatetime.Checked());
    }
    EXPECT_FALSE(QFile::exists(iniPath()));
}

// Answers the colour dialog when it shows: picks colour, or cancels when there is none. Records whether the
// dialog was our own, with its custom colours, and modal, its title and the colour it started from.
struct ColourAnswer {
    // Stays false when no colour dialog appears in time, so tests check it before they trust the
    // other fields.
    bool seen = false;
    bool ownDialog = false;
    bool modal = false;
    QString title;
    QColor initial;
};

// Must be called before the command is triggered: the dialog blocks in its own event loop, and
// only a timer already running can answer it from there. The answer is held by reference and has
// to outlive the dialog.
void answerColourDialog(std::optional<QColor> colour, ColourAnswer& answer) {
    // It has no parent and deletes itself, either after answering or when it gives up.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, colour, &answer, polls = 0]() mutable {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            // No dialog within 5 s: give up, so no later test gets this answer.
            if (++polls == 500) poll->deleteLater();
            return;
        }
        answer.seen = true;
        answer.ownDialog = dialog->testOption(QColorDialog::DontUseNativeDialog);
        answer.modal = dialog->isModal();
        answer.title = dialog->windowTitle();
        // Read before setCurrentColor, which would overwrite the colour the dialog started from.
        answer.initial = dialog->currentColor();
        if (colour) {
            dialog->setCurrentColor(*colour);
            dialog->accept();
        } else {
            dialog->reject();
        }
        poll->deleteLater();
    });
    poll->start();
}

TEST_F(Strip, CancelledColourDialogChangesNothing) {
    // Pure green has the same digits in the file's order and in the label's reversed order, so
    // this test does not depend on the conversion between them.
    const QByteArray file = "[Setting]\r\nBackColor=00FF00\r\n";
    writeFileBytes(iniPath(), file);
    frmMain& w = startShown();
    for (platform::MenuItem* item : {&w.mnuPopupForeColor, &w.mnuPopupBackColor}) {
        ColourAnswer answer;
        answerColourDialog(std::nullopt, answer);
        item->action()->trigger();
        EXPECT_TRUE(answer.seen);
        EXPECT_EQ(w.lblReal.BackColor(), 0x00FF00);
        EXPECT_EQ(w.lblMoongate.ForeColor(), COLOR_WINDOWTEXT);
        EXPECT_EQ(ini(), file);
    }
}

// Each dialog is titled by its command and starts from the colour the value fields show: the stored one, the
// system's where none is stored, and one chosen in this run that the file could not take.
TEST_F(Strip, ColourDialogsAreTitledByTheirCommandAndStartFromTheColourInUse) {
    const QPalette palette = QApplication::palette();
    struct Case {
        const char* what;
        QByteArray file;
        bool foreground;
        QColor initial;
    };
    // Each case cancels, so the file stays as written, and the two with an empty file must fall
    // back to the application palette.
    const Case cases[] = {
        {"stored text colour", "[Setting]\r\nForeColor=123456\r\nBackColor=00FF00\r\n", true, QColor(0x12, 0x34, 0x56)},
        {"stored background", "[Setting]\r\nForeColor=123456\r\nBackColor=00FF00\r\n", false, QColor(0, 0xFF, 0)},
        {"the system's text colour", "", true, palette.color(QPalette::Text)},
        {"the system's background", "", false, palette.color(QPalette::Base)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFileBytes(iniPath(), c.file);
        frmMain& w = startShown();
        ColourAnswer answer;
        answerColourDialog(std::nullopt, answer);
        (c.foreground ? w.mnuPopupForeColor : w.mnuPopupBackColor).action()->trigger();
        // Without a dialog the title and colour would still be their defaults, and the checks
        // after it would mean nothing.
        ASSERT_TRUE(answer.seen);
        EXPECT_EQ(answer.title, c.foreground ? QStringLiteral("前景色の設定") : QStringLiteral("背景色の設定"));
        EXPECT_EQ(answer.initial, c.initial);
        EXPECT_EQ(ini(), c.file) << "cancelled: nothing stored";
    }

    // A colour the file could not store is still the one in use.
    writeFileBytes(folder + QStringLiteral("plain"), "not a folder");
    // The folder changes before the last start, so the window loads no colours and cannot store
    // the chosen one. The second dialog can only get that colour from the running window.
    folder += QStringLiteral("plain/");
    frmMain& w = startShown();
    ColourAnswer chosen;
    answerColourDialog(QColor(0x80, 0x40, 0x20), chosen);
    w.mnuPopupBackColor.action()->trigger();
    ASSERT_TRUE(chosen.seen);
    ColourAnswer again;
    answerColourDialog(std::nullopt, again);
    w.mnuPopupBackColor.action()->trigger();
    EXPECT_EQ(again.initial, QColor(0x80, 0x40, 0x20));
    // The label's number has red in the low byte and blue in the high one, so 80 40 20 becomes
    // 0x204080.
    EXPECT_EQ(w.lblReal.BackColor(), 0x204080);
}

// The same colour takes two forms: the file holds red, green, blue as hex digits, while the
// labels' numbers run the other way. Blue is 0000FF in the file and 0xFF0000 on the label, and
// 123456 becomes 0x563412.
TEST_F(Strip, ChosenColoursRecolourTheValueLabelsAndAreStored) {
    frmMain& w = startShown();
    ColourAnswer answer;
    answerColourDialog(QColor(0, 0, 255), answer);
    w.mnuPopupBackColor.action()->trigger();
    EXPECT_TRUE(answer.ownDialog);
    EXPECT_TRUE(answer.modal);
    // Both the stored number and the Qt palette are checked, since only the palette decides what
    // is painted.
    for (const platform::Label* label : {&w.lblReal, &w.lblTessary, &w.lblDirection, &w.lblMoongate}) {
        EXPECT_EQ(label->BackColor(), 0xFF0000);  // blue 255, in the high byte
        EXPECT_EQ(label->palette().color(QPalette::Window), QColor(0, 0, 255));
    }
    // The captions keep the window's own background.
    EXPECT_FALSE(w.lblRealTime.autoFillBackground());
    EXPECT_EQ(ini(), QByteArray("[Setting]\r\nBackColor=0000FF\r\n"));

    answerColourDialog(QColor(0x12, 0x34, 0x56), answer);
    w.mnuPopupForeColor.action()->trigger();
    for (const platform::Label* label : {&w.lblReal, &w.lblTessary, &w.lblDirection, &w.lblMoongate}) {
        EXPECT_EQ(label->ForeColor(), 0x563412);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0x12, 0x34, 0x56));
    }
    // The second command adds its entry after the first and leaves the background colour as it
    // was.
    EXPECT_EQ(ini(), QByteArray("[Setting]\r\nBackColor=0000FF\r\nForeColor=123456\r\n"));

    // The next start reads them back.
    frmMain& again = start();
    EXPECT_EQ(again.lblTessary.BackColor(), 0xFF0000);
    EXPECT_EQ(again.lblTessary.ForeColor(), 0x563412);
}

// Screens of the fake desktop in pixels: the primary 1280 x 1024 with a 30-pixel panel at the bottom, and a
// second one of 1920 x 1080 to its right, 150 pixels lower.
const platform::ScreenArea kPrimary{{0, 0, 1280, 1024}, {0, 0, 1280, 994}, true};
// In twips its left edge is 1280 x 15 = 19200, its top 150 x 15 = 2250 and its right edge 3200 x
// 15 = 48000, the numbers the cases below use.
const platform::ScreenArea kSecond{{1280, 150, 3200, 1230}, {1280, 150, 3200, 1230}, false};

TEST_F(Strip, MovedWindowSnapsToTheEdgesOfItsScreen) {
    struct Case {
        const char* what;
        bool twoScreens;
        // Where the window is moved, in twips; a negative value counts from the right or bottom edge (of the
        // screen's width or its work area) back to the window's far side.
        float left;
        float top;
        float wantLeft;
        float wantTop;
    };
    constexpr float W = 19200;   // primary width in twips
    constexpr float B = 14910;   // primary work-area bottom
    constexpr float W2 = 48000;  // right edge of the second
    // The zone is 1500 twips wide, 100 pixels, and its end is outside: at 1485 the window snaps,
    // at 1500 it stays. The value -(W - 1485) puts the right edge 1485 twips short of the
    // screen's, and -W puts it right on the edge. A window beyond every screen is brought back
    // however far away it is.
    const Case cases[] = {
        {"left just inside the zone", false, 1485, 6000, 0, 6000},
        {"left at the zone's end", false, 1500, 6000, 1500, 6000},
        {"top just inside the zone", false, 3000, 1485, 3000, 0},
        {"top at the zone's end", false, 3000, 1500, 3000, 1500},
        {"right just inside the zone", false, -(W - 1485), 6000, -W, 6000},
        {"right at the zone's end", false, -(W - 1500), 6000, -(W - 1500), 6000},
        {"bottom just inside the zone", false, 3000, -(B - 1485), 3000, -B},
        {"bottom at the zone's end", false, 3000, -(B - 1500), 3000, -(B - 1500)},
        {"second screen, near its left edge", true, 19200 + 600, 6000, 19200, 6000},
        {"second screen, near its top", true, 24000, 2250 + 600, 24000, 2250},
        {"second screen, near its right edge", true, -(W2 - 600), 6000, -W2, 6000},
        {"second screen, in its middle", true, 24000, 9000, 24000, 9000},
        {"no screen, beyond the second: back onto it", true, 60000, 9000, -W2, 9000},
        {"no screen, beyond the only one: back onto it", false, 60000, 90000, -W, -B},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desktop.screens = {kPrimary};
        if (c.twoScreens) desktop.screens.push_back(kSecond);
        // A starting place outside every edge zone, so the first tick has nothing to snap.
        writeFileBytes(iniPath(), "[Setting]\r\nTop=6000\r\nLeft=3000\r\n");
        frmMain& w = startShown();
        // This tick passes before the move, because the strip snaps only when its place has
        // changed.
        w.tmrTimer_Timer();
        ASSERT_FLOAT_EQ(w.Left(), 3000);
        // Far-side values need the window's real size, which is known only once it has loaded, so
        // they are turned into positions here and not in the table.
        const auto resolve = [&w](float value, bool horizontal) {
            if (value >= 0) return value;
            return -value - (horizontal ? w.Width() : w.Height());
        };
        w.setLeft(resolve(c.left, true));
        w.setTop(resolve(c.top, false));
        // Both coordinates are set before this single tick, so one tick has to handle both
        // directions.
        w.tmrTimer_Timer();
        EXPECT_FLOAT_EQ(w.Left(), resolve(c.wantLeft, true));
        EXPECT_FLOAT_EQ(w.Top(), resolve(c.wantTop, false));
        // Snapped once; the next tick leaves it.
        w.tmrTimer_Timer();
        EXPECT_FLOAT_EQ(w.Left(), resolve(c.wantLeft, true));
    }
}

TEST_F(Strip, UnderAPanelAtTheTopTheEdgesAreTheWorkAreas) {
    // The primary with a 27-pixel panel at the top; the second with a 32-pixel one at its top and a 48-pixel one at
    // its left.
    desktop.screens = {{{0, 0, 1280, 1024}, {0, 27, 1280, 1024}, true},
                       {{1280, 150, 3200, 1230}, {1328, 182, 3200, 1230}, false}};
    struct Case {
        const char* what;
        float left, top;         // negative: from the bottom edge of the screen, as in the snapping test above
        float wantLeft, wantTop;
    };
    // The panel edges in twips are 27 x 15 = 405 on the first screen, and 1328 x 15 = 19920 and
    // 182 x 15 = 2730 on the second. The bottom edges are 1024 x 15 = 15360 and 1230 x 15 = 18450.
    // A top of 150 lies under the panel and is moved down to 405, not up to the screen's edge at
    // 0.
    const Case cases[] = {
        {"43 px above the bottom: onto the screen's bottom", 3000, -(15360 - 645), 3000, -15360},
        {"40 px below the panel: onto the panel's edge", 3000, 405 + 600, 3000, 405},
        {"under the panel: below it", 3000, 150, 3000, 405},
        {"second screen, near its top-left corner", 19920 + 300, 2730 + 300, 19920, 2730},
        {"second screen, near its bottom", 24000, -(18450 - 600), 24000, -18450},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFileBytes(iniPath(), "[Setting]\r\nTop=6000\r\nLeft=3000\r\n");
        frmMain& w = startShown();
        w.tmrTimer_Timer();
        // Only the top can be negative in these cases, so only the height is needed.
        const auto resolve = [&w](float value) { return value >= 0 ? value : -value - w.Height(); };
        w.setLeft(c.left);
        w.setTop(resolve(c.top));
        w.tmrTimer_Timer();
        EXPECT_FLOAT_EQ(w.Left(), c.wantLeft);
        EXPECT_FLOAT_EQ(w.Top(), resolve(c.wantTop));
    }
}

TEST_F(Strip, HidingTheRealDateKeepsAStripOnTheRightOrBottomEdgeThere) {
    struct Case {
        const char* what;
        float left, top;  // negative: from the right or bottom edge of the work area
        bool keepsRight, keepsBottom;
    };
    constexpr float W = 19200;
    constexpr float B = 14910;
    // Hiding the date narrows the strip. On the right edge it must move right by the width it
    // lost, and back when the date returns. Elsewhere its left side stays put, and its top stays
    // in every case.
    const Case cases[] = {
        {"on the right edge", -W, 6000, true, false},
        {"in the bottom-right corner", -W, -B, true, true},
        {"on the left edge", 0, 6000, false, false},
        {"in the middle", 3000, 6000, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFileBytes(iniPath(), "[Setting]\r\nTop=6000\r\nLeft=3000\r\n");
        frmMain& w = startShown();
        w.tmrTimer_Timer();
        w.setLeft(c.left >= 0 ? c.left : -c.left - w.Width());
        w.setTop(c.top >= 0 ? c.top : -c.top - w.Height());
        w.tmrTimer_Timer();
        const float left = w.Left();
        const float top = w.Top();
        const float wide = w.Width();
        // The first round hides the date, the second shows it again. The tick after each click
        // makes sure that snapping does not undo the placement.
        for (int i = 0; i < 2; ++i) {
            w.mnuPopupHideRealDatetime.action()->trigger();
            w.tmrTimer_Timer();
            if (c.keepsRight) {
                EXPECT_FLOAT_EQ(w.Left() + w.Width(), W) << (i == 0 ? "hidden" : "shown again");
            } else {
                EXPECT_FLOAT_EQ(w.Left(), left);
            }
            EXPECT_FLOAT_EQ(w.Top(), top);
            if (c.keepsBottom) {
                EXPECT_FLOAT_EQ(w.Top() + w.Height(), B);
            }
        }
        // After both clicks the strip has its full width again, so nothing is lost on the way.
        EXPECT_FLOAT_EQ(w.Width(), wide);
    }
}

TEST_F(Strip, UnmovedWindowIsNeverSnapped) {
    writeFileBytes(iniPath(), "[Setting]\r\nTop=6000\r\nLeft=3000\r\n");
    frmMain& w = startShown();
    w.tmrTimer_Timer();
    EXPECT_FLOAT_EQ(w.Left(), 3000);
    // The screen shrinks under the window: its right part now lies in the edge zone, but it has not moved.
    desktop.screens = {{{0, 0, 1000, 600}, {0, 0, 1000, 600}, true}};
    // The new screen is 1000 x 15 = 15000 twips wide. Several ticks pass, since a change of the
    // screen alone must not count as a move, now or later.
    for (int i = 0; i < 3; ++i) w.tmrTimer_Timer();
    EXPECT_FLOAT_EQ(w.Left(), 3000);
    EXPECT_FLOAT_EQ(w.Top(), 6000);
    // One pixel of movement and it snaps.
    w.setLeft(3015);
    w.tmrTimer_Timer();
    EXPECT_FLOAT_EQ(w.Left(), 15000 - w.Width());
}

TEST_F(Strip, StoredPlaceOffEveryScreenComesBackBeforeTheWindowShows) {
    writeFileBytes(iniPath(), "[Setting]\r\nTop=90000\r\nLeft=-30000\r\n");
    // Not shown on purpose: the correction has to happen during Form_Load, so the strip never
    // appears in the wrong place first.
    frmMain& w = start();
    EXPECT_FLOAT_EQ(w.Left(), 0);
    // 14910 is the bottom of the work area, 994 x 15, so a Top that is far too large puts the
    // strip on the panel's upper edge.
    EXPECT_FLOAT_EQ(w.Top(), 14910 - w.Height());
    // The first tick finds it where it belongs.
    w.tmrTimer_Timer();
    EXPECT_FLOAT_EQ(w.Left(), 0);
    EXPECT_FLOAT_EQ(w.Top(), 14910 - w.Height());
}

TEST_F(Strip, FailedScreenQueriesShowTheMessageAndKeepTheWindowReachable) {
    // The height is copied as a number because this window is destroyed by the next start.
    const float measured = startShown().Height();
    EXPECT_TRUE(desktop.messages.isEmpty());
    // Set before the second start, so the queries made while loading already fail. One start shows
    // the message twice, and loading still succeeds.
    desktop.queriesFail = true;
    frmMain& w = startShown();
    const QString message = QStringLiteral("SystemParametersInfo関数取得に失敗しました。");
    EXPECT_EQ(desktop.messages, (QStringList{message, message}));
    // Without a caption height (20 pixels on this desktop) the window is that much lower.
    EXPECT_NEAR(measured - w.Height(), 20 * kTwips, kTwips);
    w.tmrTimer_Timer();
    // With a work-area height of 0 the bottom edge is the screen's.
    w.setTop(15360 - w.Height() - 600);
    w.setLeft(3000);
    w.tmrTimer_Timer();
    EXPECT_FLOAT_EQ(w.Top(), 15360 - w.Height());
    EXPECT_FLOAT_EQ(w.Left(), 3000);
}

// Uses the real desktop class instead of the fake one, so a true message box opens and has to be
// closed from a timer.
TEST(CriticalMessage, ShowsTheTextWithTheCriticalIconAndTheTitle) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    auto* poll = new QTimer;
    poll->setInterval(10);
    // The locals can be captured by reference because the call below does not return until the box
    // is closed. The counter is kept in the lambda itself, and 500 polls of 10 ms give up after 5
    // s.
    QObject::connect(poll, &QTimer::timeout, poll, [&, poll, polls = 0]() mutable {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (++polls == 500) poll->deleteLater();
            return;
        }
        // The values are copied out before accept closes the box, so the checks can run after it
        // is gone.
        icon = box->icon();
        title = box->windowTitle();
        text = box->text();
        box->accept();
        poll->deleteLater();
    });
    poll->start();
    // Blocks in the box's own event loop, which is where the timer started above fires.
    platform::SystemDesktop().ShowCriticalMessage(QStringLiteral("SystemParametersInfo関数取得に失敗しました。"));
    EXPECT_EQ(icon, QMessageBox::Critical);
    // Compared both with AppTitle and with the literal, so a change in either the box or the title
    // itself is noticed.
    EXPECT_EQ(title, platform::AppTitle());
    EXPECT_EQ(title, QStringLiteral("Horaweld"));
    EXPECT_EQ(text, QStringLiteral("SystemParametersInfo関数取得に失敗しました。"));
}

}  // namespace
