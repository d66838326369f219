#include "moongate/frmMoongateList.h"

#include <QMouseEvent>
#include <QTimer>
#include <utility>

#include "clock/RealDate.h"
#include "clock/WakeSchedule.h"
#include "common/WindowText.h"
#include "common/modCommon.h"
#include "moongate/Destinations.h"
#include "moongate/Rotation.h"
#include "platform/widgets/Colours.h"
#include "platform/windowing/Screen.h"
#include "platform/windowing/WindowSystem.h"

namespace {

const QString& fontName() {
    static const QString name = QStringLiteral("ＭＳ ゴシック");
    return name;
}

// The mark of a watched destination: in the row's own colours, so it stands out as well as the text does in any
// colours the user chose, and inverted with the rest of the row when the row is highlighted.
const QString& watchMark() {
    static const QString mark = QStringLiteral("●");
    return mark;
}

// What a screen reader says for the mark, between the row's closing time and its destination.
const QString& spokenWatchMark() {
    static const QString spoken = QStringLiteral("通知対象");
    return spoken;
}

}  // namespace

using namespace moongate;

frmMoongateList::frmMoongateList(QWidget& owner, const GameClockView& gameClock, DestinationWatch& watch,
                                 const platform::ClockSource& clock, QString settingsFolder,
                                 const platform::Desktop& desktop)
    : tmrOnceTimer(this, [this] { tmrOnceTimer_Timer(); }),
      // A timetable nobody sees makes no passes; it catches up when it comes back into sight.
      tmrPassTimer(this,
                   [this] {
                       if (m_sight->Seen()) tmrPassTimer_Timer();
                   }),
      mnuDestination(this, QStringLiteral("行き先のメニュー")),
      mnuDestinationWatch(mnuDestination, QStringLiteral("この行き先の開門を通知する"), true),
      mnuDestinationSetting(mnuDestination, QStringLiteral("通知の設定(&T)...")),
      shpMenuRow(this),
      m_gameClock(gameClock),
      m_watch(watch),
      m_clock(clock),
      m_settingsFolder(std::move(settingsFolder)),
      m_sight(desktop.WatchVisibility(*this)) {
    // Owned by the strip: it stays above it and goes with it.
    setParent(&owner, windowFlags());
    setObjectName(QStringLiteral("frmMoongateList"));
    makeRows();
    // Above the rows, and only while the destination's menu is open.
    shpMenuRow.setVisible(false);
    shpMenuRow.raise();
    connect(&mnuDestination, &QMenu::aboutToHide, this, [this] { shpMenuRow.setVisible(false); });
    // The clicks are read off the window as they come, before the toolkit rounds their points (see eventFilter).
    installEventFilter(this);
    // The menu has already turned the tick over when it reports the click: the tick is the choice.
    mnuDestinationWatch.onClick(this, [this] { mnuDestinationWatch_Click(); });
    mnuDestinationSetting.onClick(this, [this] { mnuDestinationSetting_Click(); });
    // A choice made here, in the alerts' settings or anywhere else shows in the marks at once.
    connect(&m_watch, &DestinationWatch::changed, this, [this] {
        if (m_stop) return;
        for (size_t i = 1; i < kElements; ++i) ShowWatchMark(i);
    });
    tmrOnceTimer.setEnabled(false);
    tmrPassTimer.setInterval(100);
    schedulePasses();
}

void frmMoongateList::makeRows() {
    // The design templates, element 0 of each array; the rows copy them.
    struct Template {
        LabelColumn& array;
        float left, top, width, height;
        bool centred;
    };
    const Template templates[] = {
        {lblOpen, 60, 60, 975, 195, false},
        {lblFrom, 1080, 60, 300, 180, true},
        {lblClose, 1380, 60, 975, 195, false},
        {lblWatch, 2400, 60, 240, 195, true},
        {lblMoongate, 2940, 60, 1635, 195, false},
    };
    // Made row by row: a screen reader reads a window's controls in the order they were made, and so reads each
    // row's opening, closing, mark and destination together.
    for (size_t i = 0; i < kElements; ++i) {
        for (const Template& design : templates) {
            auto& element = design.array[i];
            element = std::make_unique<platform::Label>(this);
            element->Move(design.left, design.top, design.width, design.height);
            element->setCentred(design.centred);
        }
    }
    for (size_t i = 1; i < kElements; ++i) {
        lblMoongate[i]->installEventFilter(this);
        lblWatch[i]->setSpokenCaption(spokenWatchMark());
    }
}

