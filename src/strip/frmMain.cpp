#include "strip/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <utility>

#include "arbeit/clsArbeit.h"
#include "clock/GameClock.h"
#include "clock/RealDate.h"
#include "common/modCommonScreen.h"
#include "platform/windowing/WindowPlace.h"
#include "platform/windowing/WindowSystem.h"

frmMain::frmMain(const platform::ClockSource& clock, QString settingsFolder,
                 std::function<bool()> earlierInstanceRunning, const platform::Desktop& desktop)
    : m_clock(clock),
      m_settingsFolder(std::move(settingsFolder)),
      m_earlierInstanceRunning(std::move(earlierInstanceRunning)),
      m_desktop(desktop),
      m_settings(m_settingsFolder),
      m_alerts(std::make_unique<alerts::AlertService>(*this, m_gameClock, clock, m_settingsFolder, desktop)) {
    setCaption(QStringLiteral("Form1"));
    setObjectName(QStringLiteral("frmMain"));
    m_row.design();
    tmrTimer.setInterval(100);
    // The strip keeps itself on the screen by snapping to its edges.
    setKeepOnWorkArea(false);
    // The strip wakes only when something it shows can change or an alert is due, and at once when the wall clock
    // is set: a clock that has been set may have been set by a time service, or away from one.
    tmrTimer.followMoments([this] {
        return m_moments.untilNext([this](const platform::LocalDateTime& from) { return nextTickMoment(from); });
    });
    m_clock.onStep(this, [this] {
        checkClockSync(m_clock.now());
        tmrTimer.fireNow();
    });
    watchSight();
    setLeft(45);
    setTop(330);
    setWidth(11190);
    setHeight(405);
    connectCommands();
}

// Back in sight, the tick runs before the first frame is painted, so that frame shows the present texts; out of
// sight, the next wake-up is the title's or an alert's. The first tick comes as ever, an interval after the load.
void frmMain::watchSight() {
    m_sight = m_desktop.WatchVisibility(*this);
    connect(m_sight.get(), &platform::VisibilityWatch::changed, this, [this] {
        if (!m_texts.titleShown()) return;
        m_sight->Seen() ? tmrTimer.fireNow() : tmrTimer.reschedule();
    });
}

void frmMain::connectCommands() {
    connect(&updAdjust, &platform::UpDown::UpClick, this, [this] { updAdjust_UpClick(); });
    connect(&updAdjust, &platform::UpDown::DownClick, this, [this] { updAdjust_DownClick(); });
    // A new offset, from the arrows or the calibration, shows at once.
    connect(&m_gameClock, &RunningClock::adjusted, this, [this] { tmrTimer.fireNow(); });
    const std::pair<platform::MenuItem*, void (frmMain::*)()> commands[] = {
        {&mnuPopupArbeitSetting, &frmMain::mnuPopupArbeitSetting_Click},
        {&mnuPopupQuit, &frmMain::mnuPopupQuit_Click},
        {&mnuPopupWeekdayEffect, &frmMain::mnuPopupWeekdayEffect_Click},
        {&mnuPopupMoongateList, &frmMain::mnuPopupMoongateList_Click},
        {&mnuPopupAlert, &frmMain::mnuPopupAlert_Click},
        {&mnuPopupCalibrate, &frmMain::mnuPopupCalibrate_Click},
        {&mnuPopupVersioninfo, &frmMain::mnuPopupVersioninfo_Click},
        {&mnuPopupAlwaysontop, &frmMain::mnuPopupAlwaysontop_Click},
        {&mnuPopupHideRealDatetime, &frmMain::mnuPopupHideRealDatetime_Click},
        {&mnuPopupForeColor, &frmMain::mnuPopupForeColor_Click},
        {&mnuPopupBackColor, &frmMain::mnuPopupBackColor_Click},
    };
    for (const auto& [item, command] : commands) item->onClick(this, [this, command] { (this->*command)(); });
    cboMoonGate.onClick(this, [this] { cboMoonGate_Click(); });
    // The menu has already turned the tick over when it reports the click; the command turns it over itself.
    mnuPopupArbeitCheck.onClick(this, [this] {
        mnuPopupArbeitCheck.setChecked(!mnuPopupArbeitCheck.Checked());
        mnuPopupArbeitCheck_Click();
    });
    // A new choice of alerts is scheduled at once; the alerts give their notices on each move of the game clock
    // themselves, and every window that shows the choice follows it.
    connect(m_alerts.get(), &DestinationWatch::changed, this, [this] { tmrTimer.fireNow(); });
}

