#include "strip/frmMain.h"

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <optional>
#include <memory>
#include <utility>
#include <vector>

#include "alerts/AlertService.h"
#include "arbeit/clsArbeit.h"
#include "calibration/frmCalibrate.h"
#include "clock/GameClock.h"
#include "clock/RealDate.h"
#include "clock/SyncWarning.h"
#include "strip/ScreenEdges.h"
#include "clock/WakeSchedule.h"
#include "common/Numeric.h"
#include "common/WindowText.h"
#include "common/modCommon.h"
#include "common/modCommonScreen.h"
#include "info/frmAbout.h"
#include "info/frmWDDescription.h"
#include "moongate/Destinations.h"
#include "moongate/Rotation.h"
#include "moongate/frmMoongateList.h"
#include "platform/widgets/TextLine.h"
#include "platform/windowing/Visibility.h"
#include "platform/windowing/WindowCalls.h"
#include "platform/windowing/WindowSystem.h"
#include "platform/windowing/WindowPlace.h"
#include "platform/desktop/LoginStart.h"

namespace {

constexpr float kGap = 120.0F;
constexpr float kOffWindow = -48000.0F;
// How long a window that moved must stay put before its move counts as over.
constexpr int32_t kMoveRestMs = 250;

// The moongate caption's own name, as designed.
const QString& moonGateCaption() {
    static const QString caption = QStringLiteral("ムーンゲート");
    return caption;
}

// The width a caption label sizing itself to its text takes for text.
float textWidth(const platform::Label& label, const QString& text) {
    platform::TextLine line;
    line.setFont(label.font());
    line.setText(text);
    return platform::PixelsToTwipsX(static_cast<int32_t>(std::ceil(line.width())));
}

const QString& adjustTip() {
    static const QString tip = QStringLiteral("[↑]戻る [↓]進む");
    return tip;
}

}  // namespace