void frmMoongateList::schedulePasses() {
    // Each tick of the strip's game clock brings a pass: they bring every new second, game day and offset. By
    // itself the first row turns only at game 06:00 and 18:00, so between ticks the pass timer sleeps until the
    // next of those. A pass runs only while the timer is enabled, from the first pass to the close.
    connect(&m_gameClock, &GameClockView::movedOn, this, [this] { tmrPassTimer.fireNow(); });
    tmrPassTimer.followMoments([this] {
        if (!m_sight->Seen()) return platform::Timer::kNoMoment;
        const double now = m_clock.now().exactSeconds;
        return millisecondsUntil(
            now, nextTimetableChange(m_today, m_d, m_gameClock.TessaryDay(), now, m_gameClock.Adjust()));
    });
    // Back in sight, a pass runs before the first frame is painted, so that frame shows the present title and rows.
    connect(m_sight.get(), &platform::VisibilityWatch::changed, this, [this] {
        if (m_sight->Seen()) {
            tmrPassTimer.fireNow();
        } else {
            tmrPassTimer.reschedule();
        }
    });
}

std::array<frmMoongateList::LabelColumn*, 5> frmMoongateList::columns() {
    return {&lblOpen, &lblFrom, &lblClose, &lblWatch, &lblMoongate};
}

void frmMoongateList::Form_Load() {
    setCaption(QStringLiteral("リアル24時間分のムーンゲート"));

    m_names = readDestinations(m_settingsFolder).whole;

    m_backColor = GetBackColor(m_settingsFolder);
    m_foreColor = GetForeColor(m_settingsFolder);
    platform::SetFormColours(*this, m_backColor, m_foreColor);
    layOutRows();
    for (LabelColumn* labels : columns()) (*labels)[0]->setVisible(false);

    setHeight(lblOpen[1]->Height() * kTimetableRows + 480);
    setWidth(lblOpen[1]->Width() + 60 + lblFrom[1]->Width() + lblClose[1]->Width() + 60 + lblWatch[1]->Width() +
             lblMoongate[1]->Width() + 240);
    setLeft((platform::ScreenWidth() - Width()) / 2);
    setTop((platform::ScreenHeight() - Height()) / 2);

    m_stop = false;
    tmrOnceTimer.setInterval(50);
    tmrOnceTimer.setEnabled(true);
}

void frmMoongateList::layOutRows() {
    // The five labels of a row, left to right; each starts a gap after the one to its left, the first at the
    // window's margin.
    struct Column {
        LabelColumn& labels;
        float gap;
        float height;         // 0: that of the row's opening label
        bool autoSize;        // the width follows the text
        const char* caption;  // UTF-8; nullptr: the passes fill it
        float width;          // 0: the template's
    };
    const Column layout[] = {
        {lblOpen, 60, 180, false, nullptr, 1080},
        {lblFrom, 0, 180, true, " ～ ", 0},
        {lblClose, 0, 180, true, nullptr, 450},
        {lblWatch, 60, 0, false, nullptr, 0},
        {lblMoongate, 60, 0, false, nullptr, 0},
    };
    for (size_t i = 1; i < kElements; ++i) {
        const float top = i == 1 ? 60.0F : lblOpen[i - 1]->Top() + lblOpen[i - 1]->Height();
        const platform::Label* left = nullptr;
        for (const Column& column : layout) {
            platform::Label& label = *column.labels[i];
            label.setVisible(true);
            label.setLeft(left ? left->Left() + left->Width() + column.gap : column.gap);
            label.setHeight(column.height > 0 ? column.height : lblOpen[i]->Height());
            label.setBackColor(m_backColor);
            label.setForeColor(m_foreColor);
            label.setFontName(fontName());
            if (column.autoSize) label.setAutoSize(true);
            if (column.caption) label.setCaption(QString::fromUtf8(column.caption));
            label.setTop(top);
            if (column.width > 0) label.setWidth(column.width);
            left = &label;
        }
    }
}

