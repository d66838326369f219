#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QRawFont>

#include "platform/Display.h"
#include "platform/Translations.h"

namespace {

TEST(ForcedPlatform, XOnAWaylandSessionThatHasAnXServer) {
    struct Case {
        const char* what;
        const char* qtPlatform;
        const char* wayland;
        const char* session;
        const char* display;
        const char* forced;
    };
    const Case cases[] = {
        {"Wayland with XWayland", "", "wayland-0", "wayland", ":0", "xcb"},
        {"Wayland session type alone", "", "", "wayland", ":1", "xcb"},
        {"Wayland without an X server", "", "wayland-0", "wayland", "", ""},
        {"an X session", "", "", "x11", ":0", ""},
        {"the user's own choice wins", "wayland", "wayland-0", "wayland", ":0", ""},
        {"no display at all", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::ForcedPlatform(c.qtPlatform, c.wayland, c.session, c.display), QByteArray(c.forced))
            << c.what;
    }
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