frmMain::frmMain(const platform::ClockSource& clock, QString settingsFolder,
                 std::function<bool()> earlierInstanceRunning, const platform::Desktop& desktop)
    : lblRealTime(this),
      lblReal(this),
      picClockWarning(this),
      lblTessaryTime(this),
      lblTessary(this),
      updAdjust(this),
      lblDirectionLabel(this),
      lblDirection(this),
      lblMoonGateLabel(this),
      lblMoongate(this),
      cboMoonGate(this),
      tmrTimer(this,
               [this] {
                   m_tickFrom = m_clock.now();
                   // Nobody sees a covered or minimised strip: only its title, which taskbars and window switchers
                   // show, is kept current then, and the game day it shows.
                   if (m_sight->Seen()) {
                       tmrTimer_Timer();
                   } else {
                       titleTick();
                   }
                   // The windows that follow the game clock (the timetable's title and first row) hear of the
                   // tick once it has stored the game day, so their passes ride on it instead of waking by
                   // themselves.
                   emit m_clockView.movedOn();
               }),
      tmrMoveEnd(this, [this] { tmrMoveEnd_Timer(); }),
      dlgColorDialog(this),
      mnuPopup(this, QStringLiteral("ポップアップメニュー")),
      mnuPopupArbeitSetting(mnuPopup, QStringLiteral("アルバイト監視設定(&S)...")),
      mnuPopupArbeitCheck(mnuPopup, QStringLiteral("アルバイトを監視する(&C)"), true),
      mnuPopupSep1(mnuPopup, QStringLiteral("-")),
      mnuPopupWeekdayEffect(mnuPopup, QStringLiteral("曜日効果を見る(&W)")),
      mnuPopupMoongateList(mnuPopup, QStringLiteral("ムーンゲート表を見る(&M)")),
      mnuPopupAlert(mnuPopup, QStringLiteral("開門の通知(&T)...")),
      mnuPopupCalibrate(mnuPopup, QStringLiteral("ゲーム内時刻に合わせる(&G)...")),
      mnuPopupLoginStart(mnuPopup, QStringLiteral("ログイン時に起動する(&L)"), true),
      mnuPopupSep2(mnuPopup, QStringLiteral("-")),
      mnuPopupAlwaysontop(mnuPopup, QStringLiteral("常に手前に表示(&A)"), true),
      mnuPopupHideRealDatetime(mnuPopup, QStringLiteral("リアル日時を表示しない(&N)"), true),
      mnuPopupSep3(mnuPopup, QStringLiteral("-")),
      mnuPopupForeColor(mnuPopup, QStringLiteral("前景色の設定(&F)...")),
      mnuPopupBackColor(mnuPopup, QStringLiteral("背景色の設定(&B)...")),
      mnuPopupSep4(mnuPopup, QStringLiteral("-")),
      mnuPopupQuit(mnuPopup, QStringLiteral("終了(&Q)")),
      mnuPopupSep5(mnuPopup, QStringLiteral("-")),
      mnuPopupVersioninfo(mnuPopup, QStringLiteral("バージョン情報(&V)...")),
      m_clock(clock),
      m_settingsFolder(std::move(settingsFolder)),
      m_earlierInstanceRunning(std::move(earlierInstanceRunning)),
      m_desktop(desktop),
      m_alerts(std::make_unique<alerts::AlertService>(*this, ClockView(), clock, m_settingsFolder, desktop)) {
    setCaption(QStringLiteral("Form1"));
    setObjectName(QStringLiteral("frmMain"));

    // The labels as designed: place and size in twips, caption, and whether each is a value field (bordered,
    // centred, on the window colour) or a caption on the window's own background.
    struct Design {
        platform::Label& label;
        float left, top, width, height;
        const char* caption;
        bool valueField;
        bool centred;
        bool autoSize;
    };
    const Design designs[] = {
        {lblRealTime, 60, 127, 840, 180, "リアル日時", false, false, true},
        {lblReal, 945, 97, 2025, 240, "----/--/--(---) --:--:--", true, true, true},
        {lblTessaryTime, 3120, 127, 810, 180, "テサリ時刻", false, false, true},
        {lblTessary, 4020, 90, 2385, 240, "--- --:--:--", true, true, false},
        {lblDirectionLabel, 6540, 120, 690, 180, "影の向き", false, false, true},
        {lblDirection, 7290, 90, 675, 240, "---", true, true, false},
        {lblMoonGateLabel, 8100, 127, 990, 180, "ムーンゲート", false, true, true},
        {lblMoongate, 8940, 180, 1395, 240, "ティルコネイル", true, true, false},
    };
    for (const Design& design : designs) {
        design.label.Move(design.left, design.top, design.width, design.height);
        design.label.setCaption(QString::fromUtf8(design.caption));
        design.label.setBorder(design.valueField);
        design.label.setCentred(design.centred);
        if (design.valueField) design.label.setBackColor(COLOR_WINDOW);
        design.label.setAutoSize(design.autoSize);
    }
    updAdjust.Move(6360, 90, 240, 240);
    picClockWarning.Move(2970, 97, 240, 240);  // placed and sized with the row when it shows
    cboMoonGate.Move(9240, 67, 1875, 300);
    // The list only holds the destinations; it is never seen.
    cboMoonGate.hide();
    tmrTimer.setInterval(100);
    tmrMoveEnd.setInterval(kMoveRestMs);
    // The strip keeps itself on the screen by snapping to its edges.
    setKeepOnWorkArea(false);
    // The strip wakes only when something it shows can change or an alert is due, and at once when the wall clock
    // is set.
    // The next moment is found from a reading taken before the run's own, so a text that turns while the run goes on
    // is shown by one more run at once instead of at the next moment after it. Past a midnight between the two, or
    // on a clock set back, the run comes at once too.
    tmrTimer.followMoments([this] {
        const platform::LocalDateTime now = m_clock.now();
        const platform::LocalDateTime from = m_tickFrom.value_or(now);
        m_tickFrom.reset();
        if (now.exactSeconds < from.exactSeconds) return int32_t{1};
        return millisecondsUntil(now.exactSeconds, nextTickMoment(from));
    });
    // A clock that has been set may have been set by a time service, or away from one.
    m_clock.onStep(this, [this] {
        checkClockSync(m_clock.now());
        tmrTimer.fireNow();
    });
    // Back in sight, the tick runs before the first frame is painted, so that frame shows the present texts; out of
    // sight, the next wake-up is the title's or an alert's. The first tick comes as ever, an interval after the load.
    m_sight = m_desktop.WatchVisibility(*this);
    connect(m_sight.get(), &platform::VisibilityWatch::changed, this, [this] {
        if (m_shownTitleDay < 0) return;
        if (m_sight->Seen()) {
            tmrTimer.fireNow();
        } else {
            tmrTimer.reschedule();
        }
    });

    setLeft(45);
    setTop(330);
    setWidth(11190);
    setHeight(405);

    connect(&updAdjust, &platform::UpDown::UpClick, this, [this] { updAdjust_UpClick(); });
    connect(&updAdjust, &platform::UpDown::DownClick, this, [this] { updAdjust_DownClick(); });
    mnuPopupQuit.onClick(this, [this] { mnuPopupQuit_Click(); });
    connectArbeitCommands();
    mnuPopupWeekdayEffect.onClick(this, [this] { mnuPopupWeekdayEffect_Click(); });
    mnuPopupMoongateList.onClick(this, [this] { mnuPopupMoongateList_Click(); });
    mnuPopupAlert.onClick(this, [this] { mnuPopupAlert_Click(); });
    // A new choice of alerts is scheduled at once, whichever window it was made in.
    connect(m_alerts.get(), &DestinationWatch::changed, this, [this] { tmrTimer.fireNow(); });
    mnuPopupCalibrate.onClick(this, [this] { mnuPopupCalibrate_Click(); });
    mnuPopupVersioninfo.onClick(this, [this] { mnuPopupVersioninfo_Click(); });
    connect(&mnuPopup, &QMenu::aboutToShow, this, [this] { mnuPopup_Click(); });
    mnuPopupLoginStart.onClick(this, [this] { mnuPopupLoginStart_Click(); });
    cboMoonGate.onClick(this, [this] { cboMoonGate_Click(); });
    mnuPopupAlwaysontop.onClick(this, [this] { mnuPopupAlwaysontop_Click(); });
    mnuPopupHideRealDatetime.onClick(this, [this] { mnuPopupHideRealDatetime_Click(); });
    mnuPopupForeColor.onClick(this, [this] { mnuPopupForeColor_Click(); });
    mnuPopupBackColor.onClick(this, [this] { mnuPopupBackColor_Click(); });
}

