#pragma once
// The moongate timetable: the next 40 openings of the gate, one row each with its opening, closing and
// destination, kept current while the window is open by passes that come with every tick of the strip's game
// clock and, between ticks, when row 1 turns by itself at game 06:00 and 18:00. A click on a destination
// highlights every row that leads there. Every row whose destination is watched for alerts carries a mark before
// the name; a right click on a destination opens a menu, named after it, to watch it or stop, and to open the
// alerts' settings; while that menu is open an outline marks its row. A click goes to the row whose area holds the
// pointer's point, also where the toolkit would round a point on the last half pixel of a row into the next.
#include <QPointer>
#include <QString>
#include <QWindow>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>

#include "moongate/DestinationWatch.h"
#include "clock/GameClockView.h"
#include "moongate/Schedule.h"
#include "platform/system/ClockSource.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/FormControls.h"
#include "platform/windowing/Form.h"
#include "platform/windowing/Screen.h"
#include "platform/windowing/Visibility.h"

class frmMoongateList : public platform::Form {
  public:
    // owner is the window it stays above and goes with; gameClock gives the game day and the clock offset and
    // brings a pass with each of its ticks; watch tells which destinations are watched and hears of every change;
    // settingsFolder holds Horaweld.ini and ends with a separator; desktop tells whether the window can be seen.
    frmMoongateList(QWidget& owner, const GameClockView& gameClock, DestinationWatch& watch,
                    const platform::ClockSource& clock, QString settingsFolder,
                    const platform::Desktop& desktop = platform::SystemDesktop());

    void Form_Load();
    // Fires once, 50 ms after the load, runs the first pass and starts the pass timer.
    void tmrOnceTimer_Timer();
    // One refresh pass: the title and the 40 rows for the present moment.
    void tmrPassTimer_Timer();
    void lblMoongate_Click(int16_t index);
    // The right button opens the destination's menu for the row's name.
    void lblMoongate_MouseUp(int16_t index, Qt::MouseButton button);
    void mnuDestinationWatch_Click();
    void mnuDestinationSetting_Click();
    // Whether the timetable can be seen: while it cannot, it makes no passes.
    const platform::VisibilityWatch& sight() const { return *m_sight; }

    // Element 0 of each array is the hidden design template; rows are 1 to 40.
    static constexpr size_t kElements = moongate::kTimetableRows + 1;
    using LabelColumn = std::array<std::unique_ptr<platform::Label>, kElements>;
    LabelColumn lblOpen;
    LabelColumn lblFrom;
    LabelColumn lblClose;
    // The mark of a watched destination, "●", before its name; empty in the other rows.
    LabelColumn lblWatch;
    LabelColumn lblMoongate;
    platform::Timer tmrOnceTimer;
    // Between the strip's ticks it sleeps until row 1 next turns by itself.
    platform::Timer tmrPassTimer;

    platform::PopupMenu mnuDestination;
    platform::MenuItem mnuDestinationWatch;
    platform::MenuItem mnuDestinationSetting;
    // The name the open menu was opened for.
    QString DestinationMenuName() const { return m_menuName; }
    // The outline around the row of the open menu; hidden while no menu is open.
    platform::Shape shpMenuRow;

  protected:
    void Form_QueryUnload() override;
    // The destination labels' clicks, each given to the row whose area holds its point.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The design templates, element 0 of each array, and the 40 rows made from them, with their handlers.
    void makeRows();
    // The passes: with each tick of the strip's clock, at row 1's own turns between ticks, and on coming into sight.
    void schedulePasses();
    // Places, sizes and colours the rows' labels at load.
    void layOutRows();
    // The label arrays, left to right.
    std::array<LabelColumn*, 5> columns();
    void ResetRowColors();
    void showRows();
    // Row i's mark, for the name it shows now.
    void ShowWatchMark(size_t i);
    // The row whose destination label holds point (in the window's client area, with its fractions), 0 for none.
    int16_t destinationRowAt(QPointF point) const;
    void markMenuRow(size_t i);

    const GameClockView& m_gameClock;
    DestinationWatch& m_watch;
    const platform::ClockSource& m_clock;
    QString m_settingsFolder;
    QStringList m_names;
    QString m_menuName;
    // The row a button went down on, 0 for none.
    int16_t m_pressedRow = 0;
    // The window on the screen whose clicks are read before the toolkit's rounding.
    QPointer<QWindow> m_watchedWindow;
    int32_t m_backColor = 0;
    int32_t m_foreColor = 0;
    bool m_stop = false;

    // Each row's gate, and what its labels were last formatted from.
    std::array<moongate::TimetableRow, kElements> m_rows{};
    std::array<moongate::TimetableRow, kElements> m_shown{};
    std::array<bool, kElements> m_shownAny{};
    bool m_shownFirstOpened = false;
    int64_t m_shownTitleSecond = -1;
    int32_t m_today = 0;
    int32_t m_d = 0;
    int64_t m_dateKey = -1;
    // Last, so that it ends first: the window's own destruction hides it, which no handler must hear of.
    std::unique_ptr<platform::VisibilityWatch> m_sight;
};
