#pragma once
// What the windows' passes share: a text is assigned only when it differs from what is shown, and a pass formats
// a second's texts only once that real second has begun.
#include <QString>
#include <cstdint>

#include "platform/system/ClockSource.h"
#include "platform/widgets/Controls.h"
#include "platform/windowing/Form.h"

// An unchanged caption or title costs no repaint and no accessibility event.
inline void setIfChanged(platform::Label& label, const QString& text) {
    if (label.Caption() != text) label.setCaption(text);
}

inline void setIfChanged(platform::Form& form, const QString& text) {
    if (form.Caption() != text) form.setCaption(text);
}

// A number that differs from one real second to the next, without formatting the date; positive for every year from
// 0 on, so -1 can stand for "nothing shown yet". Months count as 31 days: the key only tells seconds apart.
inline int64_t secondKey(const platform::LocalDateTime& now) {
    const int64_t day = (int64_t{now.year} * 12 + now.month) * 31 + now.day;
    return day * 86400 + now.hour * 3600 + now.minute * 60 + now.second;
}
