#pragma once
// The main clock window: one strip with the real date and time, the game weekday and time, the offset arrows,
// the shadow direction and the moongate. Its load starts the program and its close ends it.
// The job monitor's two menu items stay disabled for the whole run, so mnuPopupArbeitSetting_Click,
// mnuPopupArbeitCheck_Click and LoadArbeitCheck are reached only from code (their tests); nothing in the program
// calls LoadArbeitCheck.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "alerts/AlertService.h"
#include "arbeit/frmArbeit.h"
#include "clock/GameClockView.h"
#include "platform/system/ClockSource.h"
#include "platform/widgets/Controls.h"
#include "platform/windowing/Dialogs.h"
#include "platform/windowing/Form.h"
#include "platform/windowing/Screen.h"
#include "platform/system/Timing.h"
#include "platform/windowing/Visibility.h"
#include "platform/widgets/WarningMark.h"
#include "strip/ScreenEdges.h"

class frmCalibrate;
class frmMoongateList;
class frmWDDescription;

class frmMain : public platform::Form {
  public:
    // clock gives "now"; settingsFolder holds Horaweld.ini and ends with a separator; earlierInstanceRunning tells
    // whether another copy of the program already runs for this user; desktop answers the screen queries.
    frmMain(const platform::ClockSource& clock, QString settingsFolder, std::function<bool()> earlierInstanceRunning,
            const platform::Desktop& desktop = platform::SystemDesktop());

    // The start-up. False when an earlier instance runs: then nothing was read or written and the caller ends
    // the process without showing the window.
    bool Form_Load();

    int16_t TessaryHour() const { return m_tessaryHour; }
    int16_t TessaryDay() const { return m_tessaryDay; }
    float Adjust() const { return m_adjust; }
    // The three above as the other windows read them, with a signal after each tick.
    const GameClockView& ClockView() const { return m_clockView; }

    // One tick of the clock.
    void tmrTimer_Timer();
    // When the next tick is due: the first moment, in seconds since local midnight, at which a text can change or
    // an alert falls due. While neither the strip nor the timetable can be seen, only the title's game day counts
    // of the texts.
    double nextTickMoment() const;
    // Whether the strip can be seen: while it cannot, its ticks keep only the title current.
    const platform::VisibilityWatch& sight() const { return *m_sight; }

    // The controls, as the other windows and the tests see them.
    platform::Label lblRealTime;
    platform::Label lblReal;
    // Beside the real date while the computer's clock is not kept in step with a time server.
    platform::WarningMark picClockWarning;
    platform::Label lblTessaryTime;
    platform::Label lblTessary;
    platform::UpDown updAdjust;
    platform::Label lblDirectionLabel;
    platform::Label lblDirection;
    platform::Label lblMoonGateLabel;
    platform::Label lblMoongate;
    platform::ComboBox cboMoonGate;
    platform::Timer tmrTimer;
    // Fires once a move of the window has come to rest; the snap to the screen edges waits for it.
    platform::Timer tmrMoveEnd;
    platform::CommonDialog dlgColorDialog;

    platform::PopupMenu mnuPopup;
    platform::MenuItem mnuPopupArbeitSetting;
    platform::MenuItem mnuPopupArbeitCheck;
    platform::MenuItem mnuPopupSep1;
    platform::MenuItem mnuPopupWeekdayEffect;
    platform::MenuItem mnuPopupMoongateList;
    platform::MenuItem mnuPopupAlert;
    platform::MenuItem mnuPopupCalibrate;
    platform::MenuItem mnuPopupLoginStart;
    platform::MenuItem mnuPopupSep2;
    platform::MenuItem mnuPopupAlwaysontop;
    platform::MenuItem mnuPopupHideRealDatetime;
    platform::MenuItem mnuPopupSep3;
    platform::MenuItem mnuPopupForeColor;
    platform::MenuItem mnuPopupBackColor;
    platform::MenuItem mnuPopupSep4;
    platform::MenuItem mnuPopupQuit;
    platform::MenuItem mnuPopupSep5;
    platform::MenuItem mnuPopupVersioninfo;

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
    frmArbeit* arbeitWindow() const;
    // The commands that open the other windows, and what they keep of them.
    void mnuPopupWeekdayEffect_Click();
    void mnuPopupMoongateList_Click();
    void mnuPopupVersioninfo_Click();
    void mnuPopupCalibrate_Click();
    // Start at login: the tick shows whether the autostart entry is there, read anew each time the menu opens.
    void mnuPopup_Click();
    void mnuPopupLoginStart_Click();
    frmWDDescription* weekdayPopup() const;
    frmMoongateList* moongateList() const;
    // The moongate alerts; the command opens their settings window.
    void mnuPopupAlert_Click();
    alerts::AlertService& alerts() const { return *m_alerts; }
    frmCalibrate* calibrateDialog() const;

