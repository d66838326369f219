#include "clock/RealDate.h"

#include <QLocale>
#include <chrono>

namespace {

// Digits are written straight into a small buffer: the date is formatted every second, and building it from
// QString::arg would cost a string for every field.
char16_t* putDigits(char16_t* out, int32_t value, int digits) {
    for (int i = digits - 1; i >= 0; --i) {
        out[i] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    }
    return out + digits;
}

}  // namespace

QString formatRealDate(const platform::LocalDateTime& now) {
    // Our weekdays count from Sunday = 1; the locale's from Monday = 1.
    const int localeDay = now.dayOfWeek == 1 ? 7 : now.dayOfWeek - 1;
    const QString weekday = QLocale().dayName(localeDay, QLocale::ShortFormat);

    char16_t head[11];
    char16_t* out = putDigits(head, now.year % 10000, 4);
    *out++ = u'/';
    out = putDigits(out, now.month, 2);
    *out++ = u'/';
    out = putDigits(out, now.day, 2);
    *out++ = u'(';
    char16_t tail[10];
    char16_t* end = tail;
    *end++ = u')';
    *end++ = u' ';
    end = putDigits(end, now.hour, 2);
    *end++ = u':';
    end = putDigits(end, now.minute, 2);
    *end++ = u':';
    end = putDigits(end, now.second, 2);

    QString text;
    text.reserve(static_cast<qsizetype>((out - head) + weekday.size() + (end - tail)));
    text.append(QStringView(head, out - head)).append(weekday).append(QStringView(tail, end - tail));
    return text;
}

int32_t daySerial(int32_t year, int16_t month, int16_t day) {
    using namespace std::chrono;
    const sys_days date{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                        std::chrono::day{static_cast<unsigned>(day)}};
    return static_cast<int32_t>(date.time_since_epoch().count());
}
