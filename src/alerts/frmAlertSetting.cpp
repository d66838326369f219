/*
 * Lets the user choose which destinations raise a notice, how early, and whether with a sound. The
 * constructor lays out the controls and connects their signals; Form_Load, meant to run once on a
 * new window, then fills them from the alert service. A change by the user goes straight to a
 * setter of that service, and stored turns the setter's result into the status line. The service
 * owns the choices and has to outlive the window, which holds a reference to it.
 */
#include "alerts/frmAlertSetting.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include "alerts/AlertPlan.h"
#include "alerts/AlertService.h"

QString unstoredChoiceText() {
    return QStringLiteral("設定ファイルに書き込めないため、この選択は保存されません。この実行の間は有効です。");
}

QString nothingToWatchText() {
    return QStringLiteral("設定ファイルにムーンゲートの行き先がないため、通知する行き先はありません。");
}

frmAlertSetting::frmAlertSetting(QWidget& owner, alerts::AlertService& alerts)
    : lblDestinations(this),
      lstDestinations(this),
      lblNothing(this),
      lblLead(this),
      updLead(this),
      chkAtOpening(this),
      chkSound(this),
      cmdTest(this),
      cmdClose(this),
      lblStatus(this),
      m_alerts(alerts) {
    // Above the strip, and gone with it at the latest.
    setParent(&owner, windowFlags());
    setObjectName(QStringLiteral("frmAlertSetting"));

    lblDestinations.Move(120, 120, 3600, 240);
    lblDestinations.setCaption(QStringLiteral("通知する行き先"));
    lstDestinations.Move(120, 420, 3600, 4200);
    // Has the same corner as the list: Form_Load shows one of the two, depending on whether there
    // are names.
    lblNothing.Move(120, 420, 3600, 1200);
    lblNothing.setCaption(nothingToWatchText());
    lblLead.Move(3960, 420, 3600, 240);
    lblLead.setCaption(QStringLiteral("開門の何分前に通知するか"));
    updLead.Move(3960, 720, 1200, 330);
    updLead.setBounds(alerts::kLeadMin, alerts::kLeadMax);
    updLead.setSuffix(QStringLiteral(" 分"));
    chkAtOpening.Move(3960, 1260, 3600, 300);
    chkAtOpening.setCaption(QStringLiteral("開門時にもう一度通知する(&O)"));
    chkSound.Move(3960, 1680, 3600, 300);
    chkSound.setCaption(QStringLiteral("音を鳴らす(&S)"));
    cmdTest.Move(3960, 2280, 2100, 390);
    cmdTest.setCaption(QStringLiteral("テスト通知(&E)"));
    lblStatus.Move(3960, 2880, 3600, 1200);
    cmdClose.Move(5760, 4230, 1800, 390);
    cmdClose.setCaption(QStringLiteral("閉じる(&C)"));
    cmdClose.setDefault(true);
    cmdClose.setCancel(true);
    setFixedSize(platform::TwipsToPixelsX(7800), platform::TwipsToPixelsY(4860));

    // itemChanged also fires for ticks set by code, so m_loading has to be tested here; without it
    // showWatched would store what it has just read. The row number doubles as the index into
    // names(), because Form_Load adds the names in that order.
    connect(&lstDestinations, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!m_loading) lstDestinations_ItemCheck(lstDestinations.row(item));
    });
    updLead.onChange(this, [this] { updLead_Change(); });
    chkAtOpening.onClick(this, [this] { chkAtOpening_Click(); });
    chkSound.onClick(this, [this] { chkSound_Click(); });
    connect(&cmdTest, &QPushButton::clicked, this, [this] { cmdTest_Click(); });
    connect(&cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    // A choice made in another window shows here at once.
    connect(&m_alerts, &DestinationWatch::changed, this, [this] { showWatched(); });
}

// Appends the names without clearing the list first, so a second call on the same window would
// list them twice.
void frmAlertSetting::Form_Load() {
    m_loading = true;
    setCaption(QStringLiteral("開門の通知"));
    const QStringList& names = m_alerts.names();
    for (const QString& name : names) lstDestinations.AddItem(name);
    showWatched();
    lstDestinations.setVisible(!names.isEmpty());
    lblNothing.setVisible(names.isEmpty());
    updLead.setValue(m_alerts.choice().lead);
    chkAtOpening.setValue(m_alerts.choice().atOpening);
    chkSound.setValue(m_alerts.choice().sound);
    lblStatus.setCaption(QString());
    m_loading = false;
}

void frmAlertSetting::lstDestinations_ItemCheck(int32_t row) {
    // row() gives -1 for an item that is not in the list, and names().at() must not be called past
    // its end.
    if (row < 0 || row >= m_alerts.names().size()) return;
    stored(m_alerts.setWatched(m_alerts.names().at(row), lstDestinations.Selected(row)));
    // A name that stands twice in the list is one choice: its other rows follow.
    showWatched();
}

void frmAlertSetting::showWatched() {
    // The ticks the program sets are no choice of the user's.
    const bool loading = m_loading;
    // The earlier value is put back at the end rather than false: Form_Load calls this with the
    // flag already set and still has controls to fill.
    m_loading = true;
    const QStringList& names = m_alerts.names();
    // Bounded by both counts, since the rows date from Form_Load while the names are asked for
    // anew.
    for (int32_t row = 0; row < lstDestinations.ListCount() && row < names.size(); ++row) {
        lstDestinations.setSelected(row, m_alerts.isWatched(names.at(row)));
    }
    m_loading = loading;
}

void frmAlertSetting::updLead_Change() { stored(m_alerts.setLead(static_cast<int16_t>(updLead.Value()))); }

void frmAlertSetting::chkAtOpening_Click() { stored(m_alerts.setAtOpening(chkAtOpening.Value())); }

void frmAlertSetting::chkSound_Click() { stored(m_alerts.setSound(chkSound.Value())); }

void frmAlertSetting::cmdTest_Click() { m_alerts.sendTestNotice(); }

void frmAlertSetting::cmdClose_Click() { close(); }

// A choice that was written empties the line, so a warning from an earlier failure does not
// linger.
void frmAlertSetting::stored(bool written) { lblStatus.setCaption(written ? QString() : unstoredChoiceText()); }

// A key that pressed a button ends here; the others go on to the form's own handling.
void frmAlertSetting::keyPressEvent(QKeyEvent* event) {
    if (platform::PressButtonForKey(*this, *event)) {
        event->accept();
        return;
    }
    platform::Form::keyPressEvent(event);
}
