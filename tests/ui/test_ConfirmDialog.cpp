// The confirmation dialog on the offscreen platform: button sets and keys, title, stored place, owner, pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "arbeit/clsConfirmDialog.h"
#include "common/Numeric.h"
#include "common/modCommon.h"
#include "platform/system/AppInfo.h"
#include "platform/windowing/Geometry.h"
#include "support/FileBytes.h"

// GoogleTest finds this overload through QString's own namespace, the global one, and prints a
// readable string when a comparison fails. It therefore has to stay outside the unnamed namespace
// below.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// GoogleTest builds a new fixture for each test, so each one starts with an empty settings folder
// and an enabled owner. The dialog objects are locals of the test bodies and end before the owner
// and the folder do.
class ConfirmDialog : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running, so no test works with a folder that
    // could not be made.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + QLatin1Char('/');
        owner.resize(200, 100);
        owner.show();
    }

    std::unique_ptr<clsConfirmDialog> make() { return std::make_unique<clsConfirmDialog>(folder); }

    // The fallback text tells a key that was never written from one stored with an empty value.
    QString stored(const char* key) {
        clsIniFile ini = settingsAccess(folder, QStringLiteral("Setting"));
        return ini.GetString(QString::fromLatin1(key), QStringLiteral("<missing>"));
    }

    // Places are passed as text so that a test can store what a whole number cannot hold, such as
    // "312.75". A failed ASSERT leaves only this helper; the calling test goes on.
    void storePlace(const char* left, const char* top) {
        clsIniFile ini = settingsAccess(folder, QStringLiteral("Setting"));
        ASSERT_TRUE(ini.SetString(QStringLiteral("ConfirmLeft"), QString::fromLatin1(left)));
        ASSERT_TRUE(ini.SetString(QStringLiteral("ConfirmTop"), QString::fromLatin1(top)));
    }

    // The answer once the message loop has delivered whatever the keys started; -1 after a short wait when none.
    static int16_t answer(clsConfirmDialog& confirm) {
        QElapsedTimer waited;
        waited.start();
        // A code that is already there ends the loop at once, while a test that expects -1 waits
        // the full 150 ms. So -1 means that no answer came within that time.
        while (confirm.KeyCode() == -1 && waited.elapsed() < 150) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return confirm.KeyCode();
    }

    // Where the dialog stands when nothing is stored: centred by the twips rule.
    static QPoint centredPlace(frmConfirmDialog& dialog) {
        // Sizes are in twips and are divided down to pixels last. At 15 twips per pixel, a screen
        // of 12000 and a dialog of 4500 give (12000 - 4500) / 2 / 15 = 250 pixels.
        return {toInteger<int32_t>((platform::ScreenWidth() - dialog.Width()) / 2 / platform::TwipsPerPixelX()),
                toInteger<int32_t>((platform::ScreenHeight() - dialog.Height()) / 2 / platform::TwipsPerPixelY())};
    }

    QTemporaryDir dir;
    QString folder;
    // Stands in for the window that asks the question; tests read its enabled state to see whether
    // a dialog object still holds it.
    platform::Form owner;
};

// One row of expectations for a type passed to Show. The array positions match cmdButton[0] to
// cmdButton[2], and enter and esc hold result codes, not button positions.
struct ButtonSet {
    int32_t type;
    const char* captions[3];  // nullptr: hidden
    const char* tags[3];
    int16_t enter;
    int16_t esc;  // -1: Esc does nothing
};

// Type 3, for example, shows all three buttons; Enter answers 6 (Yes) and Esc answers 2 (Cancel).
// In the last two rows Enter still presses a button, but its empty tag gives 0, which differs from
// -1, no answer at all.
const ButtonSet kSets[] = {
    {0, {nullptr, nullptr, "OK"}, {"", "", "OK"}, 1, -1},
    {1, {nullptr, "OK", "Cancel"}, {"", "OK", "Cancel"}, 1, 2},
    {2, {"&Abort", "&Retry", "&Ignore"}, {"Abort", "Retry", "Ignore"}, 3, -1},
    {3, {"&Yes", "&No", "Cancel"}, {"Yes", "No", "Cancel"}, 6, 2},
    {4, {nullptr, "&Yes", "&No"}, {"", "Yes", "No"}, 6, -1},
    {5, {nullptr, "&Retry", "Cancel"}, {"", "Retry", "Cancel"}, 4, 2},
    // A type outside 0..5 leaves the design buttons, whose tags are empty.
    {6, {"cmdButton1", "cmdButton2", "cmdButton3"}, {"", "", ""}, 0, -1},
    {-1, {"cmdButton1", "cmdButton2", "cmdButton3"}, {"", "", ""}, 0, -1},
};

