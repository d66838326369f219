#pragma once
// One town's part-time-job timetable: which shops offer a job at each game hour from 6 to 18, and which of those
// hours the user watches. The timetable is fixed; only the watch marks are stored, one flag string per town in
// section Arbeit of the settings file.
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

#include "platform/widgets/CheckRows.h"

// The towns of the job monitor, regions 1 to kTownCount.
constexpr int32_t kTownCount = 5;

struct ArbeitSlot {
    QString ShopCodes;  // "---" when no job is offered, else one to three one-character shop codes
    bool Checked = false;
};

// The 13 slots of one town, indexed by the game hour 6..18.
class ArbeitSchedule {
  public:
    static constexpr int16_t LBound = 6;
    static constexpr int16_t UBound = 18;

    ArbeitSlot& operator[](int16_t hour) { return m_slots[static_cast<size_t>(hour - LBound)]; }
    const ArbeitSlot& operator[](int16_t hour) const { return m_slots[static_cast<size_t>(hour - LBound)]; }
    static bool Holds(int32_t hour) { return hour >= LBound && hour <= UBound; }

  private:
    std::array<ArbeitSlot, UBound - LBound + 1> m_slots{};
};

// The timetables are created and loaded at every start, but the job monitor that would use them stays
// disabled: Announce has no caller in the program, only its tests.
class clsArbeit {
  public:
    // settingsFolder holds Horaweld.ini and ends with a separator.
    explicit clsArbeit(QString settingsFolder);

    // Fills the timetable of region 1..kTownCount and loads the user's marks; always 0. Any other region leaves the town
    // without a name and without jobs, and reads nothing.
    int32_t Initialize(int32_t Region);
    // Takes the marks from the town's 13-row list (row r is game hour r + 6) and stores them. An hour without a
    // job is never stored or held as watched.
    void SetCheck(const platform::CheckRows& lstCheck);
    // True, with the announcement text, when the town offers a job at intHour and the user watches it.
    bool Announce(int16_t intHour, QString& strAnnounce) const;
    // A copy of the slots for the settings window; changing it does not change the timetable.
    ArbeitSchedule GetSchedule() const { return Slots; }

    QString TownName() const { return m_townName; }

  private:
    QString m_settingsFolder;
    QString m_townName;
    ArbeitSchedule Slots;
};

// A ShopCodes value as shop names joined by "/"; codes without a shop name stay as they are.
QString ExpandShopCodes(const QString& code);

// The town name of region 1..kTownCount; empty for any other region.
QString arbeitTownName(int32_t region);

// The program's job timetables, regions 1 to kTownCount at indexes 0 to kTownCount - 1. The main window creates them at start-up
// and releases them when it closes; the job monitor window uses them in between.
extern std::array<std::unique_ptr<clsArbeit>, kTownCount> g_Arbeit;

// Creates and loads the five timetables from the settings in settingsFolder.
void createArbeitTimetables(const QString& settingsFolder);
void releaseArbeitTimetables();