void frmMoongateList::tmrOnceTimer_Timer() {
    if (m_stop) return;
    tmrOnceTimer.setEnabled(false);
    // The passes come with the strip's ticks and, between them, from a timer of their own; the message loop runs
    // between passes.
    tmrPassTimer_Timer();
    if (m_stop) return;
    tmrPassTimer.setEnabled(true);
    // The title shows the seconds. Once the window manager has framed the window (a second is plenty), the
    // title's changes need not come back to the program as events.
    QTimer::singleShot(1000, this, [this] {
        if (!m_stop) platform::IgnorePropertyChanges(*this);
    });
}

void frmMoongateList::tmrPassTimer_Timer() {
    if (m_stop) return;
    const platform::LocalDateTime now = m_clock.now();

    const int64_t second = secondKey(now);
    if (second != m_shownTitleSecond) {
        m_shownTitleSecond = second;
        const QString title = timetableTitle(now);
        if (Caption() != title && !m_stop) setCaption(title);
    }

    const int64_t dateKey = (int64_t{now.year} * 100 + now.month) * 100 + now.day;
    if (dateKey != m_dateKey) {
        m_dateKey = dateKey;
        m_today = daySerial(now.year, now.month, now.day);
        m_d = realDayCount(now.year, now.month, now.day);
    }
    const FirstGate gate =
        firstGate(m_today, m_d, m_gameClock.TessaryDay(), now.secondsSinceMidnight, m_gameClock.Adjust());

    m_rows[1] = gate.row;
    if (!m_shownAny[1] || gate.opened != m_shownFirstOpened || gate.row.opening != m_shown[1].opening) {
        m_shownAny[1] = true;
        m_shownFirstOpened = gate.opened;
        m_shown[1] = gate.row;
        const QString text = gate.opened ? openedText() : openingText(gate.row.opening);
        if (lblOpen[1]->Caption() != text) {
            lblOpen[1]->setCaption(text);
            lblClose[1]->setCaption(closingText(gate.row.closing));
            // At the first pass and whenever row 1 turns (game 06:00 and 18:00): highlights end.
            ResetRowColors();
        }
    }
    lblMoongate[1]->setCaption(nameAt(m_names, gate.row.destination));
    ShowWatchMark(1);

    if (m_stop) return;
    showRows();
    if (m_stop) tmrPassTimer.setEnabled(false);
}

void frmMoongateList::showRows() {
    for (size_t i = 2; i < kElements; ++i) {
        const TimetableRow row = nextRow(m_rows[i - 1]);
        m_rows[i] = row;
        TimetableRow& shown = m_shown[i];
        const bool first = !m_shownAny[i];
        m_shownAny[i] = true;
        if (first || row.opening != shown.opening) {
            shown.opening = row.opening;
            setIfChanged(*lblOpen[i], openingText(row.opening));
        }
        if (first || row.closing != shown.closing) {
            shown.closing = row.closing;
            setIfChanged(*lblClose[i], closingText(row.closing));
        }
        if (first || row.destination != shown.destination) {
            shown.destination = row.destination;
            setIfChanged(*lblMoongate[i], nameAt(m_names, row.destination));
            ShowWatchMark(i);
        }
    }
}

void frmMoongateList::lblMoongate_Click(int16_t index) {
    if (index < 1 || index > kTimetableRows) return;
    const QString text = lblMoongate[static_cast<size_t>(index)]->Caption();
    for (size_t i = 1; i < kElements; ++i) {
        const bool same = lblMoongate[i]->Caption() == text;
        for (LabelColumn* labels : columns()) {
            platform::Label& label = *(*labels)[i];
            label.setBackColor(same ? m_foreColor : m_backColor);
            label.setForeColor(same ? m_backColor : m_foreColor);
        }
    }
}

void frmMoongateList::lblMoongate_MouseUp(int16_t index, Qt::MouseButton button) {
    if (button != Qt::RightButton || index < 1 || index > kTimetableRows || m_stop) return;
    // The menu acts on the name the row showed when it opened, whatever the passes show while it is open, and
    // says which. A row beyond a short list has no destination to watch. The item stays one that is ticked while
    // the destination is watched: its caption names what the tick means, so unticking it stops the alerts.
    const auto row = static_cast<size_t>(index);
    m_menuName = lblMoongate[row]->Caption();
    mnuDestinationWatch.setCaption(
        m_menuName.isEmpty() ? QStringLiteral("この行き先の開門を通知する")
                             : QString(m_menuName).replace(QLatin1Char('&'), QStringLiteral("&&")) +
                                   QStringLiteral("の開門を通知する"));
    mnuDestinationWatch.setEnabled(!m_menuName.isEmpty());
    mnuDestinationWatch.setChecked(!m_menuName.isEmpty() && m_watch.isWatched(m_menuName));
    markMenuRow(row);
    mnuDestination.ShowAtMouse();
}