TEST_F(ConfirmDialog, ButtonSetsShowTheirCaptionsAndTags) {
    for (const ButtonSet& set : kSets) {
        SCOPED_TRACE(set.type);
        // Each set needs a new object, because a cancel mark and disabled buttons carry over from
        // one Show to the next on the same object.
        auto confirm = make();
        confirm->Show(owner, QStringLiteral("Message"), set.type, QStringLiteral("Title"));
        frmConfirmDialog& d = confirm->dialog();
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            // isVisible() is true only when the dialog itself is on show too, so this also proves
            // that Show has opened it.
            EXPECT_EQ(d.cmdButton[i].isVisible(), set.captions[i] != nullptr);
            if (set.captions[i]) {
                EXPECT_EQ(d.cmdButton[i].Caption(), QString::fromLatin1(set.captions[i]));
            }
            // Tags are compared for hidden buttons as well: a button outside the set must carry an
            // empty tag.
            EXPECT_EQ(d.cmdButton[i].Tag, QString::fromLatin1(set.tags[i]));
            EXPECT_TRUE(d.cmdButton[i].isEnabled());
        }
        // The visible buttons stand at the right end of the row.
        EXPECT_TRUE(d.cmdButton[2].isVisible());
        EXPECT_EQ(d.lblMessage.Caption(), QStringLiteral("Message"));
        // Showing the question does not answer it: the code stays -1 until a button is pressed.
        EXPECT_EQ(confirm->KeyCode(), -1);
    }
}

TEST_F(ConfirmDialog, EveryVisibleButtonAnswersWithItsResultCode) {
    for (const ButtonSet& set : kSets) {
        for (size_t i = 0; i < 3; ++i) {
            // Hidden buttons are left out, so type 0 tries only its right button and type 3 tries
            // all three.
            if (!set.captions[i]) continue;
            SCOPED_TRACE(testing::Message() << set.type << " button " << i);
            auto confirm = make();
            confirm->Show(owner, QStringLiteral("?"), set.type, QString());
            // click() runs the button's handler before it returns, so the code can be read
            // directly, without the wait that the key tests need.
            confirm->dialog().cmdButton[i].click();
            // The expected code is worked out from the tag in the table;
            // ResultCodesComeFromExactTags pins the numbers themselves. The design buttons of
            // types 6 and -1 have empty tags and so answer 0.
            EXPECT_EQ(confirm->KeyCode(), frmConfirmDialog::GetButtonResult(QString::fromLatin1(set.tags[i])));
            // One press disables all three buttons, hidden ones included, so a second press cannot
            // change the answer.
            for (const platform::CommandButton& button : confirm->dialog().cmdButton) EXPECT_FALSE(button.isEnabled());
        }
    }
}

TEST_F(ConfirmDialog, EnterPressesTheDefaultAndEscTheCancelButton) {
    for (const ButtonSet& set : kSets) {
        SCOPED_TRACE(set.type);
        {
            // Enter and Esc each get their own dialog, since the first answer disables the buttons
            // and would hide the effect of the second key.
            auto confirm = make();
            confirm->Show(owner, QStringLiteral("?"), set.type, QString());
            QTest::keyClick(&confirm->dialog(), Qt::Key_Return);
            EXPECT_EQ(answer(*confirm), set.enter);
        }
        {
            auto confirm = make();
            confirm->Show(owner, QStringLiteral("?"), set.type, QString());
            QTest::keyClick(&confirm->dialog(), Qt::Key_Escape);
            EXPECT_EQ(answer(*confirm), set.esc);
        }
    }
}

TEST_F(ConfirmDialog, EnterPressesTheButtonThatHasTheFocus) {
    auto confirm = make();
    confirm->Show(owner, QStringLiteral("?"), 3, QString());
    // Without this, Enter in set 3 would press the default, Yes, and answer 6. With the focus on
    // No the answer has to be 7.
    confirm->dialog().cmdButton[1].setFocus();
    ASSERT_EQ(confirm->dialog().focusWidget(), &confirm->dialog().cmdButton[1]);
    QTest::keyClick(&confirm->dialog(), Qt::Key_Return);
    EXPECT_EQ(answer(*confirm), 7);
}