bool frmMain::Form_Load() {
    if (m_earlierInstanceRunning && m_earlierInstanceRunning()) return false;
    createArbeitTimetables();

    tmrTimer.setEnabled(true);
    lblReal.setCaption(formatRealDate(m_clock.now()));
    setCaption(QStringLiteral("Horaweld"));
    loadMoongateList();

    LoadWindowPosition();

    {
        clsIniFile ini = settingsAccess(m_settingsFolder, QStringLiteral("Setting"));
        m_adjust = adjustFromText(ini.GetString(QStringLiteral("Adjust"), QStringLiteral("0")));

        mnuPopupAlwaysontop.setChecked(ini.GetInteger(QStringLiteral("AlwaysOnTop"), 0) == 1);
        platform::SetWindowPos(*this, mnuPopupAlwaysontop.Checked() ? platform::InsertAfter::HWND_TOPMOST
                                                                    : platform::InsertAfter::HWND_NOTOPMOST);
        mnuPopupHideRealDatetime.setChecked(ini.GetInteger(QStringLiteral("HideRealDatetime"), 0) == 1);
    }
    m_alerts->load();

    const platform::RECT workArea = GetWorkArea(m_desktop);
    sngWorkAreaHeight = platform::PixelsToTwipsY(workArea.bottom - workArea.top);
    setHeight(platform::PixelsToTwipsY(GetCaptionHeight(m_desktop)) + cboMoonGate.Height() + 90 + 90);
    lblMoongate.setWidth(cboMoonGate.Width());
    lblMoongate.setTop(lblDirection.Top());

    const int32_t back = GetBackColor(m_settingsFolder);
    const int32_t fore = GetForeColor(m_settingsFolder);
    struct Style {
        platform::Label& label;
        const char* font;
        float height;  // 0: keep the label's own
    };
    const Style styles[] = {
        {lblReal, "Tahoma", 0},
        {lblTessary, "Tahoma", 270},
        {lblDirection, "MS UI GOTHIC", 270},
        {lblMoongate, "MS UI GOTHIC", 270},
    };
    for (const Style& style : styles) {
        style.label.setBackColor(back);
        style.label.setForeColor(fore);
        style.label.setFontName(QString::fromLatin1(style.font));
        style.label.setFontBold(true);
        if (style.height > 0) style.label.setHeight(style.height);
    }
    ArrangeLabels(mnuPopupHideRealDatetime.Checked());
    checkClockSync(m_clock.now());

    mnuPopupArbeitCheck.setEnabled(false);
    mnuPopupArbeitSetting.setEnabled(false);
    // A stored place near an edge or off every screen is put right before the window is first shown, with the
    // frame it is expected to get; once shown, the snap is checked against the frame it got. Moved while a window
    // manager is still framing it, the window could land a frame's height away from where it belongs.
    SnapToScreenEdges();
    return true;
}

