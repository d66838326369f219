#include "clock/GameClock.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <string_view>

#include "common/Numeric.h"

namespace {

constexpr int32_t kHundredthsPerDay = kRealSecondsPerDay * 100;
// The divisor is the single-precision value nearest 0.025, so the scaled clock matches the stored-float arithmetic
// the day boundaries were drawn with.
constexpr float kRealSecondsPerGameSecond = 0.025F;

// The sum of real seconds and offset in hundredths of a second, as a 32-bit count. A sum whose hundredths would
// not fit is first reduced modulo one real day, which changes nothing the clock shows.
int32_t hundredthsOf(float realSeconds, float adjust) {
    const double sum = static_cast<double>(realSeconds) + static_cast<double>(adjust);
    const double scaled = sum * 100.0;
    constexpr double kLimit = static_cast<double>(std::numeric_limits<int32_t>::max());
    if (std::isfinite(scaled) && std::fabs(scaled) < kLimit) return toInteger<int32_t>(scaled);
    if (!std::isfinite(sum)) return 0;
    return toInteger<int32_t>(std::fmod(sum, double{kRealSecondsPerDay}) * 100.0);
}

}  // namespace

GameClock GameClock::at(float realSeconds, float adjust) {
    int32_t r = hundredthsOf(realSeconds, adjust) % kHundredthsPerDay;
    // A negative sum (a large negative offset just after midnight) wraps into the end of the previous day.
    if (r < 0) r += kHundredthsPerDay;

    GameClock clock{};
    clock.clockValue = static_cast<float>(static_cast<double>(r) / 100.0);

    // The day number comes from the unscaled clock value and the time from the scaled one, so the day moves on
    // up to half a real second before the game time reaches 00:00.
    const auto n = toInteger<int32_t>(clock.clockValue);
    clock.day = n == kRealSecondsPerDay ? kGameDaysPerRealDay : static_cast<int16_t>(n / kRealSecondsPerGameDay + 1);

    const auto gameSeconds =
        static_cast<float>(static_cast<double>(clock.clockValue) / static_cast<double>(kRealSecondsPerGameSecond));
    const auto m = toInteger<int32_t>(gameSeconds);
    clock.secondOfDay = m % kGameSecondsPerDay;
    clock.hour = static_cast<int16_t>(clock.secondOfDay / 3600);
    clock.minute = static_cast<int16_t>(clock.secondOfDay % 3600 / 60);
    clock.timeDay = static_cast<int16_t>(std::min<int32_t>(m / kGameSecondsPerDay + 1, kGameDaysPerRealDay));
    return clock;
}

double offsetWithinDay(float adjust) {
    if (!std::isfinite(adjust)) return 0.0;
    // fmod is exact: the result differs from the offset by whole real days only.
    return std::fmod(static_cast<double>(adjust), double{kRealSecondsPerDay});
}

QString titleText(int16_t day) { return QStringLiteral("Horaweld(%1/40)").arg(day); }

QString gameTimeText(const QString& weekdayName, int16_t hour, int16_t minute) {
    // Shown anew every game minute (1.5 real seconds), so built without a string per field.
    const char16_t time[] = {
        u' ',
        static_cast<char16_t>(u'0' + hour / 10 % 10),
        static_cast<char16_t>(u'0' + hour % 10),
        u':',
        static_cast<char16_t>(u'0' + minute / 10 % 10),
        static_cast<char16_t>(u'0' + minute % 10),
        u' ',
        u'T',
        u'T',
    };
    QString text;
    text.reserve(weekdayName.size() + static_cast<qsizetype>(std::size(time)));
    text.append(weekdayName).append(QStringView(time, static_cast<qsizetype>(std::size(time))));
    return text;
}

namespace {

constexpr int32_t kSectorLength = 5400;  // one and a half game hours

constexpr std::array<const char*, 16> kShadowDirections = {
    "南", "南南西", "南西", "西南西", "西", "西北西", "北西", "北北西",
    "北", "北北東", "北東", "東北東", "東", "東南東", "南東", "南南東",
};

}  // namespace

int16_t shadowSector(int32_t gameSecond) {
    if (gameSecond < 0 || gameSecond > kGameSecondsPerDay) return 0;
    // Sectors include both ends and the earlier one wins, so a boundary value belongs to the sector it closes.
    if (gameSecond == 0) return 1;
    return static_cast<int16_t>((gameSecond - 1) / kSectorLength + 1);
}

QString GetShadowDirection(int32_t gameSecond) {
    const int16_t sector = shadowSector(gameSecond);
    if (sector == 0) return {};
    return QString::fromUtf8(kShadowDirections[static_cast<size_t>(sector - 1)]);
}

float adjustFromText(const QString& text) {
    const QByteArray latin = text.trimmed().toLatin1();
    std::string_view digits(latin.constData(), static_cast<size_t>(latin.size()));
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    // Only plain decimal numbers count; from_chars would also take "inf" and "nan".
    if (digits.empty() ||
        !(std::isdigit(static_cast<unsigned char>(digits.front())) || digits.front() == '-' || digits.front() == '.')) {
        return 0.0F;
    }
    float value = 0.0F;
    const auto [ptr, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    (void)ptr;
    if (error != std::errc{} || !std::isfinite(value)) return 0.0F;
    return value;
}