TEST_F(ConfirmDialog, AccessKeysPressTheirButtons) {
    // Each case sends Alt with a letter to a fresh dialog; result is the expected code, or -1 when
    // no button may react.
    struct Case {
        int32_t type;
        Qt::Key key;
        int16_t result;
    };
    const Case cases[] = {
        {2, Qt::Key_A, 3},
        {2, Qt::Key_R, 4},
        {2, Qt::Key_I, 5},
        {3, Qt::Key_Y, 6},
        {3, Qt::Key_N, 7},
        {4, Qt::Key_Y, 6},
        {4, Qt::Key_N, 7},
        {5, Qt::Key_R, 4},
        // "OK" and "Cancel" have no access key; a letter of no visible button does nothing.
        {0, Qt::Key_O, -1},
        {1, Qt::Key_C, -1},
        {4, Qt::Key_A, -1},
        {5, Qt::Key_C, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " Alt+" << QKeySequence(c.key).toString().toStdString());
        auto confirm = make();
        confirm->Show(owner, QStringLiteral("?"), c.type, QString());
        QTest::keyClick(&confirm->dialog(), c.key, Qt::AltModifier);
        EXPECT_EQ(answer(*confirm), c.result);
    }
}

TEST_F(ConfirmDialog, ResultCodesComeFromExactTags) {
    // Tags match by case and to the last character: "No" gives 7, but "No " and "ok" give 0, the
    // code for an unknown tag.
    const std::pair<const char*, int16_t> cases[] = {
        {"OK", 1}, {"Cancel", 2}, {"Abort", 3}, {"Retry", 4}, {"Ignore", 5}, {"Yes", 6},
        {"No", 7}, {"ok", 0},     {"YES", 0},   {"", 0},      {"No ", 0},
    };
    for (const auto& [tag, result] : cases)
        EXPECT_EQ(frmConfirmDialog::GetButtonResult(QString::fromLatin1(tag)), result) << tag;
}

TEST_F(ConfirmDialog, TitleIsTheProgramsWhenEmpty) {
    auto confirm = make();
    confirm->Show(owner, QStringLiteral("?"), 0, QString());
    EXPECT_EQ(confirm->dialog().Caption(), QStringLiteral("Horaweld"));
    EXPECT_EQ(confirm->dialog().Caption(), platform::AppTitle());
    // The second Show replaces the title on the same dialog, and the spaces around the text are
    // kept.
    confirm->Show(owner, QStringLiteral("?"), 0, QStringLiteral(" 確認 "));
    EXPECT_EQ(confirm->dialog().Caption(), QStringLiteral(" 確認 "));
}