// While the user drags the window by its title bar, the window manager moves it and takes no notice of the
// program's own moves until the button is released; one that did would tear the window from under the pointer.
// So a move is snapped once it has come to rest, not as it happens.
void frmMain::Form_Move() { tmrMoveEnd.setEnabled(true); }

// Once shown, the window manager has framed the window: the start-up snap is checked against the real frame.
void frmMain::showEvent(QShowEvent* event) {
    platform::Form::showEvent(event);
    tmrMoveEnd.setEnabled(true);
}

void frmMain::tmrMoveEnd_Timer() {
    tmrMoveEnd.setEnabled(false);
    // The pointer paused but the button is still down: the drag goes on.
    if (platform::PointerButtonHeld()) {
        tmrMoveEnd.setEnabled(true);
        return;
    }
    snapFrame();
}

void frmMain::tmrTimer_Timer() {
    const platform::LocalDateTime now = m_clock.now();

    // Formatting is the costly part of a tick, so each text is built only when what it shows has moved on.
    const int64_t realSecond = secondKey(now);
    if (realSecond != m_shownRealSecond) {
        m_shownRealSecond = realSecond;
        setIfChanged(lblReal, formatRealDate(now));
    }
    // The kernel is asked once a real minute, on the tick that shows the minute's first second.
    if (realSecond / 60 != m_syncCheckedMinute) checkClockSync(now);

    const GameClock game = GameClock::at(now.secondsSinceMidnight, m_adjust);

    showTitleDay(game.day);

    // The weekday comes from the real date, so it is part of what the game-time text depends on.
    const int32_t gameMinute = (now.dayOfWeek * 24 + game.hour) * 60 + game.minute;
    if (gameMinute != m_shownGameMinute) {
        m_shownGameMinute = gameMinute;
        setIfChanged(lblTessary, gameTimeText(GetWeekdayName(now.dayOfWeek), game.hour, game.minute));
    }

    // The moongate: its rotation counts real days from the computer's date, without the offset. It takes the game
    // day its hour lies in: in the half second in which the title's day number has already moved on, game 23:xx is
    // still the evening of the day that is ending, whose gate stays open.
    const int32_t gate =
        GetMoongateIndex(moongate::realDayCount(now.year, now.month, now.day), game.timeDay, game.hour) - 1;
    if (gate != cboMoonGate.ListIndex()) cboMoonGate.setListIndex(gate);
    // The state's caption stays in the middle of the room the row keeps for the widest of them.
    if (lblMoonGateLabel.Width() != m_laidOutMoonGateLabelWidth) centreMoonGateState();
    // The label is given the selected name on every tick; one that already shows it does no work.
    lblMoongate.setCaption(gate >= 0 ? m_destinations[gate] : QString());

    const int16_t sector = shadowSector(game.secondOfDay);
    if (sector != m_shownSector) {
        m_shownSector = sector;
        setIfChanged(lblDirection, GetShadowDirection(game.secondOfDay));
    }

    // Like the arrows' tooltip below, the moongate's two are kept current on every tick but assigned, and built,
    // only when the selection has moved.
    const auto selected = static_cast<int16_t>(cboMoonGate.ListIndex());
    if (selected != m_shownTipPosition) {
        m_shownTipPosition = selected;
        lblMoonGateLabel.setToolTipText(GetMoongateTip(selected));
        lblMoongate.setToolTipText(lblMoonGateLabel.ToolTipText());
    }

    SnapToScreenEdges();

    if (updAdjust.toolTip() != adjustTip()) updAdjust.setToolTip(adjustTip());
}

void frmMain::loadMoongateList() {
    m_destinations = moongate::readDestinations(m_settingsFolder).strip;
    for (const QString& name : m_destinations) cboMoonGate.AddItem(name);
    cboMoonGate.setListIndex(-1);
}

// The destination number (1..count) for a game day and hour; sets the state text. With an empty list there is no
// destination (0) and the state stays as it is.
int16_t frmMain::GetMoongateIndex(int32_t realDay, int16_t day, int16_t hour) {
    const moongate::Gate gate = moongate::gateAt(realDay, day, hour, cboMoonGate.ListCount());
    if (gate.destination == 0) return 0;
    setIfChanged(lblMoonGateLabel, moongate::stateText(gate.open));
    return gate.destination;
}

QString frmMain::GetMoongateTip(int16_t position) const { return moongate::gateTip(m_destinations, position); }

void frmMain::cboMoonGate_Click() { cboMoonGate.setEnabled(false); }

