#pragma once
// What the timetable needs of the alerts: which destinations are watched, a change of one of them, and the
// alerts' settings window. The alerts' service is one; the timetable knows only this. changed comes after every
// change of the choice, from whichever window it was made in.
#include <QObject>
#include <QString>

class DestinationWatch : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;

    // Whether an alert comes before each opening of the gate to name (a name as the timetable reads it).
    virtual bool isWatched(const QString& name) const = 0;
    // Watches name or stops watching it, for this run at once; false when the settings file could not store it.
    virtual bool setWatched(const QString& name, bool watched) = 0;
    // Opens the alerts' settings window, or brings the open one forward.
    virtual void showSettings() = 0;

  signals:
    void changed();
};
