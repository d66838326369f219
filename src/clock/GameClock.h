#pragma once
// The game clock of Tessary, derived from the real seconds since local midnight and the user's offset.
// One real second is 40 game seconds; a real day holds 40 game days of 36 real minutes each.
#include <QString>
#include <cstdint>

// The game day in real seconds: the clock below, its calibration and the moongate count with these, and with
// nothing else.
constexpr int32_t kRealSecondsPerDay = 86400;
constexpr int16_t kGameDaysPerRealDay = 40;
constexpr int32_t kRealSecondsPerGameDay = kRealSecondsPerDay / kGameDaysPerRealDay;  // 2160
constexpr int32_t kRealSecondsPerGameHour = kRealSecondsPerGameDay / 24;              // 90
constexpr double kRealSecondsPerGameMinute = kRealSecondsPerGameHour / 60.0;          // 1.5
constexpr int32_t kGameSecondsPerDay = 86400;
// Game 06:00 and 18:00, in real seconds into a game day: the moongate opens at the evening and closes at the
// morning of the next game day.
constexpr int32_t kGameMorning = 6 * kRealSecondsPerGameHour;
constexpr int32_t kGameEvening = 18 * kRealSecondsPerGameHour;

struct GameClock {
    float clockValue;     // real seconds plus the offset, brought into one real day, in hundredths
    int16_t day;          // 1..40
    int32_t secondOfDay;  // 0..86399
    int16_t hour;         // 0..23
    int16_t minute;       // 0..59
    // The game day the game time lies in, 1..40. The day number can run up to half a second ahead of it.
    int16_t timeDay;

    static GameClock at(float realSeconds, float adjust);
};

// The offset less whole real days, within (-86400, 86400): what the clock above makes of it, since a real day
// holds a whole number of game days and the clock brings every sum into one real day. Arithmetic that must not
// leave the range of its integers (the openings of the gate, on any clock) counts with this. A value that is no
// number counts as no offset.
double offsetWithinDay(float adjust);

// "Horaweld(7/40)"
QString titleText(int16_t day);

// "Alban Eiler 07:05 TT"
QString gameTimeText(const QString& weekdayName, int16_t hour, int16_t minute);

// Which of the sixteen compass sectors the shadows point to at a game second of the day: 1..16, or 0 when the
// value lies outside the day.
int16_t shadowSector(int32_t gameSecond);

// The Japanese compass name of the direction of shadows at a game second of the day; empty outside the day.
QString GetShadowDirection(int32_t gameSecond);

// The clock offset read from stored text (written with singleToText): the number the text begins with, 0 when it begins
// with none.
float adjustFromText(const QString& text);

// One click of the offset arrows moves the game clock one game minute (1.5 real seconds).
constexpr auto kAdjustStep = static_cast<float>(kRealSecondsPerGameMinute);