void frmMain::SnapToScreenEdges() {
    // Unmoved since the last tick: nothing to do (the last place is this one).
    if (Left() == sngLastLeft && Top() == sngLastTop) return;
    // A drag still under way is snapped when it ends.
    if (platform::PointerButtonHeld()) {
        tmrMoveEnd.setEnabled(true);
        return;
    }
    snapFrame();
}

// Each screen with its work area as it is now: a panel may come or go, or move to another edge, while the clock
// runs. The edges are the work area's own, so a panel at the top moves the top edge down and leaves the bottom edge
// where the screen's bottom is.
std::vector<SnapScreen> frmMain::snapScreens() const {
    const auto twips = [](const platform::RECT& r) {
        return SnapRect{platform::PixelsToTwipsX(r.left), platform::PixelsToTwipsY(r.top),
                        platform::PixelsToTwipsX(r.right), platform::PixelsToTwipsY(r.bottom)};
    };
    std::vector<SnapScreen> screens;
    for (const platform::ScreenArea& area : m_desktop.Screens()) {
        SnapScreen screen{twips(area.screen), twips(area.workArea)};
        // After a failed work-area query at start-up the primary screen's whole area keeps the window reachable.
        if (area.primary && sngWorkAreaHeight <= 0) screen.work = screen.screen;
        screens.push_back(screen);
    }
    return screens;
}

// The snap itself, from the frame where the window system has it (which, after a move by the user, is where the
// window manager left the window, whatever the program last asked for).
void frmMain::snapFrame() {
    const platform::FrameTwips frame = ReportedFrame();
    const WindowPlace from{frame.left, frame.top};
    const WindowPlace snapped = SnapToEdges(snapScreens(), from, frame.width, frame.height);
    const bool moves = snapped.left != frame.left || snapped.top != frame.top;
    const bool askedBefore = frame.left == m_snapFrom.left && frame.top == m_snapFrom.top &&
                             snapped.left == m_snapTo.left && snapped.top == m_snapTo.top;
    if (moves && !askedBefore) {
        m_snapFrom = {frame.left, frame.top};
        m_snapTo = snapped;
        Move(snapped.left, snapped.top);
    }
    sngLastLeft = Left();
    sngLastTop = Top();
}

void frmMain::mnuPopupAlwaysontop_Click() {
    clsIniFile ini = settingsAccess(m_settingsFolder, QStringLiteral("Setting"));
    const bool on = ini.GetInteger(QStringLiteral("AlwaysOnTop"), 0) != 1;
    mnuPopupAlwaysontop.setChecked(on);
    ini.SetString(QStringLiteral("AlwaysOnTop"), on ? QStringLiteral("1") : QStringLiteral("0"));
    platform::SetWindowPos(*this, on ? platform::InsertAfter::HWND_TOPMOST : platform::InsertAfter::HWND_NOTOPMOST);
}

void frmMain::mnuPopupHideRealDatetime_Click() {
    clsIniFile ini = settingsAccess(m_settingsFolder, QStringLiteral("Setting"));
    const bool hide = ini.GetInteger(QStringLiteral("HideRealDatetime"), 0) != 1;
    mnuPopupHideRealDatetime.setChecked(hide);
    ini.SetString(QStringLiteral("HideRealDatetime"), hide ? QStringLiteral("1") : QStringLiteral("0"));
    ArrangeLabels(mnuPopupHideRealDatetime.Checked());
}

void frmMain::mnuPopupForeColor_Click() { chooseValueColour(true); }
void frmMain::mnuPopupBackColor_Click() { chooseValueColour(false); }

// A cancelled dialog changes nothing; a chosen colour goes to the four value labels and into the file.
void frmMain::chooseValueColour(bool foreground) {
    dlgColorDialog.Flags = platform::cdlCCFullOpen;
    if (!dlgColorDialog.ShowColor()) return;
    const int32_t colour = dlgColorDialog.Color;
    for (platform::Label* label : {&lblReal, &lblTessary, &lblDirection, &lblMoongate}) {
        if (foreground) {
            label->setForeColor(colour);
        } else {
            label->setBackColor(colour);
        }
    }
    settingsAccess(m_settingsFolder, QStringLiteral("Setting"))
        .SetString(foreground ? QStringLiteral("ForeColor") : QStringLiteral("BackColor"), ColorToHex(colour));
}

void frmMain::updAdjust_UpClick() {
    m_adjust -= kAdjustStep;
    storeAdjust();
    tmrTimer.fireNow();
}

