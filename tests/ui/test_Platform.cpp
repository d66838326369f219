#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QRawFont>

#include "platform/desktop/Display.h"
#include "platform/desktop/Translations.h"

namespace {

TEST(ChoosePlatform, XFirstWhereverAWaylandSessionOffersAnXServer) {
    struct Case {
        const char* what;
        const char* qtPlatform;
        const char* wayland;
        const char* session;
        const char* display;
        bool platformArgument;
        const char* platform;
        bool overridesUser;
    };
    const Case cases[] = {
        {"Wayland with XWayland", "", "wayland-0", "wayland", ":0", false, "xcb;wayland", false},
        {"Wayland session type alone", "", "", "wayland", ":1", false, "xcb;wayland", false},
        {"Wayland without an X server", "", "wayland-0", "wayland", "", false, "", false},
        {"an X session", "", "", "x11", ":0", false, "", false},
        {"no display at all", "", "", "", "", false, "", false},
        // The toolkit wakes a Wayland window many times a second, so a Wayland QT_QPA_PLATFORM gives way to X.
        {"QT_QPA_PLATFORM asks for Wayland", "wayland", "wayland-0", "wayland", ":0", false, "xcb;wayland", true},
        {"a list that tries Wayland first", "wayland;xcb", "wayland-0", "wayland", ":0", false, "xcb;wayland;xcb",
         true},
        {"Wayland through EGL", "wayland-egl", "wayland-0", "wayland", ":0", false, "xcb;wayland-egl", true},
        {"Wayland with an option", "wayland:opt", "wayland-0", "wayland", ":0", false, "xcb;wayland:opt", true},
        {"QT_QPA_PLATFORM asks for Wayland, no X server", "wayland", "wayland-0", "wayland", "", false, "", false},
        // A choice for this program alone wins, and Qt lets -platform win over the environment.
        {"-platform given", "", "wayland-0", "wayland", ":0", true, "", false},
        {"-platform given with a Wayland QT_QPA_PLATFORM", "wayland", "wayland-0", "wayland", ":0", true, "", false},
        // Any other choice is the user's, a mistyped one too: Qt says what it makes of it.
        {"an X11 choice", "xcb", "wayland-0", "wayland", ":0", false, "", false},
        {"a headless choice", "offscreen", "wayland-0", "wayland", ":0", false, "", false},
        {"a mistyped choice", "wayand", "wayland-0", "wayland", ":0", false, "", false},
    };
    for (const Case& c : cases) {
        const platform::PlatformChoice choice =
            platform::ChoosePlatform(c.qtPlatform, c.wayland, c.session, c.display, c.platformArgument);
        EXPECT_EQ(choice.platform, QByteArray(c.platform)) << c.what;
        EXPECT_EQ(choice.overridesUser, c.overridesUser) << c.what;
    }
}

TEST(PlatformNote, SaidWhereThePlaceIsUnknownOrWaylandWasOverridden) {
    EXPECT_EQ(platform::PlatformNote(QStringLiteral("xcb"), false), nullptr);
    EXPECT_EQ(platform::PlatformNote(QStringLiteral("offscreen"), false), nullptr);
    for (const char* name : {"wayland", "wayland-egl"}) {
        const char* note = platform::PlatformNote(QString::fromLatin1(name), false);
        ASSERT_NE(note, nullptr) << name;
        EXPECT_NE(QByteArray(note).indexOf("X server (XWayland)"), -1) << note;
        EXPECT_NE(QByteArray(note).indexOf("stored place is kept"), -1) << note;
    }
    const char* overridden = platform::PlatformNote(QStringLiteral("xcb"), true);
    ASSERT_NE(overridden, nullptr);
    EXPECT_NE(QByteArray(overridden).indexOf("QT_QPA_PLATFORM"), -1) << overridden;
    EXPECT_NE(QByteArray(overridden).indexOf("-platform wayland"), -1) << overridden;
    // X did not answer and the run went on on Wayland, as asked: the Wayland note, not the overriding one.
    EXPECT_EQ(QByteArray(platform::PlatformNote(QStringLiteral("wayland"), true)),
              QByteArray(platform::PlatformNote(QStringLiteral("wayland"), false)));
}

QFont face(const char* name) {
    QFont font = QApplication::font();
    font.setFamilies({QString::fromUtf8(name)});
    font.setBold(true);
    return font;
}

// ui_main installs the program's substitutes, as main does.
TEST(FontSubstitutes, EveryFaceTheWindowsNameHasAnInstalledStandIn) {
    struct Case {
        const char* name;
        const char* standIn;
    };
    const Case cases[] = {
        {"Tahoma", "DejaVu Sans Condensed"},
        {"MS UI GOTHIC", "IPAPGothic"},
        {"ＭＳ ゴシック", "IPAGothic"},
        {"Script", "Z003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(QFontInfo(face(c.name)).family().startsWith(QString::fromUtf8(c.standIn)))
            << QFontInfo(face(c.name)).family().toStdString();
    }
    // The gothics hold the kana and kanji themselves.
    for (const char* name : {"MS UI GOTHIC", "ＭＳ ゴシック"}) {
        const QRawFont raw = QRawFont::fromFont(face(name));
        EXPECT_TRUE(raw.supportsCharacter(QChar(u'門'))) << name;
        EXPECT_TRUE(raw.supportsCharacter(QChar(u'ゲ'))) << name;
    }
    // The timetable's face is monospaced: every Latin character one width, each kanji two.
    const QFontMetricsF mono(face("ＭＳ ゴシック"));
    EXPECT_DOUBLE_EQ(mono.horizontalAdvance(QLatin1Char('i')), mono.horizontalAdvance(QLatin1Char('W')));
    EXPECT_DOUBLE_EQ(mono.horizontalAdvance(QChar(u'門')), 2 * mono.horizontalAdvance(QLatin1Char('0')));
    // The window's own one is proportional.
    const QFontMetricsF gothic(face("MS UI GOTHIC"));
    EXPECT_LT(gothic.horizontalAdvance(QLatin1Char('i')), gothic.horizontalAdvance(QLatin1Char('W')));
}

TEST(ToolkitTranslations, QtsOwnDialogsAndButtonsSpeakJapanese) {
    ASSERT_TRUE(platform::InstallToolkitTranslations()) << "qt6-translations-l10n is not installed";
    // The texts of the colour dialog the colour commands open, and of a standard button.
    QColorDialog dialog;
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("色を選択"));
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("基本カラー(&B)"))) << labels.join(QLatin1Char('|')).toStdString();
    const QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
}

}  // namespace
