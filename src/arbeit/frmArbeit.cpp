/*
 * Lays out one framed check list per town and carries the watch marks between those lists and the
 * shared g_Arbeit timetables. One index ties everything together: frame i, list i and g_Arbeit[i]
 * all belong to region i + 1, and a row is the game hour minus 6. Form_Load has to fill the rows
 * before the window closes, because Form_QueryUnload passes the same lists to SetCheck, which
 * stores their ticks.
 */
#include "arbeit/frmArbeit.h"

#include "arbeit/clsArbeit.h"
#include "platform/windowing/Animation.h"
#include "platform/windowing/Screen.h"
#include "platform/windowing/WindowPlace.h"
#include "platform/windowing/WindowSystem.h"

frmArbeit::frmArbeit(const GameClockView& gameClock)
    : fraTi(this),
      lstTi(&fraTi),
      fraTu(this),
      lstTu(&fraTu),
      fraDa(this),
      lstDa(&fraDa),
      fraBa(this),
      lstBa(&fraBa),
      fraIme(this),
      lstIme(&fraIme),
      m_gameClock(gameClock) {
    setCaption(QStringLiteral("Form1"));
    setObjectName(QStringLiteral("frmArbeit"));

    const std::array<platform::Frame*, kTownCount> frames = {&fraTi, &fraTu, &fraDa, &fraBa, &fraIme};
    const std::array<platform::CheckListBox*, kTownCount> boxes = lists();
    for (size_t i = 0; i < frames.size(); ++i) {
        // Positions are in twips: the last frame starts at 60 + 1620 * 4 = 6540 and ends at 8055,
        // inside the client width of 8145.
        frames[i]->Move(60.0F + 1620.0F * static_cast<float>(i), 60, 1515, 3255);
        frames[i]->setCaption(arbeitTownName(static_cast<int32_t>(i + 1)));
        boxes[i]->Move(180, 300, 1095, 2790);
    }

    // The design size is that of the client area; the frame comes on top of it.
    setFixedSize(platform::TwipsToPixelsX(8145), platform::TwipsToPixelsY(3405));
    // The toolkit's place for this window: the centre of the screen.
    setLeft((platform::ScreenWidth() - Width()) / 2);
    setTop((platform::ScreenHeight() - Height()) / 2);
}

// This order must match g_Arbeit, or one town's ticks would be stored under another.
std::array<platform::CheckListBox*, kTownCount> frmArbeit::lists() { return {&lstTi, &lstTu, &lstDa, &lstBa, &lstIme}; }

void frmArbeit::Form_Load() {
    setCaption(QStringLiteral("アルバイト監視設定"));

    const std::array<platform::CheckListBox*, kTownCount> boxes = lists();
    for (size_t i = 0; i < boxes.size(); ++i) {
        // A missing timetable leaves its list empty without shifting the other towns.
        if (!g_Arbeit[i]) continue;
        const ArbeitSchedule schedule = g_Arbeit[i]->GetSchedule();
        for (int16_t hour = ArbeitSchedule::LBound; hour <= ArbeitSchedule::UBound; ++hour) {
            boxes[i]->AddItem(schedule[hour].ShopCodes);
            // The row must exist before it can be ticked; hour 6 is row 0 and hour 18 is row 12.
            boxes[i]->setSelected(hour - ArbeitSchedule::LBound, schedule[hour].Checked);
        }
    }

    const float width = Width();
    const float height = Height();
    platform::RECT to{};
    to.left = platform::TwipsToNominalPixels((platform::ScreenWidth() - width) / 2);
    to.top = platform::TwipsToNominalPixels((platform::ScreenHeight() - height) / 2);
    to.right = to.left + platform::TwipsToNominalPixels(width);
    to.bottom = to.top + platform::TwipsToNominalPixels(height);
    // The animation grows from an empty rectangle at the screen's top left corner to the centred
    // window rectangle worked out above.
    platform::DrawAnimatedRects(*this, platform::IDANI_CAPTION, platform::RECT{0, 0, 0, 0}, to);

    const int16_t hour = m_gameClock.TessaryHour();
    // Hour 14 selects row 8 in all five lists; hour 3 has no row, so the selection is cleared with
    // -1.
    if (!ArbeitSchedule::Holds(hour)) {
        for (platform::CheckListBox* box : boxes) box->setListIndex(-1);
    } else {
        lstTi.setListIndex(hour - ArbeitSchedule::LBound);
        for (platform::CheckListBox* box : {&lstTu, &lstDa, &lstBa, &lstIme}) box->setListIndex(lstTi.ListIndex());
    }
}

void frmArbeit::Form_QueryUnload() {
    // A window already unloaded may still be asked once more, by the main window's close.
    if (m_unloaded) return;
    // Set before any work, so a repeated call neither animates nor stores again.
    m_unloaded = true;

    platform::RECT tray{};
    // Without a notification area only the animation is dropped; the ticks are still stored.
    if (platform::FindNotificationArea(tray)) {
        platform::DrawAnimatedRects(*this, platform::IDANI_CAPTION, platform::GetWindowRect(*this), tray);
    }

    const std::array<platform::CheckListBox*, kTownCount> boxes = lists();
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (g_Arbeit[i]) g_Arbeit[i]->SetCheck(*boxes[i]);
    }
}