void frmMain::updAdjust_DownClick() {
    m_adjust += kAdjustStep;
    storeAdjust();
    tmrTimer.fireNow();
}

// Shows the warning about the computer's clock, with its tooltip, when the kernel reports the clock out of step,
// and takes it away when the clock is in step again or can no longer be asked about.
void frmMain::checkClockSync(const platform::LocalDateTime& now) {
    m_syncCheckedMinute = secondKey(now) / 60;
    const QString warning = syncWarningText(m_clock.syncState());
    if (warning == picClockWarning.Text()) return;
    const bool appears = picClockWarning.Text().isEmpty();
    const bool goes = warning.isEmpty();
    if (appears) m_realTip = lblReal.ToolTipText();
    lblReal.setToolTipText(goes ? m_realTip : warning);
    picClockWarning.setText(warning);
    if (appears || goes) ArrangeLabels(mnuPopupHideRealDatetime.Checked());
}

double frmMain::nextTickMoment() const { return nextTickMoment(m_clock.now()); }

double frmMain::nextTickMoment(const platform::LocalDateTime& now) const {
    // The strip's texts and the timetable's title follow the seconds; a title nobody can read off a window wakes
    // the program only when its game day turns. Alerts go out whether anything is seen or not.
    const bool watched = m_sight->Seen() || (m_moongateList && m_moongateList->sight().Seen());
    const double texts =
        watched ? nextStripChange(now.exactSeconds, m_adjust) : nextGameDayChange(now.exactSeconds, m_adjust);
    return std::min(texts, m_alerts->nextMoment(now));
}

void frmMain::titleTick() { showTitleDay(GameClock::at(m_clock.now().secondsSinceMidnight, m_adjust).day); }

void frmMain::showTitleDay(int16_t day) {
    if (day != m_shownTitleDay) {
        m_shownTitleDay = day;
        setIfChanged(*this, titleText(day));
    }
    m_tessaryDay = day;
}

bool frmMain::storeAdjust() {
    clsIniFile ini = settingsAccess(m_settingsFolder, QStringLiteral("Setting"));
    return ini.SetString(QStringLiteral("Adjust"), singleToText(m_adjust));
}

void frmMain::Form_MouseUp(Qt::MouseButton button) {
    if (button == Qt::RightButton) mnuPopup.PopupAtMouse();
}

void frmMain::mnuPopupQuit_Click() { close(); }

frmWDDescription* frmMain::weekdayPopup() const { return m_weekdayPopup; }
frmMoongateList* frmMain::moongateList() const { return m_moongateList; }
frmCalibrate* frmMain::calibrateDialog() const { return m_calibrate; }

void frmMain::mnuPopupWeekdayEffect_Click() {
    // A popup still showing is used again; one that has closed itself is gone and a new one is made.
    frmWDDescription* popup = m_weekdayPopup;
    if (popup == nullptr || !popup->isVisible()) {
        popup = new frmWDDescription(this, m_clock, m_elapsedClock);
        popup->setAttribute(Qt::WA_DeleteOnClose);
        popup->Form_Load();
        m_weekdayPopup = popup;
    }
    platform::SetWindowPos(*popup, platform::InsertAfter::HWND_TOPMOST);
    popup->show();
    popup->raise();
}

void frmMain::mnuPopupMoongateList_Click() {
    // At most one timetable: an open one is unloaded and a fresh one loaded.
    if (m_moongateList) {
        m_moongateList->close();
        delete m_moongateList;
    }
    auto* list = new frmMoongateList(*this, m_clockView, *m_alerts, m_clock, m_settingsFolder, m_desktop);
    list->setAttribute(Qt::WA_DeleteOnClose);
    list->Form_Load();
    m_moongateList = list;
    // A timetable in sight needs the ticks of every second for its title, even from a strip nobody sees.
    connect(&list->sight(), &platform::VisibilityWatch::changed, this, [this] {
        if (m_shownTitleDay >= 0) tmrTimer.reschedule();
    });
    list->show();
}

void frmMain::mnuPopupAlert_Click() { m_alerts->showSettings(); }

void frmMain::mnuPopupCalibrate_Click() {
    // One dialog at a time: an open one comes to the front.
    if (m_calibrate) {
        m_calibrate->raise();
        m_calibrate->activateWindow();
        return;
    }
    // The dialog follows the game clock through the view and only proposes an offset; the strip sets its own and
    // stores it as the arrows do.
    const auto apply = [this](float adjust) {
        m_adjust = adjust;
        const bool stored = storeAdjust();
        tmrTimer.fireNow();
        return stored;
    };
    auto* dialog = new frmCalibrate(this, m_clockView, m_clock, apply);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Modal without a loop of its own: the strip's ticks keep it current.
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->Form_Load();
    m_calibrate = dialog;
    dialog->show();
}

