#pragma once
// Starting the clock at login, the way desktops do it: a desktop entry named by the program's desktop id in the
// user's autostart folder, $XDG_CONFIG_HOME/autostart. The entry is the installed one (the menu's launcher)
// when that starts this very program, otherwise one written for this copy with its absolute path. The entry is
// written and removed only in an autostart folder of the user's own that nobody else can change, by the same rule
// as the settings folder; root leaves the folder of another user (a HOME kept by sudo) alone.
// On Windows it is a value named after the program under the user's own Run key, holding this copy's path in
// quotes: HKEY_CURRENT_USER, Software\Microsoft\Windows\CurrentVersion\Run.
#include <QString>

#ifndef _WIN32
#include <sys/types.h>

#include "platform/system/Environment.h"
#endif

namespace platform {

// The desktop id: the name of the menu's launcher and of the autostart entry, without ".desktop".
QString DesktopId();

#ifdef _WIN32
struct LoginStart {
    QString runKey;     // the key under HKEY_CURRENT_USER that holds the value
    QString valueName;  // the value's name
    QString program;    // the running program, an absolute path
};

// Where the value goes and what it starts.
LoginStart LoginStartFor(const QString& runKey, const QString& program);

// The value's text for program: its path with the system's separators, in quotes (a path may hold spaces).
QString RunCommand(const QString& program);
#else
struct LoginStart {
    QString entryFile;       // the autostart entry; empty when no configuration folder is known
    QString installedEntry;  // the installed launcher under $XDG_DATA_DIRS/applications, or empty
    QString program;         // the running program, an absolute path
    uid_t uid = 0;           // the user the program runs as, who must own the autostart folder
};

// Where the entry goes and what it starts, for the given process.
LoginStart LoginStartFor(const LocationInputs& inputs, const QString& program);
#endif

// The running program's.
LoginStart LoginStartOfThisProcess();

// True when the entry is there and not switched off by Hidden=true (on Windows: the value is there).
bool LoginStartOn(const LoginStart& start);

// Writes the entry (on) or removes it (off). Returns whether the program now starts at login. An autostart folder
// that may not be used is left as it is, and one line on stderr says why.
bool SetLoginStart(const LoginStart& start, bool on);

#ifndef _WIN32
// A desktop entry that starts program.
QByteArray GeneratedEntry(const QString& program);

// program as the first word of an Exec line: quoted when it holds a character the line reserves, with the
// string escapes of a desktop entry.
QString ExecWord(const QString& program);
#endif

}  // namespace platform
