#include "calibration/frmCalibrate.h"

#include <QKeyEvent>

#include "clock/Calibration.h"
#include "clock/GameClock.h"
#include "common/modCommon.h"
#include "platform/windowing/Screen.h"

namespace {

// The strip's game time with the day number its title carries: "Lughnasadh 04:18 TT  (25/40)".
QString stripText(const platform::LocalDateTime& now, float adjust) {
    const GameClock game = GameClock::at(now.secondsSinceMidnight, adjust);
    return gameTimeText(GetWeekdayName(now.dayOfWeek), game.hour, game.minute) +
           QStringLiteral("  (%1/40)").arg(game.day);
}

}  // namespace

frmCalibrate::frmCalibrate(QWidget* owner, RunningClock& gameClock, const platform::ClockSource& clock)
    : lblNowCaption(this),
      lblNow(this),
      lblGameTimeCaption(this),
      txtGameTime(this),
      lblFormat(this),
      lblPreviewCaption(this),
      lblPreview(this),
      lblChangeCaption(this),
      lblChange(this),
      lblMessage(this),
      cmdOK(this),
      cmdCancel(this),
      m_gameClock(gameClock),
      m_clock(clock) {
    // A fixed dialog frame without minimise and maximise boxes, not in the taskbar.
    setParent(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint);
    setObjectName(QStringLiteral("frmCalibrate"));
    setFixedSize(platform::TwipsToPixelsX(5640), platform::TwipsToPixelsY(3120));
    layOutLabels();
    layOutButtons();

    txtGameTime.onChange(this, [this] { txtGameTime_Change(); });
    connect(&cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(&cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(&m_gameClock, &GameClockView::movedOn, this, [this] { Refresh(); });
}

// The captions and the three value fields as designed: place and size in twips, caption, and whether each is a
// value field (bordered, centred, bold, on the window colour).
void frmCalibrate::layOutLabels() {
    struct Design {
        platform::Label& label;
        float left, top, width, height;
        const char* caption;
        bool valueField;
    };
    const Design designs[] = {
        {lblNowCaption, 120, 180, 1560, 180, "いまのテサリ時刻", false},
        {lblNow, 1800, 150, 3720, 270, "", true},
        {lblGameTimeCaption, 120, 600, 1560, 180, "ゲーム内の時刻", false},
        {lblFormat, 3120, 600, 2400, 180, "時:分（24 時間）", false},
        {lblPreviewCaption, 120, 1050, 1560, 180, "合わせた後", false},
        {lblPreview, 1800, 1020, 3720, 270, "", true},
        {lblChangeCaption, 120, 1470, 1560, 180, "Adjust の変化", false},
        {lblChange, 1800, 1440, 3720, 270, "", true},
    };
    for (const Design& design : designs) {
        design.label.Move(design.left, design.top, design.width, design.height);
        design.label.setCaption(QString::fromUtf8(design.caption));
        design.label.setAutoSize(!design.valueField);
        if (!design.valueField) continue;
        design.label.setBorder(true);
        design.label.setCentred(true);
        design.label.setBackColor(COLOR_WINDOW);
        design.label.setForeColor(COLOR_WINDOWTEXT);
        design.label.setFontName(QStringLiteral("Tahoma"));
        design.label.setFontBold(true);
    }
    txtGameTime.Move(1800, 540, 1200, 330);
    // Room for "23:59" and blanks around it; a longer text is no time anyway.
    txtGameTime.setMaxLength(16);
    txtGameTime.setAccessibleName(lblGameTimeCaption.Caption());
    lblMessage.Move(120, 1860, 5400, 600);
}

void frmCalibrate::layOutButtons() {
    cmdOK.setCaption(QStringLiteral("OK"));
    cmdOK.Move(2880, 2580, 1200, 375);
    cmdOK.setDefault(true);
    cmdCancel.setCaption(QStringLiteral("キャンセル"));
    cmdCancel.Move(4200, 2580, 1320, 375);
    cmdCancel.setCancel(true);
}

void frmCalibrate::Form_Load() {
    setCaption(QStringLiteral("ゲーム内時刻に合わせる"));
    setLeft((platform::ScreenWidth() - Width()) / 2);
    setTop((platform::ScreenHeight() - Height()) / 2);
    txtGameTime.setFocus();
    txtGameTime_Change();
}

void frmCalibrate::Refresh() {
    const platform::LocalDateTime now = m_clock.now();
    const float adjust = m_gameClock.Adjust();
    const QString shown = stripText(now, adjust);
    if (lblNow.Caption() != shown) lblNow.setCaption(shown);

    const TypedTime typed = parseGameTime(txtGameTime.Text());
    QString preview = QStringLiteral("--:--");
    QString change = QStringLiteral("--");
    if (typed.error == TypedTimeError::None) {
        const float calibrated = calibratedAdjust(now.secondsSinceMidnight, adjust, typed.hour, typed.minute);
        preview = stripText(now, calibrated);
        change = adjustChangeText(static_cast<double>(calibrated) - static_cast<double>(adjust));
    }
    if (lblPreview.Caption() != preview) lblPreview.setCaption(preview);
    if (lblChange.Caption() != change) lblChange.setCaption(change);
}

void frmCalibrate::txtGameTime_Change() {
    const TypedTime typed = parseGameTime(txtGameTime.Text());
    cmdOK.setEnabled(typed.error == TypedTimeError::None);
    // A new text is a new request: whatever was said of the last one no longer applies.
    lblMessage.setCaption(typedTimeMessage(typed.error));
    Refresh();
}

void frmCalibrate::cmdOK_Click() {
    const TypedTime typed = parseGameTime(txtGameTime.Text());
    if (typed.error != TypedTimeError::None) return;
    // Worked out at the moment of the click, from the offset the clock holds then.
    const float calibrated =
        calibratedAdjust(m_clock.now().secondsSinceMidnight, m_gameClock.Adjust(), typed.hour, typed.minute);
    if (m_gameClock.setAdjust(calibrated)) {
        close();
        return;
    }
    lblMessage.setCaption(QStringLiteral(
        "設定ファイルに書き込めないため、合わせた時刻を保存できませんでした。終了するまではこの時刻のままです。"));
    // The clock already runs on the new offset: there is nothing left to cancel.
    cmdCancel.setCaption(QStringLiteral("閉じる"));
    Refresh();
}

void frmCalibrate::cmdCancel_Click() { close(); }

void frmCalibrate::keyPressEvent(QKeyEvent* event) {
    if (platform::PressButtonForKey(*this, *event)) {
        event->accept();
        return;
    }
    platform::Form::keyPressEvent(event);
}