bool frmMain::Form_Load() {
    if (m_earlierInstanceRunning && m_earlierInstanceRunning()) return false;
    createArbeitTimetables(m_settingsFolder);
    tmrTimer.setEnabled(true);
    lblReal.setCaption(formatRealDate(m_clock.now()));
    setCaption(QStringLiteral("Horaweld"));
    m_texts.loadMoongateList();
    LoadWindowPosition();
    m_gameClock.loadAdjust(m_settings.adjust());
    mnuPopupAlwaysontop.setChecked(m_settings.alwaysOnTop());
    keepOnTop(mnuPopupAlwaysontop.Checked());
    mnuPopupHideRealDatetime.setChecked(m_settings.hideRealDatetime());
    m_countdown.load();
    m_seeThrough.load();
    m_alerts->load();
    m_snapping.readWorkArea();
    setHeight(platform::PixelsToTwipsY(GetCaptionHeight(m_desktop)) + cboMoonGate.Height() + 90 + 90);
    m_row.style(m_settings.backColor(), m_settings.foreColor());
    ArrangeLabels(mnuPopupHideRealDatetime.Checked());
    checkClockSync(m_clock.now());
    mnuPopupArbeitCheck.setEnabled(false);
    mnuPopupArbeitSetting.setEnabled(false);
    // A stored place near an edge or off every screen is put right before the window is first shown, with the
    // frame it is expected to get; once shown, the snap is checked against the frame it got. Moved while a window
    // manager is still framing it, the window could land a frame's height away from where it belongs.
    m_snapping.SnapToScreenEdges();
    m_tray.load();
    // Click-through needs the icon's menu as the way back: it follows the icon from here on.
    m_seeThrough.trayShown(m_tray.iconShown());
    connect(&m_tray, &StripTray::iconShownChanged, this, [this](bool shown) { m_seeThrough.trayShown(shown); });
    return true;
}

// While the user drags the window by its title bar, the window manager moves it and takes no notice of the
// program's own moves until the button is released; one that did would tear the window from under the pointer.
// So a move is snapped once it has come to rest, not as it happens.
void frmMain::Form_Move() { m_snapping.windowMoved(); }

// Once shown, the window manager has framed the window: the start-up snap is checked against the real frame.
void frmMain::showEvent(QShowEvent* event) {
    platform::Form::showEvent(event);
    m_snapping.windowMoved();
}

void frmMain::runTimer() {
    m_moments.runBegins();
    // Nobody sees a covered or minimised strip: only its title, which taskbars and window switchers show, is kept
    // current then, and the game day it shows.
    if (m_sight->Seen()) {
        tmrTimer_Timer();
    } else {
        m_texts.showTitleDay(GameClock::at(m_clock.now().secondsSinceMidnight, m_gameClock.Adjust()).day);
    }
    // The windows that follow the game clock (the timetable's title and first row) hear of the tick once it has
    // stored the game day, so their passes ride on it instead of waking by themselves.
    emit m_gameClock.movedOn();
}

void frmMain::tmrTimer_Timer() {
    const platform::LocalDateTime now = m_clock.now();
    m_countdown.show(now, m_gameClock.Adjust());
    m_texts.showRealDate(now);
    // The kernel is asked once a real minute, on the tick that shows the minute's first second.
    if (m_syncMark.due(now)) checkClockSync(now);
    m_texts.showGameClock(now);
    m_snapping.SnapToScreenEdges();
    m_texts.showAdjustTip();
}

void frmMain::cboMoonGate_Click() { cboMoonGate.setEnabled(false); }

void frmMain::keepOnTop(bool on) {
    platform::SetWindowPos(*this, on ? platform::InsertAfter::HWND_TOPMOST : platform::InsertAfter::HWND_NOTOPMOST);
}

// Like the other options, the new state comes from what is stored, not from the tick.
void frmMain::mnuPopupAlwaysontop_Click() {
    mnuPopupAlwaysontop.setChecked(m_settings.toggleAlwaysOnTop());
    keepOnTop(mnuPopupAlwaysontop.Checked());
}

void frmMain::mnuPopupHideRealDatetime_Click() {
    mnuPopupHideRealDatetime.setChecked(m_settings.toggleHideRealDatetime());
    ArrangeLabels(mnuPopupHideRealDatetime.Checked());
}

void frmMain::mnuPopupForeColor_Click() { chooseValueColour(true); }
void frmMain::mnuPopupBackColor_Click() { chooseValueColour(false); }

