#include "clock/Calibration.h"

#include <array>
#include <cmath>
#include <utility>

#include "clock/GameClock.h"

namespace {

// Below 2^24 single-precision values lie at most a second apart, so the nearest one to any moment is within half
// a second of it, well inside the game minute around it; room is left for a change of half a game day.
constexpr double kPrecise = 16777216.0 - kRealSecondsPerGameDay;

// A digit of either width, as its value; -1 for anything else.
int16_t digitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return static_cast<int16_t>(c - u'0');
    if (c >= u'０' && c <= u'９') return static_cast<int16_t>(c - u'０');
    return -1;
}

bool isColon(char16_t c) { return c == u':' || c == u'：'; }

// value brought into [0, period).
double wrapped(double value, double period) {
    double r = std::fmod(value, period);
    if (r < 0) r += period;
    return r < period ? r : 0.0;
}

// The change, at most half a game day either way, that brings a clock value to the middle of the game minute.
double changeToMinute(double clockValue, int16_t hour, int16_t minute) {
    const double target =
        hour * kRealSecondsPerGameHour + minute * kRealSecondsPerGameMinute + kRealSecondsPerGameMinute / 2;
    double change = target - wrapped(clockValue, kRealSecondsPerGameDay);
    if (change > kRealSecondsPerGameDay / 2) change -= kRealSecondsPerGameDay;
    if (change <= -kRealSecondsPerGameDay / 2) change += kRealSecondsPerGameDay;
    return change;
}

constexpr std::array<std::pair<TypedTimeError, const char*>, 4> kMessages = {{
    {TypedTimeError::Empty, "ゲーム内の時刻を入力してください（例 07:05）。"},
    {TypedTimeError::NotATime, "時刻は 時:分 の形で入力してください（例 07:05）。"},
    {TypedTimeError::HourOutOfRange, "時は 00 から 23 までです。"},
    {TypedTimeError::MinuteOutOfRange, "分は 00 から 59 までです。"},
}};

}  // namespace

TypedTime parseGameTime(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return {TypedTimeError::Empty, 0, 0};
    const QStringView typed(trimmed);
    qsizetype colon = -1;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        if (isColon(typed[i].unicode())) {
            colon = i;
            break;
        }
    }
    // One or two digits for the hour, exactly two for the minute.
    if (colon < 1 || colon > 2 || typed.size() != colon + 3) return {TypedTimeError::NotATime, 0, 0};
    int16_t hour = 0;
    for (qsizetype i = 0; i < colon; ++i) {
        const int16_t digit = digitValue(typed[i].unicode());
        if (digit < 0) return {TypedTimeError::NotATime, 0, 0};
        hour = static_cast<int16_t>(hour * 10 + digit);
    }
    int16_t minute = 0;
    for (qsizetype i = colon + 1; i < typed.size(); ++i) {
        const int16_t digit = digitValue(typed[i].unicode());
        if (digit < 0) return {TypedTimeError::NotATime, 0, 0};
        minute = static_cast<int16_t>(minute * 10 + digit);
    }
    if (hour > 23) return {TypedTimeError::HourOutOfRange, 0, 0};
    if (minute > 59) return {TypedTimeError::MinuteOutOfRange, 0, 0};
    return {TypedTimeError::None, hour, minute};
}

QString typedTimeMessage(TypedTimeError error) {
    for (const auto& [kind, message] : kMessages) {
        if (kind == error) return QString::fromUtf8(message);
    }
    return {};
}

float calibratedAdjust(float realSeconds, float adjust, int16_t hour, int16_t minute) {
    double present = std::isfinite(adjust) ? static_cast<double>(adjust) : 0.0;
    if (std::fabs(present) > kPrecise) {
        // Too large to hit the middle of a minute: the offset that shows the same time of day, whole real days
        // nearer zero, and of those the one nearest the present offset that single precision holds to a second.
        const double timeOfDay = std::fmod(present, kRealSecondsPerDay);
        const double days = std::floor((kPrecise - std::fabs(timeOfDay)) / kRealSecondsPerDay);
        present = timeOfDay + std::copysign(days * kRealSecondsPerDay, timeOfDay);
    }
    const double reading = static_cast<double>(realSeconds);
    return static_cast<float>(present + changeToMinute(reading + present, hour, minute));
}

QString adjustChangeText(double change) {
    const double hundredths = std::nearbyint(change * 100.0) / 100.0;
    QString text = QString::number(hundredths, 'f', 2);
    if (hundredths > 0) text.prepend(QLatin1Char('+'));
    if (hundredths == 0) text = QStringLiteral("0.00");
    return text + QStringLiteral(" 秒");
}