  protected:
    void Form_MouseUp(Qt::MouseButton button) override;
    void Form_QueryUnload() override;
    void Form_Move() override;
    void showEvent(QShowEvent* event) override;

  private:
    void tmrMoveEnd_Timer();
    void setTessaryHour(int16_t hour) { m_tessaryHour = hour; }
    // Stores the offset; false when the settings file refused it.
    bool storeAdjust();
    // The tick of a strip nobody sees: the title, and the game day the other windows read.
    void titleTick();
    void showTitleDay(int16_t day);
    double nextTickMoment(const platform::LocalDateTime& now) const;
    void checkClockSync(const platform::LocalDateTime& now);
    void LoadWindowPosition();
    void SaveWindowPosition();
    void ArrangeLabels(bool hide);
    void loadMoongateList();
    int16_t GetMoongateIndex(int32_t realDay, int16_t day, int16_t hour);
    QString GetMoongateTip(int16_t position) const;
    void SnapToScreenEdges();
    void snapFrame();
    std::vector<SnapScreen> snapScreens() const;
    void setWidthOnEdges(float width);
    void centreMoonGateState();
    void chooseValueColour(bool foreground);

    void connectArbeitCommands();
    void createArbeitTimetables();
    void releaseArbeitTimetables();

    const platform::ClockSource& m_clock;
    QString m_settingsFolder;
    std::function<bool()> m_earlierInstanceRunning;
    const platform::Desktop& m_desktop;
    // The names cboMoonGate holds, for the tooltips.
    QStringList m_destinations;

    int16_t m_tessaryHour = 0;
    int16_t m_tessaryDay = 0;
    float m_adjust = 0.0F;

    class StripClockView final : public GameClockView {
      public:
        explicit StripClockView(const frmMain& strip) : m_strip(strip) {}
        int16_t TessaryDay() const override { return m_strip.TessaryDay(); }
        float Adjust() const override { return m_strip.Adjust(); }
        int16_t TessaryHour() const override { return m_strip.TessaryHour(); }

      private:
        const frmMain& m_strip;
    };
    StripClockView m_clockView{*this};

    // Taken at start-up; 0 when the work area could not be read then.
    float sngWorkAreaHeight = 0.0F;
    // The room the row keeps for the moongate's state, where it starts, and how wide the state's caption was when
    // last centred in it.
    float m_moonGateStateLeft = 0.0F;
    float m_moonGateStateRoom = 0.0F;
    float m_laidOutMoonGateLabelWidth = -1.0F;
    float sngLastLeft = 0.0F;
    float sngLastTop = 0.0F;
    // The last snap asked for, from where to where: a window manager that keeps the window from going there gets
    // no second request for the same move.
    WindowPlace m_snapFrom{-1, -1};
    WindowPlace m_snapTo{-1, -1};

    // What the labels were last formatted from, so a tick that changes nothing formats nothing.
    int64_t m_shownRealSecond = -1;
    // The clock as the timer's run began, for the moment of the next run.
    std::optional<platform::LocalDateTime> m_tickFrom;
    int16_t m_shownTitleDay = -1;
    int32_t m_shownGameMinute = -1;
    int16_t m_shownSector = -1;
    int16_t m_shownTipPosition = -1;

    // The job monitor window last opened; once closed it stays hidden until the next opening replaces it.
    std::unique_ptr<frmArbeit> m_frmArbeit;
    // The open weekday popup and timetable, if any, and the clock the popup's five seconds are measured on.
    QPointer<frmWDDescription> m_weekdayPopup;
    QPointer<frmMoongateList> m_moongateList;
    QPointer<frmCalibrate> m_calibrate;
    // The real minute the kernel was last asked about the clock's synchronisation in, and the real date's own
    // tooltip while the warning stands in for it.
    int64_t m_syncCheckedMinute = -1;
    QString m_realTip;
    std::unique_ptr<alerts::AlertService> m_alerts;
    platform::SystemMonotonicClock m_elapsedClock;
    // Last, so that it ends first: the window's own destruction hides it, which no handler must hear of.
    std::unique_ptr<platform::VisibilityWatch> m_sight;
};
