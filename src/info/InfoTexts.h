#pragma once
// The texts of the information windows: each weekday's effects and the version line.
#include <QString>
#include <QStringList>

#include "platform/system/AppInfo.h"

// The effects of a game weekday, one line each in display order; none for a name that is no weekday.
QStringList weekdayEffectLines(const QString& weekdayName);

// The lines joined with CR LF, none after the last.
QString weekdayEffectText(const QString& weekdayName);

// "Horaweld Ver1.21.00": the major number as it is, the minor and revision numbers with at least two digits.
QString versionCaption(const QString& title, const platform::AppVersion& version);

// The four credit lines of the version window, joined with CR LF.
QString creditText();