TEST_F(ConfirmDialog, DialogIsTopmostWithoutCloseBox) {
    auto confirm = make();
    confirm->Show(owner, QStringLiteral("?"), 0, QString());
    frmConfirmDialog& d = confirm->dialog();
    EXPECT_TRUE(d.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    // The program itself can still close it, as the main window's close does with every window.
    EXPECT_TRUE(d.close());
    EXPECT_FALSE(d.isVisible());
}

TEST_F(ConfirmDialog, NoStoredPlaceCentresThenAPressStoresThePlaceForTheNextDialog) {
    {
        auto confirm = make();
        confirm->Show(owner, QStringLiteral("?"), 1, QString());
        frmConfirmDialog& d = confirm->dialog();
        EXPECT_EQ(d.frameGeometry().topLeft(), centredPlace(d));
        // Moves the dialog away from the centre, so that the stored numbers can only come from
        // where it stands, not from the default place.
        d.move(312, 200);
        d.cmdButton[1].click();
        EXPECT_EQ(confirm->KeyCode(), 1);
    }
    EXPECT_EQ(stored("ConfirmTop"), QStringLiteral("200"));
    EXPECT_EQ(stored("ConfirmLeft"), QStringLiteral("312"));
    // The first object has already ended, so the new dialog takes its place from the settings
    // file. Both numbers are in pixels.
    auto next = make();
    next->Show(owner, QStringLiteral("?"), 0, QString());
    EXPECT_EQ(next->dialog().frameGeometry().topLeft(), QPoint(312, 200));
}

TEST_F(ConfirmDialog, StoredPlacesOnAndOffTheScreens) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // QRect::bottom() is the last row inside the screen, so one more is the first row below it:
    // 600 for a screen of 600 rows starting at 0. The array must outlive the cases, which keep a
    // pointer into it.
    const QByteArray belowBottom = QByteArray::number(screen.bottom() + 1);
    struct Case {
        const char* what;
        const char* left;
        const char* top;
        bool centred;
        QPoint place;
    };
    // A place is kept while part of the dialog can still be seen, even with its corner off the
    // screen, and a lone -1 counts as a real coordinate. Where centred is true, place is not used.
    const Case cases[] = {
        {"on the screen", "40", "30", false, {40, 30}},
        {"partly off the left edge", "-100", "10", false, {-100, 10}},
        {"only left is -1", "-1", "200", false, {-1, 200}},
        {"a stored fraction reads as its whole part", "312.75", "200.5", false, {312, 200}},
        {"far right of every screen", "20000", "100", true, {}},
        {"above every screen", "100", "-5000", true, {}},
        {"just past the bottom", "100", belowBottom.constData(), true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storePlace(c.left, c.top);
        auto confirm = make();
        confirm->Show(owner, QStringLiteral("?"), 0, QString());
        frmConfirmDialog& d = confirm->dialog();
        EXPECT_EQ(d.frameGeometry().topLeft(), c.centred ? centredPlace(d) : c.place);
    }
}

// The owner is released by the end of the object, not by an answer or by hiding the dialog. Code
// that drops the object late keeps its owner blocked until then.
TEST_F(ConfirmDialog, OwnerStaysDisabledUntilTheObjectEnds) {
    auto confirm = make();
    EXPECT_TRUE(owner.isEnabled());
    confirm->Show(owner, QStringLiteral("?"), 4, QString());
    EXPECT_TRUE(confirm->dialog().isVisible());
    EXPECT_FALSE(owner.isEnabled());
    confirm->dialog().cmdButton[1].click();
    EXPECT_FALSE(owner.isEnabled());  // a press answers but does not end the object
    confirm->Visible(false);
    EXPECT_FALSE(confirm->dialog().isVisible());
    EXPECT_FALSE(owner.isEnabled());
    confirm->Visible(true);
    EXPECT_TRUE(confirm->dialog().isVisible());
    confirm.reset();
    EXPECT_TRUE(owner.isEnabled());
    // No events are processed after the reset, so the dialog window must be gone as soon as its
    // object is, not at some later turn of the message loop.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        EXPECT_NE(window->objectName(), QStringLiteral("frmConfirmDialog"));
    }
}

TEST_F(ConfirmDialog, SecondShowWithAnotherOwnerEnablesTheFirstAgain) {
    // Declared before the dialog object, so it is still alive whenever that object ends and
    // enables its owner again.
    platform::Form second;
    second.show();
    auto confirm = make();
    confirm->Show(owner, QStringLiteral("?"), 0, QString());
    confirm->Show(second, QStringLiteral("?"), 0, QString());
    EXPECT_TRUE(owner.isEnabled());
    EXPECT_FALSE(second.isEnabled());
    confirm.reset();
    EXPECT_TRUE(second.isEnabled());
}

TEST_F(ConfirmDialog, ObjectNeverShownTouchesNoOtherWindow) {
    // A window disabled by someone else. An object without an owner must not enable it when it
    // ends.
    platform::Form disabled;
    disabled.setEnabled(false);
    {
        auto confirm = make();
        EXPECT_EQ(confirm->KeyCode(), -1);  // loads the dialog, unseen
        EXPECT_EQ(confirm->dialog().Caption(), QStringLiteral("Confirm"));
        EXPECT_FALSE(confirm->dialog().isVisible());
    }
    EXPECT_FALSE(disabled.isEnabled());
    EXPECT_TRUE(owner.isEnabled());
    for (QWidget* window : QApplication::topLevelWidgets()) {
        EXPECT_NE(window->objectName(), QStringLiteral("frmConfirmDialog"));
    }
    // Loading the dialog and ending it unseen must not create a settings file.
    EXPECT_FALSE(QFile::exists(settingsFilePath(folder)));
}