void frmMoongateList::markMenuRow(size_t i) {
    // Around the whole row, in the row's own text colour, which stands out on its background highlighted or not.
    const QRect first = lblOpen[i]->geometry();
    const QRect last = lblMoongate[i]->geometry();
    shpMenuRow.setGeometry(first.left(), first.top(), last.right() + 1 - first.left(), first.height());
    shpMenuRow.setBorderColor(lblMoongate[i]->ForeColor());
    shpMenuRow.setVisible(true);
    shpMenuRow.raise();
}

int16_t frmMoongateList::destinationRowAt(QPointF point) const {
    for (size_t i = 1; i < kElements; ++i) {
        const QRect area = lblMoongate[i]->geometry();
        // Each row's area takes its top and left edge and not its bottom and right one, so a point on the line
        // between two rows belongs to one of them only: the lower.
        if (point.x() >= area.left() && point.x() < area.left() + area.width() && point.y() >= area.top() &&
            point.y() < area.top() + area.height()) {
            return static_cast<int16_t>(i);
        }
    }
    return 0;
}

bool frmMoongateList::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == this) {
        // The window's own window on the screen exists once it shows.
        if (type == QEvent::Show && windowHandle() != nullptr && windowHandle() != m_watchedWindow) {
            m_watchedWindow = windowHandle();
            m_watchedWindow->installEventFilter(this);
        }
        return platform::Form::eventFilter(watched, event);
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick) {
        return platform::Form::eventFilter(watched, event);
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The toolkit gives a click to the label under the point rounded to whole pixels, which on the last half pixel
    // of a row is the next row's, and hands the label only the rounded point: the row is found from the point as
    // the window gets it. A click that reaches a label by itself (sent to it) has its label's point.
    QPointF point = mouse->position();
    if (watched != m_watchedWindow) {
        auto* label = qobject_cast<QWidget*>(watched);
        if (label == nullptr) return false;
        point = label->mapTo(this, point);
    }
    const int16_t row = destinationRowAt(point);
    if (type != QEvent::MouseButtonRelease) {
        // Elsewhere in the window the toolkit deals with it as always.
        if (row == 0 && watched == m_watchedWindow) return false;
        mouse->accept();
        m_pressedRow = row;
        return true;
    }
    if (m_pressedRow == 0 && watched == m_watchedWindow) return false;
    mouse->accept();
    const int16_t pressed = m_pressedRow;
    m_pressedRow = 0;
    // A click is a press and a release on one row, as on a label of its own.
    if (row == 0 || row != pressed) return true;
    if (mouse->button() == Qt::LeftButton) {
        lblMoongate_Click(row);
    } else {
        lblMoongate_MouseUp(row, mouse->button());
    }
    return true;
}

void frmMoongateList::mnuDestinationWatch_Click() {
    if (m_menuName.isEmpty()) return;
    // A settings file that cannot take the choice still leaves it in force for the run; the alerts' settings
    // window is where that is said.
    m_watch.setWatched(m_menuName, mnuDestinationWatch.Checked());
}

void frmMoongateList::mnuDestinationSetting_Click() { m_watch.showSettings(); }

void frmMoongateList::ShowWatchMark(size_t i) {
    const QString name = lblMoongate[i]->Caption();
    setIfChanged(*lblWatch[i], !name.isEmpty() && m_watch.isWatched(name) ? watchMark() : QString());
}

void frmMoongateList::ResetRowColors() {
    for (LabelColumn* labels : columns()) {
        for (auto& label : *labels) {
            label->setBackColor(m_backColor);
            label->setForeColor(m_foreColor);
        }
    }
}

void frmMoongateList::Form_QueryUnload() {
    // No pass runs after a close request, and none touches the window again.
    m_stop = true;
    tmrOnceTimer.setEnabled(false);
    tmrPassTimer.setEnabled(false);
}
