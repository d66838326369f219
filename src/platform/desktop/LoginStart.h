#pragma once
// Starting the clock at login, the way desktops do it: a desktop entry named by the program's desktop id in the
// user's autostart folder, $XDG_CONFIG_HOME/autostart. The entry is the installed one (the menu's launcher)
// when that starts this very program, otherwise one written for this copy with its absolute path. The entry is
// written and removed only in an autostart folder of the user's own that nobody else can change, by the same rule
// as the settings folder; root leaves the folder of another user (a HOME kept by sudo) alone.
#include <sys/types.h>

#include <QString>

#include "platform/system/Environment.h"

namespace platform {

// The desktop id: the name of the menu's launcher and of the autostart entry, without ".desktop".
QString DesktopId();

struct LoginStart {
    QString entryFile;       // the autostart entry; empty when no configuration folder is known
    QString installedEntry;  // the installed launcher under $XDG_DATA_DIRS/applications, or empty
    QString program;         // the running program, an absolute path
    uid_t uid = 0;           // the user the program runs as, who must own the autostart folder
};

// Where the entry goes and what it starts, for the given process.
LoginStart LoginStartFor(const LocationInputs& inputs, const QString& program);

// The running program's.
LoginStart LoginStartOfThisProcess();

// True when the entry is there and not switched off by Hidden=true.
bool LoginStartOn(const LoginStart& start);

// Writes the entry (on) or removes it (off). Returns whether the program now starts at login. An autostart folder
// that may not be used is left as it is, and one line on stderr says why.
bool SetLoginStart(const LoginStart& start, bool on);

// A desktop entry that starts program.
QByteArray GeneratedEntry(const QString& program);

// program as the first word of an Exec line: quoted when it holds a character the line reserves, with the
// string escapes of a desktop entry.
QString ExecWord(const QString& program);

}  // namespace platform