TEST_F(ConfirmDialog, ReusedObjectKeepsItsFirstAnswerAndItsCancelMark) {
    {
        auto confirm = make();
        // Set 1 makes the right button Cancel and marks it for Esc. Set 2 then turns the same
        // button into Ignore, which is why Esc answers 5 below, although a fresh set 2 ignores
        // that key.
        confirm->Show(owner, QStringLiteral("first"), 1, QString());
        confirm->Show(owner, QStringLiteral("second"), 2, QString());
        frmConfirmDialog& d = confirm->dialog();
        EXPECT_EQ(d.cmdButton[2].Caption(), QStringLiteral("&Ignore"));
        // No set clears the cancel mark that set 1 gave to the right button.
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_EQ(answer(*confirm), 5);

        confirm->Show(owner, QStringLiteral("third"), 3, QString());
        EXPECT_EQ(d.lblMessage.Caption(), QStringLiteral("third"));
        // A further Show changes the text but brings back neither the -1 nor the enabled buttons.
        // A caller that needs a new answer needs a new object.
        EXPECT_EQ(confirm->KeyCode(), 5);
        for (const platform::CommandButton& button : d.cmdButton) EXPECT_FALSE(button.isEnabled());
        QTest::keyClick(&d, Qt::Key_Return);
        EXPECT_EQ(answer(*confirm), 5);
    }
    EXPECT_TRUE(owner.isEnabled());
}

// A picture's identity within one dialog: its number in the image list.
int32_t shownPicture(frmConfirmDialog& d) {
    // Copies of a pixmap share their cache key, so the shown picture can be found in the list
    // without comparing pixels.
    const qint64 key = d.picNPC.Picture().cacheKey();
    for (int32_t number = 1; number <= d.imgNPC.Count(); ++number) {
        if (d.imgNPC.ListImages(number).cacheKey() == key) return number;
    }
    // List numbers start at 1, so 0 is free to mean that the picture is not in the list.
    return 0;
}

TEST_F(ConfirmDialog, FiftyDistinctPicturesOf80By80) {
    auto confirm = make();
    frmConfirmDialog& d = confirm->dialog();
    ASSERT_EQ(d.imgNPC.Count(), 50);
    QSet<QByteArray> distinct;
    for (int32_t number = 1; number <= 50; ++number) {
        // One common pixel format makes the bytes comparable: each picture becomes 80 x 80 x 4 =
        // 25600 bytes, and equal pictures give equal hashes.
        const QImage image = d.imgNPC.ListImages(number).toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(image.isNull()) << number;
        EXPECT_EQ(image.size(), QSize(80, 80)) << number;
        distinct.insert(QCryptographicHash::hash(QByteArrayView(image.constBits(), image.sizeInBytes()),
                                                 QCryptographicHash::Sha256));
    }
    EXPECT_EQ(distinct.size(), 50);
    // The numbers just outside 1 to 50 give a null picture.
    EXPECT_TRUE(d.imgNPC.ListImages(0).isNull());
    EXPECT_TRUE(d.imgNPC.ListImages(51).isNull());
}

TEST_F(ConfirmDialog, PicturesAreSpreadEvenlyOverManyDialogs) {
    // Many objects made in quick succession, a few questions each: objects that started their numbers from the
    // same clock reading would show the same few pictures.
    constexpr int kObjects = 1000;
    constexpr int kShowsEach = 5;
    QHash<int32_t, int> counts;
    for (int i = 0; i < kObjects; ++i) {
        auto confirm = make();
        for (int j = 0; j < kShowsEach; ++j) {
            confirm->Show(owner, QStringLiteral("?"), 0, QString());
            const int32_t number = shownPicture(confirm->dialog());
            // A picture that was not found would come back as 0 and be counted as a number of its
            // own, so the test stops here instead.
            ASSERT_GE(number, 1);
            ++counts[number];
        }
    }
    // A picture that was never drawn has no entry, so the loop below could not notice it; the
    // number of entries does.
    ASSERT_EQ(counts.size(), 50);
    // 1000 objects with 5 questions each make 5000 draws, 100 for each picture. The standard
    // deviation is about 9.9, so five of them give the limits of 50 and 150.
    const double mean = kObjects * kShowsEach / 50.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // Five standard deviations of a fair draw either side of the mean.
        EXPECT_GT(it.value(), mean * 0.5) << "picture " << it.key();
        EXPECT_LT(it.value(), mean * 1.5) << "picture " << it.key();
    }
}

}  // namespace
