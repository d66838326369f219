// Every window's texts shown whole under the platform theme the desktop makes Qt load. tests/ui/themes.sh runs
// this on a virtual X server, once for each theme and resolution: HORAWELD_TEST_THEME names the theme that must
// be in effect (gtk3, xdgdesktopportal, kde or none) and, for gtk3 and kde, HORAWELD_TEST_THEME_FONT the font the
// desktop's settings name ("Sans 10"), so a run in which the theme did not load, or loaded without its font, fails
// instead of passing on the plain defaults.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <cmath>
#include <memory>
#include <vector>

#include "alerts/AlertService.h"
#include "alerts/frmAlertNotice.h"
#include "alerts/frmAlertSetting.h"
#include "arbeit/clsConfirmDialog.h"
#include "arbeit/frmArbeit.h"
#include "calibration/frmCalibrate.h"
#include "info/frmWDDescription.h"
#include "moongate/frmMoongateList.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/FormControls.h"
#include "platform/desktop/Notifications.h"
#include "strip/frmMain.h"
#include "support/FileBytes.h"
#include "support/SettingsFolderTest.h"

namespace {

QString environment(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

// Whether a library of that file name is mapped into this process.
bool libraryLoaded(const char* file) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(file);
}

TEST(Theme, IsTheOneTheRunAskedFor) {
    const QString theme = environment("HORAWELD_TEST_THEME");
    ASSERT_FALSE(theme.isEmpty()) << "run through tests/ui/themes.sh, which names the theme";
    const bool gtk3 = libraryLoaded("libqgtk3.so");
    const bool portal = libraryLoaded("libqxdgdesktopportal.so");
    const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const QScreen& screen = *QGuiApplication::primaryScreen();
    std::printf("theme %s on %s at %g dpi, device pixel ratio %g: the desktop's font %s\n", qPrintable(theme),
                qPrintable(QGuiApplication::platformName()), screen.logicalDotsPerInchY(), screen.devicePixelRatio(),
                qPrintable(desktop.toString()));
    // The resolution the X resources announce: Qt scales the windows' pixels by it.
    const QString resolution = environment("HORAWELD_TEST_RESOLUTION");
    if (!resolution.isEmpty()) {
        EXPECT_DOUBLE_EQ(screen.logicalDotsPerInchY() * screen.devicePixelRatio(), resolution.toDouble());
    }
    if (theme == QStringLiteral("gtk3") || theme == QStringLiteral("kde")) {
        if (theme == QStringLiteral("gtk3")) {
            EXPECT_TRUE(gtk3) << "the GTK 3 theme's plugin is not loaded";
        } else {
            // Qt's own theme for KDE Plasma, which reads the desktop's settings file; no plugin.
            EXPECT_FALSE(gtk3);
            EXPECT_FALSE(portal);
        }
        // The theme hands Qt the font of the desktop's settings as the desktop's: the font that would reach the
        // windows. "DejaVu Serif 13": the family, then the size in points.
        const QString named = environment("HORAWELD_TEST_THEME_FONT");
        const qsizetype space = named.lastIndexOf(QLatin1Char(' '));
        ASSERT_GT(space, 0) << qPrintable(named);
        EXPECT_EQ(desktop.family(), named.left(space));
        EXPECT_EQ(desktop.pointSizeF(), named.mid(space + 1).toDouble());
    } else if (theme == QStringLiteral("xdgdesktopportal")) {
        EXPECT_TRUE(portal) << "the desktop portal theme's plugin is not loaded";
    } else {
        EXPECT_EQ(theme, QStringLiteral("none"));
        EXPECT_FALSE(gtk3);
        EXPECT_FALSE(portal);
    }
}

// A notification service that is never there: the program's own notice shows instead.
class AbsentServer final : public platform::NotificationServer {
  public:
    void Notify(const platform::NotificationRequest&, QObject*,
                std::function<void(const platform::NotificationResult&)> done, std::function<void(uint32_t)>) override {
        done({std::nullopt, QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown: none")});
    }
    void Close(uint32_t) override {}
};

// The pixels a control needs for its text against those it has.
struct Need {
    QString what;
    QSize needed;
};

QString plainCaption(const QString& caption) {
    QString plain = caption;
    return plain.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

// What each kind of control needs to show its whole text; nothing for one without text.
std::vector<Need> needsOf(QWidget& control) {
    std::vector<Need> needs;
    const QFontMetrics metrics(control.font());
    if (auto* label = dynamic_cast<platform::Label*>(&control)) {
        if (label->Caption().isEmpty()) return needs;
        // The whole line across, and the ink of its letters from top to foot: a label may be lower than the line
        // with its leading, as the timetable's rows are.
        const QSize hint = label->sizeHint();
        const QFontMetricsF exact(control.font());
        const int frame = hint.height() - static_cast<int>(std::ceil(exact.height()));
        QPainterPath outline;
        outline.addText(0, 0, control.font(), label->Caption());
        const int ink = static_cast<int>(std::ceil(outline.boundingRect().height()));
        needs.push_back({label->Caption(), QSize(hint.width(), ink + frame)});
    } else if (auto* block = qobject_cast<QLabel*>(&control)) {
        if (block->text().isEmpty()) return needs;
        // A wrapping block needs the height of its lines at its width, one that does not wrap its longest line.
        const QSize natural = block->sizeHint();
        needs.push_back({block->text(), block->wordWrap() ? QSize(0, block->heightForWidth(block->width()))
                                                          : QSize(natural.width(), natural.height())});
    } else if (auto* button = qobject_cast<QPushButton*>(&control)) {
        // The caption and the style's margin on either side of it.
        const int margin = control.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &control);
        const QSize text = metrics.size(Qt::TextShowMnemonic, button->text());
        needs.push_back({plainCaption(button->text()), QSize(text.width() + 2 * margin, text.height())});
    } else if (auto* box = qobject_cast<QCheckBox*>(&control)) {
        needs.push_back({plainCaption(box->text()), box->sizeHint()});
    } else if (auto* frame = qobject_cast<QGroupBox*>(&control)) {
        needs.push_back({frame->title(), QSize(metrics.horizontalAdvance(frame->title()), 0)});
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(&control)) {
        needs.push_back({spin->text(), QSize(spin->sizeHint().width(), 0)});
    } else if (auto* list = qobject_cast<QListWidget*>(&control)) {
        // Each row's text and check box inside the list's visible width.
        for (int row = 0; row < list->count(); ++row) {
            const QListWidgetItem* item = list->item(row);
            needs.push_back({item->text(), QSize(list->sizeHintForIndex(list->model()->index(row, 0)).width(), 0)});
        }
    }
    return needs;
}

// The room a control gives its text: a list's rows have its visible width.
QSize roomOf(QWidget& control) {
    if (auto* list = qobject_cast<QListWidget*>(&control)) return {list->viewport()->width(), 0};
    return control.size();
}

// Checks every visible control of the window; returns how many texts it checked.
int checkWindow(QWidget& window, const char* name) {
    int checked = 0;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (control->window() != &window || !control->isVisibleTo(&window)) continue;
        const QSize room = roomOf(*control);
        for (const Need& need : needsOf(*control)) {
            ++checked;
            EXPECT_LE(need.needed.width(), room.width())
                << name << ": \"" << qPrintable(need.what) << "\" is " << need.needed.width() << " px wide in "
                << qPrintable(control->font().toString()) << ", its " << control->metaObject()->className() << " "
                << room.width() << " px";
            EXPECT_LE(need.needed.height(), room.height() > 0 ? room.height() : need.needed.height())
                << name << ": \"" << qPrintable(need.what) << "\" is " << need.needed.height() << " px high in "
                << qPrintable(control->font().toString()) << ", its " << control->metaObject()->className() << " "
                << room.height() << " px";
        }
    }
    std::printf("%-18s %3d texts checked\n", name, checked);
    return checked;
}

QByteArray deliveredSettings() {
    QFile file(QStringLiteral(HORAWELD_DELIVERED_INI));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class LabelsFit : public SettingsFolderTest {
  protected:
    void TearDown() override {
        confirm.reset();
        strip.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::setFont(desktopFont);
        SettingsFolderTest::TearDown();
    }

    // The strip with the delivered destinations and every window its menu opens, as a user opens them.
    void openEveryWindow() {
        const QByteArray delivered = deliveredSettings();
        ASSERT_FALSE(delivered.isEmpty()) << HORAWELD_DELIVERED_INI;
        writeFileBytes(iniPath(), delivered);
        strip = std::make_unique<frmMain>(clock, folder, [] { return false; });
        strip->alerts().setServer(server);
        ASSERT_TRUE(strip->Form_Load());
        strip->show();
        strip->tmrTimer_Timer();

        strip->mnuPopupMoongateList_Click();
        ASSERT_NE(strip->windows().timetable(), nullptr);
        strip->windows().timetable()->tmrOnceTimer_Timer();
        strip->mnuPopupWeekdayEffect_Click();
        ASSERT_NE(strip->windows().weekdayPopup(), nullptr);
        strip->mnuPopupCalibrate_Click();
        ASSERT_NE(strip->windows().calibration(), nullptr);
        // A typed time fills the preview and the change.
        strip->windows().calibration()->txtGameTime.setText(QStringLiteral("23:59"));
        strip->windows().calibration()->txtGameTime_Change();
        strip->mnuPopupAlert_Click();
        ASSERT_NE(strip->alerts().settingsWindow(), nullptr);
        // The settings window's test notice, with no service to take it: the program's own notice.
        strip->alerts().settingsWindow()->cmdTest.click();
        ASSERT_NE(strip->alerts().noticeWindow(), nullptr);
        strip->mnuPopupArbeitSetting_Click();
        ASSERT_NE(strip->arbeitWindow(), nullptr);
        confirm = std::make_unique<clsConfirmDialog>(folder);
        confirm->Show(*strip, QStringLiteral("アルバイトの時間です。ティルコネイルの雑貨屋へ向かいますか？"), 3,
                      QStringLiteral("アルバイト"));
        QApplication::processEvents();
    }

    // Every open window's texts, the version window's from inside its modal loop.
    void checkEveryWindow() {
        EXPECT_GT(checkWindow(*strip, "strip"), 0);
        EXPECT_GT(checkWindow(*strip->windows().timetable(), "timetable"), 0);
        EXPECT_GT(checkWindow(*strip->windows().weekdayPopup(), "weekday effects"), 0);
        EXPECT_GT(checkWindow(*strip->windows().calibration(), "calibration"), 0);
        EXPECT_GT(checkWindow(*strip->alerts().settingsWindow(), "notice settings"), 0);
        EXPECT_GT(checkWindow(*strip->alerts().noticeWindow(), "own notice"), 0);
        EXPECT_GT(checkWindow(*strip->arbeitWindow(), "job monitor"), 0);
        EXPECT_GT(checkWindow(confirm->dialog(), "confirmation"), 0);
        int version = 0;
        QTimer::singleShot(50, strip.get(), [&version] {
            QWidget* about = QApplication::activeModalWidget();
            if (!about) return;
            version = checkWindow(*about, "version");
            about->close();
        });
        strip->mnuPopupVersioninfo_Click();
        EXPECT_GT(version, 0);
    }

    // A wide moment: a two-digit month and day, and the longest of the weekday names.
    platform::FixedClock clock{2026, 12, 30, 23 * 3600.0 + 59 * 60 + 59};
    AbsentServer server;
    std::unique_ptr<frmMain> strip;
    std::unique_ptr<clsConfirmDialog> confirm;
    const QFont desktopFont = QApplication::font();
};

TEST_F(LabelsFit, EveryWindowShowsItsWholeTexts) {
    openEveryWindow();
    if (HasFatalFailure()) return;
    {
        SCOPED_TRACE("as opened");
        checkEveryWindow();
    }
    // The desktop's font changes while the windows are open (a settings daemon announces a new one): the windows
    // keep their own.
    QFont larger(QStringLiteral("DejaVu Serif"));
    larger.setPointSizeF(15);
    QApplication::setFont(larger);
    QApplication::processEvents();
    {
        SCOPED_TRACE("after the desktop's font changed to DejaVu Serif 15");
        checkEveryWindow();
    }
}

}  // namespace