void frmMain::mnuPopupVersioninfo_Click() {
    frmAbout about(this);
    about.Form_Load();
    platform::ShowModal(about);
}

void frmMain::mnuPopup_Click() {
    mnuPopupLoginStart.setChecked(platform::LoginStartOn(platform::LoginStartOfThisProcess()));
}

// Like the other options, the new state comes from what is stored (here: whether the entry is there), and the tick
// shows what the folder holds afterwards, also when the entry could not be written.
void frmMain::mnuPopupLoginStart_Click() {
    const platform::LoginStart start = platform::LoginStartOfThisProcess();
    mnuPopupLoginStart.setChecked(platform::SetLoginStart(start, !platform::LoginStartOn(start)));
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
    clsIniFile ini = settingsAccess(m_settingsFolder, QStringLiteral("Setting"));
    const int32_t top = ini.GetInteger(QStringLiteral("Top"), 0);
    const int32_t left = ini.GetInteger(QStringLiteral("Left"), 0);
    const int32_t height = ini.GetInteger(QStringLiteral("Height"), 780);
    const int32_t width = ini.GetInteger(QStringLiteral("Width"), 11280);
    setTop(static_cast<float>(top));
    setLeft(static_cast<float>(left));
    setHeight(static_cast<float>(height));
    setWidth(static_cast<float>(width));
}

void frmMain::SaveWindowPosition() {
    clsIniFile ini = settingsAccess(m_settingsFolder, QStringLiteral("Setting"));
    const auto stored = [](float twips) {
        return twips < 0 ? QStringLiteral("0") : QString::number(toInteger<int32_t>(static_cast<double>(twips)));
    };
    // Where the window really is: after a drag the window manager's word, not the program's last request.
    const platform::FrameTwips frame = ReportedFrame();
    // Where the program cannot learn its window's place (Wayland), the stored one is kept for the next start.
    if (platform::WindowPlaceKnown()) {
        ini.SetString(QStringLiteral("Top"), stored(frame.top));
        ini.SetString(QStringLiteral("Left"), stored(frame.left));
    }
    ini.SetString(QStringLiteral("Height"), stored(frame.height));
    ini.SetString(QStringLiteral("Width"), stored(frame.width));
}

void frmMain::ArrangeLabels(bool hide) {
    if (hide) {
        lblRealTime.setLeft(kOffWindow);
        lblReal.setLeft(kOffWindow);
        lblRealTime.setVisible(false);
        lblReal.setVisible(false);
        lblTessaryTime.setLeft(60);
    } else {
        lblRealTime.setLeft(60);
        lblReal.setLeft(lblRealTime.Left() + lblRealTime.Width() + kGap);
        lblRealTime.setVisible(true);
        lblReal.setVisible(true);
        lblTessaryTime.setLeft(lblReal.Left() + lblReal.Width() + kGap);
    }
    // The warning about the computer's clock, while there is one, stands just before the game time's caption.
    if (!picClockWarning.Text().isEmpty()) {
        // A square as high as the real date's field, level with it, whatever the resolution makes of the font.
        picClockWarning.Move(lblTessaryTime.Left(), lblReal.Top(), lblReal.Height(), lblReal.Height());
        lblTessaryTime.setLeft(lblTessaryTime.Left() + picClockWarning.Width() + kGap);
    }
    lblTessary.setLeft(lblTessaryTime.Left() + lblTessaryTime.Width() + kGap);
    updAdjust.setLeft(lblTessary.Left() + lblTessary.Width());
    lblDirectionLabel.setLeft(lblTessary.Left() + lblTessary.Width() + updAdjust.Width() + kGap);
    lblDirection.setLeft(lblDirectionLabel.Left() + lblDirectionLabel.Width() + kGap);
    // The moongate's caption takes the room of the widest text it can show (its own name until the first tick,
    // and for good without destinations; then the gate's state), so that the row, and the window's width, stay the
    // same whether the gate is open or not, with or without destinations, and from one start to the next.
    m_moonGateStateLeft = lblDirection.Left() + lblDirection.Width() + kGap;
    m_moonGateStateRoom = lblMoonGateLabel.Width();
    for (const QString& text : {moonGateCaption(), moongate::stateText(false), moongate::stateText(true)}) {
        m_moonGateStateRoom = std::max(m_moonGateStateRoom, textWidth(lblMoonGateLabel, text));
    }
    centreMoonGateState();
    lblMoongate.setLeft(m_moonGateStateLeft + m_moonGateStateRoom + kGap);
    cboMoonGate.setLeft(kOffWindow);
    setWidthOnEdges(lblMoongate.Left() + lblMoongate.Width() + kGap);
}