// A cancelled dialog changes nothing; a chosen colour goes to the four value labels and into the file. The dialog
// says which colour it sets and starts from the one the fields show.
void frmMain::chooseValueColour(bool foreground) {
    dlgColorDialog.Flags = platform::cdlCCFullOpen | platform::cdlCCRGBInit;
    dlgColorDialog.DialogTitle = foreground ? QStringLiteral("前景色の設定") : QStringLiteral("背景色の設定");
    dlgColorDialog.Color = m_row.colour(foreground);
    if (!dlgColorDialog.ShowColor()) return;
    m_row.paint(foreground, dlgColorDialog.Color);
    m_settings.storeColour(foreground, dlgColorDialog.Color);
}

void frmMain::updAdjust_UpClick() { m_gameClock.setAdjust(m_gameClock.Adjust() - kAdjustStep); }
void frmMain::updAdjust_DownClick() { m_gameClock.setAdjust(m_gameClock.Adjust() + kAdjustStep); }

// The warning about the computer's clock changes the row when it appears or goes.
void frmMain::checkClockSync(const platform::LocalDateTime& now) {
    if (m_syncMark.check(now)) ArrangeLabels(mnuPopupHideRealDatetime.Checked());
}

double frmMain::nextTickMoment(const platform::LocalDateTime& now) const {
    const float adjust = m_gameClock.Adjust();
    const bool watched = m_sight->Seen() || m_windows.timetableSeen();
    return TickMoments::next(now.exactSeconds, adjust, watched, m_alerts->nextMoment(now));
}

void frmMain::Form_MouseUp(Qt::MouseButton button) {
    if (button == Qt::RightButton) mnuPopup.PopupAtMouse();
}

void frmMain::bringBack() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    platform::RequestActivation(*this);
}

void frmMain::mnuPopupQuit_Click() { close(); }
void frmMain::mnuPopupWeekdayEffect_Click() { m_windows.openWeekdayPopup(); }
void frmMain::mnuPopupAlert_Click() { m_alerts->showSettings(); }
void frmMain::mnuPopupCalibrate_Click() { m_windows.openCalibration(); }
void frmMain::mnuPopupVersioninfo_Click() { m_windows.showVersion(); }

void frmMain::mnuPopupMoongateList_Click() {
    // A timetable in sight needs the ticks of every second for its title, even from a strip nobody sees.
    m_windows.openTimetable([this] {
        if (m_texts.titleShown()) tmrTimer.reschedule();
    });
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (event->spontaneous() && m_tray.iconShown()) {
        event->ignore();
        m_tray.hideStrip();
        return;
    }
    platform::Form::closeEvent(event);
    // With the icon shown the program does not end with its last window: the close ends it.
    if (event->isAccepted() && m_tray.iconShown()) QCoreApplication::quit();
}

void frmMain::Form_QueryUnload() {
    SaveWindowPosition();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window != &mnuPopup && window->isWindow()) window->close();
    }
    // Only now: a job monitor window closed just above has handed its ticks to the timetables.
    releaseArbeitTimetables();
}

void frmMain::LoadWindowPosition() {
    const StripPlace place = m_settings.place();
    setTop(static_cast<float>(place.top));
    setLeft(static_cast<float>(place.left));
    setHeight(static_cast<float>(place.height));
    setWidth(static_cast<float>(place.width));
}

// Where the window really is: after a drag the window manager's word, not the program's last request. Where the
// program cannot learn its window's place (Wayland), the stored one is kept for the next start.
void frmMain::SaveWindowPosition() {
    const platform::FrameTwips frame = ReportedFrame();
    m_settings.storePlace(frame.top, frame.left, frame.height, frame.width, platform::WindowPlaceKnown());
}

// A strip on the right or bottom edge of its work area stays on it when it grows or shrinks: hiding the real date
// on a strip snapped to the right edge must not pull it off that edge.
void frmMain::ArrangeLabels(bool hide) { m_snapping.setWidthOnEdges(m_row.arrange(hide, m_countdown.shown())); }

JobMonitor& frmMain::jobMonitor() {
    if (!m_jobMonitor) m_jobMonitor = std::make_unique<JobMonitor>(m_gameClock, m_settingsFolder);
    return *m_jobMonitor;
}

void frmMain::mnuPopupArbeitSetting_Click() { jobMonitor().openSettings(lblTessary.Caption()); }
void frmMain::mnuPopupArbeitCheck_Click() { jobMonitor().toggleCheck(mnuPopupArbeitCheck); }
bool frmMain::LoadArbeitCheck() { return jobMonitor().loadCheck(mnuPopupArbeitCheck); }
