#pragma once
// The main clock window: one strip with the real date and time, the game weekday and time, the offset arrows,
// the shadow direction and the moongate. Its load starts the program and its close ends it. It runs the tick and
// wires the owners of its parts. The job monitor's two menu items stay disabled for the whole run, so their
// commands (mnuPopupArbeitSetting_Click, mnuPopupArbeitCheck_Click, LoadArbeitCheck) run only from code.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "alerts/AlertService.h"
#include "arbeit/JobMonitor.h"
#include "clock/RunningClock.h"
#include "platform/system/ClockSource.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/WarningMark.h"
#include "platform/windowing/Dialogs.h"
#include "platform/windowing/Form.h"
#include "platform/windowing/Screen.h"
#include "platform/windowing/Visibility.h"
#include "strip/ClockSyncMark.h"
#include "strip/CountdownField.h"
#include "strip/EdgeSnapping.h"
#include "strip/LoginStartItem.h"
#include "strip/SeeThrough.h"
#include "strip/StripRow.h"
#include "strip/StripSettings.h"
#include "strip/StripTray.h"
#include "strip/StripWindows.h"
#include "strip/TickMoments.h"
#include "strip/TickTexts.h"

class frmMain : public platform::Form {
  public:
    // clock gives "now"; settingsFolder holds Horaweld.ini and ends with a separator; earlierInstanceRunning tells
    // whether another copy of the program already runs for this user; desktop answers the screen queries.
    frmMain(const platform::ClockSource& clock, QString settingsFolder, std::function<bool()> earlierInstanceRunning,
            const platform::Desktop& desktop = platform::SystemDesktop());

    // The start-up. False when an earlier instance runs: then nothing was read or written and the caller ends
    // the process without showing the window.
    bool Form_Load();

    // Brings the strip back where the user sees it, as a second start of the program asks: shown if it was hidden,
    // restored if minimised, raised, and given the focus where the window manager lets it.
    void bringBack();

    // The running game clock as the other windows read it, with a signal after each tick.
    const GameClockView& ClockView() const { return m_gameClock; }

    // One tick of the clock, and the moment the next is due (see TickMoments).
    void tmrTimer_Timer();
    double nextTickMoment() const { return nextTickMoment(m_clock.now()); }
    // Whether the strip can be seen: while it cannot, its ticks keep only the title current.
    const platform::VisibilityWatch& sight() const { return *m_sight; }

    // The controls, as the other windows and the tests see them.
    platform::Label lblRealTime{this};
    platform::Label lblReal{this};
    // Beside the real date while the computer's clock is not kept in step with a time server.
    platform::WarningMark picClockWarning{this};
    platform::Label lblTessaryTime{this};
    platform::Label lblTessary{this};
    platform::UpDown updAdjust{this};
    platform::Label lblDirectionLabel{this};
    platform::Label lblDirection{this};
    platform::Label lblMoonGateLabel{this};
    platform::Label lblMoongate{this};
    platform::ComboBox cboMoonGate{this};
    platform::Label lblCountdown{this};
    platform::Timer tmrTimer{this, [this] { runTimer(); }};
    platform::CommonDialog dlgColorDialog{this};

    platform::PopupMenu mnuPopup{this, QStringLiteral("ポップアップメニュー")};
    platform::MenuItem mnuPopupArbeitSetting{mnuPopup, QStringLiteral("アルバイト監視設定(&S)...")};
    platform::MenuItem mnuPopupArbeitCheck{mnuPopup, QStringLiteral("アルバイトを監視する(&C)"), true};
    platform::MenuItem mnuPopupSep1{mnuPopup, QStringLiteral("-")};
    platform::MenuItem mnuPopupWeekdayEffect{mnuPopup, QStringLiteral("曜日効果を見る(&W)")};
    platform::MenuItem mnuPopupMoongateList{mnuPopup, QStringLiteral("ムーンゲート表を見る(&M)")};
    platform::MenuItem mnuPopupAlert{mnuPopup, QStringLiteral("開門の通知(&T)...")};
    platform::MenuItem mnuPopupCalibrate{mnuPopup, QStringLiteral("ゲーム内時刻に合わせる(&G)...")};
    platform::MenuItem mnuPopupLoginStart{mnuPopup, QStringLiteral("ログイン時に起動する(&L)"), true};
    platform::MenuItem mnuPopupTray{mnuPopup, QStringLiteral("タスクトレイに表示する(&Y)"), true};
    platform::MenuItem mnuPopupCountdown{mnuPopup, QStringLiteral("残り時間を表示する(&R)"), true};
    platform::MenuItem mnuPopupSep2{mnuPopup, QStringLiteral("-")};
    platform::MenuItem mnuPopupAlwaysontop{mnuPopup, QStringLiteral("常に手前に表示(&A)"), true};
    platform::MenuItem mnuPopupHideRealDatetime{mnuPopup, QStringLiteral("リアル日時を表示しない(&N)"), true};
    platform::MenuItem mnuPopupSep3{mnuPopup, QStringLiteral("-")};
    platform::MenuItem mnuPopupForeColor{mnuPopup, QStringLiteral("前景色の設定(&F)...")};
    platform::MenuItem mnuPopupBackColor{mnuPopup, QStringLiteral("背景色の設定(&B)...")};
    platform::MenuItem mnuPopupSep4{mnuPopup, QStringLiteral("-")};
    platform::MenuItem mnuPopupQuit{mnuPopup, QStringLiteral("終了(&Q)")};
    platform::MenuItem mnuPopupSep5{mnuPopup, QStringLiteral("-")};
    platform::MenuItem mnuPopupVersioninfo{mnuPopup, QStringLiteral("バージョン情報(&V)...")};

