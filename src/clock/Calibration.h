#pragma once
// Setting the game clock from the game time the player reads in the game: reading the typed time, and the
// offset that makes the strip show it.
#include <QString>
#include <cstdint>

enum class TypedTimeError : int16_t { None, Empty, NotATime, HourOutOfRange, MinuteOutOfRange };

struct TypedTime {
    TypedTimeError error;
    int16_t hour;    // 0..23 when error is None
    int16_t minute;  // 0..59 when error is None
};

// "hh:mm" or "h:mm" on a 24-hour clock, blanks around it ignored. Full-width digits and "：" count as their
// ordinary forms, as a Japanese input method gives them.
TypedTime parseGameTime(const QString& text);

// What the dialog says of a typed time that cannot be used; empty for one that can.
QString typedTimeMessage(TypedTimeError error);

// The offset that puts the game clock, at this reading of the real seconds since midnight, in the middle of the
// game minute hour:minute: of all offsets that do, the one nearest the present one, so it moves the clock by at
// most half a game day either way. Only the change is worked out, so a fractional or huge offset keeps what it
// holds. The one exception: an offset so large that single precision cannot hit a game minute near it (beyond
// some 16 million seconds) is first brought nearer zero by whole real days, which changes nothing the strip
// shows, as few as single precision needs.
float calibratedAdjust(float realSeconds, float adjust, int16_t hour, int16_t minute);

// A change of the offset as the dialog shows it: "+12.34 秒", "-3.00 秒", "0.00 秒".
QString adjustChangeText(double change);