void frmMain::centreMoonGateState() {
    m_laidOutMoonGateLabelWidth = lblMoonGateLabel.Width();
    const float spare = m_moonGateStateRoom - m_laidOutMoonGateLabelWidth;
    lblMoonGateLabel.setLeft(m_moonGateStateLeft + std::max(spare, 0.0F) / 2);
}

// A strip on the right or bottom edge of its work area stays on it when it grows or shrinks: hiding the real date
// on a strip snapped to the right edge must not pull it off that edge.
// The row's width is the inside's: the side borders of a frame come on top, as at start-up, before the window
// manager has framed the window and its borders are known. So a width laid out while framed is the one the next
// start lays out from the same texts.
void frmMain::setWidthOnEdges(float width) {
    const platform::FrameTwips before = ReportedFrame();
    const float oldWidth = Width();
    setWidth(width + (oldWidth - platform::PixelsToTwipsX(this->width())));
    const float grown = Width() - oldWidth;
    if (grown == 0) return;
    const WindowPlace place = ResizedOnEdges(snapScreens(), {before.left, before.top}, before.width, before.height,
                                             before.width + grown, before.height);
    if (place.left != before.left || place.top != before.top) Move(place.left, place.top);
}

// The job monitor.

frmArbeit* frmMain::arbeitWindow() const {
    return m_frmArbeit && m_frmArbeit->isVisible() ? m_frmArbeit.get() : nullptr;
}

void frmMain::connectArbeitCommands() {
    mnuPopupArbeitSetting.onClick(this, [this] { mnuPopupArbeitSetting_Click(); });
    // The menu has already turned the tick over when it reports the click; the command turns it over itself.
    mnuPopupArbeitCheck.onClick(this, [this] {
        mnuPopupArbeitCheck.setChecked(!mnuPopupArbeitCheck.Checked());
        mnuPopupArbeitCheck_Click();
    });
}

void frmMain::createArbeitTimetables() {
    for (int32_t region = 1; region <= kTownCount; ++region) {
        std::unique_ptr<clsArbeit>& timetable = g_Arbeit[static_cast<size_t>(region - 1)];
        timetable = std::make_unique<clsArbeit>(m_settingsFolder);
        timetable->Initialize(region);
    }
}

void frmMain::releaseArbeitTimetables() {
    for (std::unique_ptr<clsArbeit>& timetable : g_Arbeit) timetable.reset();
}

void frmMain::mnuPopupArbeitSetting_Click() {
    // The game hour is the number before the first ":" of the game time, e.g. 07 of "Alban Eiler 07:05 TT".
    QString digits;
    for (const QChar c : lblTessary.Caption()) {
        if (c == QLatin1Char(':')) break;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
    }
    bool ok = false;
    const int32_t hour = digits.toInt(&ok);
    setTessaryHour(ok && hour <= INT16_MAX ? static_cast<int16_t>(hour) : int16_t{0});

    if (arbeitWindow()) return;  // already open: no second window and no reload
    m_frmArbeit = std::make_unique<frmArbeit>(m_clockView);
    m_frmArbeit->Form_Load();
    m_frmArbeit->show();
}

void frmMain::mnuPopupArbeitCheck_Click() {
    mnuPopupArbeitCheck.setChecked(!mnuPopupArbeitCheck.Checked());
    clsIniFile ini = settingsAccess(m_settingsFolder, QStringLiteral("Arbeit"));
    ini.SetString(QStringLiteral("Check"), mnuPopupArbeitCheck.Checked() ? QStringLiteral("1") : QStringLiteral("0"));
}

bool frmMain::LoadArbeitCheck() {
    clsIniFile ini = settingsAccess(m_settingsFolder, QStringLiteral("Arbeit"));
    // Read as a number, the way the offset is read: "1", "1.0" and " 1" all mean on.
    mnuPopupArbeitCheck.setChecked(adjustFromText(ini.GetString(QStringLiteral("Check"), QStringLiteral("0"))) == 1.0F);
    return mnuPopupArbeitCheck.Checked();
}
