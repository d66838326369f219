#include "clock/RealDate.h"

#include <QLocale>

QString formatRealDate(const platform::LocalDateTime& now) {
    // Our weekdays count from Sunday = 1; the locale's from Monday = 1.
    const int localeDay = now.dayOfWeek == 1 ? 7 : now.dayOfWeek - 1;
    const QLatin1Char zero('0');
    return QStringLiteral("%1/%2/%3(%4) %5:%6:%7")
        .arg(now.year, 4, 10, zero)
        .arg(now.month, 2, 10, zero)
        .arg(now.day, 2, 10, zero)
        .arg(QLocale().dayName(localeDay, QLocale::ShortFormat))
        .arg(now.hour, 2, 10, zero)
        .arg(now.minute, 2, 10, zero)
        .arg(now.second, 2, 10, zero);
}