    void updAdjust_UpClick();
    void updAdjust_DownClick();
    void mnuPopupQuit_Click();
    void cboMoonGate_Click();
    void mnuPopupAlwaysontop_Click();
    void mnuPopupHideRealDatetime_Click();
    void mnuPopupForeColor_Click();
    void mnuPopupBackColor_Click();

    // The job monitor's commands. LoadArbeitCheck reads the stored on/off flag into the item's tick and returns it.
    void mnuPopupArbeitSetting_Click();
    void mnuPopupArbeitCheck_Click();
    bool LoadArbeitCheck();
    // The open job monitor settings window, or none.
    frmArbeit* arbeitWindow() const { return m_jobMonitor ? m_jobMonitor->window() : nullptr; }
    // The commands that open the other windows, and the windows they keep open.
    void mnuPopupWeekdayEffect_Click();
    void mnuPopupMoongateList_Click();
    void mnuPopupAlert_Click();
    void mnuPopupCalibrate_Click();
    void mnuPopupVersioninfo_Click();
    const StripWindows& windows() const { return m_windows; }
    alerts::AlertService& alerts() const { return *m_alerts; }
    // The tray icon: whether it is shown (iconShown, iconShownChanged), its command's state.
    StripTray& tray() { return m_tray; }
    // The opacity submenu and the click-through item.
    SeeThrough& seeThrough() { return m_seeThrough; }

  protected:
    void Form_MouseUp(Qt::MouseButton button) override;
    void Form_QueryUnload() override;
    void Form_Move() override;
    void showEvent(QShowEvent* event) override;
    // With the tray icon shown, the window's close box hides the strip; a close asked by the program (the menu's
    // quit, the end of the session) ends it as ever.
    void closeEvent(QCloseEvent* event) override;

  private:
    void runTimer();
    void watchSight();
    void connectCommands();
    JobMonitor& jobMonitor();
    double nextTickMoment(const platform::LocalDateTime& now) const;
    void checkClockSync(const platform::LocalDateTime& now);
    void keepOnTop(bool on);
    void chooseValueColour(bool foreground);
    void LoadWindowPosition();
    void SaveWindowPosition();
    void ArrangeLabels(bool hide);

    const platform::ClockSource& m_clock;
    QString m_settingsFolder;
    std::function<bool()> m_earlierInstanceRunning;
    const platform::Desktop& m_desktop;
    StripSettings m_settings;
    RunningClock m_gameClock{[this](float adjust) { return m_settings.storeAdjust(adjust); }};
    std::unique_ptr<alerts::AlertService> m_alerts;
    StripWindows m_windows{*this, m_clock, m_gameClock, *m_alerts, m_settingsFolder, m_desktop};
    StripControls m_controls{lblRealTime,       lblReal,      picClockWarning,  lblTessaryTime, lblTessary, updAdjust,
                             lblDirectionLabel, lblDirection, lblMoonGateLabel, lblMoongate,    cboMoonGate, lblCountdown};
    StripRow m_row{m_controls};
    TickTexts m_texts{*this, m_controls, m_row, m_gameClock, m_settingsFolder};
    EdgeSnapping m_snapping{*this, m_desktop};
    TickMoments m_moments{m_clock};
    ClockSyncMark m_syncMark{m_clock, lblReal, picClockWarning};
    LoginStartItem m_loginStart{mnuPopup, mnuPopupLoginStart};
    CountdownField m_countdown{mnuPopupCountdown, lblCountdown, m_settingsFolder, [this] {
        ArrangeLabels(mnuPopupHideRealDatetime.Checked());
        tmrTimer.fireNow();
    }};
    StripTray m_tray{*this, mnuPopup, mnuPopupTray, m_settingsFolder, m_desktop, [this] {
        return StripTray::tipText(m_clock.now(), m_gameClock.Adjust(), m_texts.destinations());
    }};
    // Its items follow the login-start item.
    SeeThrough m_seeThrough{*this, mnuPopup, mnuPopupSep2.action(), m_settingsFolder, m_desktop};
    // Made only when one of the job monitor's commands runs.
    std::unique_ptr<JobMonitor> m_jobMonitor;
    // Last, so that it ends first: the window's own destruction hides it, which no handler must hear of.
    std::unique_ptr<platform::VisibilityWatch> m_sight;
};
