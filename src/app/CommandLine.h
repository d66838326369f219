#pragma once
// The command line: --help, --version and --no-click-through of our own, and the options Qt reads itself
// (-platform, -display, ...), which are left for Qt. Anything else is an error, reported before any window exists.
#include <QString>
#include <QStringList>
#include <cstdint>

#include "settings/SettingsLocation.h"

enum class CommandLineAction : uint8_t { Run, ShowHelp, ShowVersion, Refuse };

struct CommandLineRequest {
    CommandLineAction action = CommandLineAction::Run;
    QString error;  // for Refuse: one line saying what was wrong
    // For Run: --no-click-through, the way back to a strip that takes the clicks when no icon is left to reach
    // its menu from. The start stores click-through off before the strip shows.
    bool noClickThrough = false;
};

// Exit statuses, as the manual page lists them.
constexpr int kExitUsage = 2;

// arguments: the command line after the program's name.
CommandLineRequest ReadCommandLine(const QStringList& arguments);

// The text --help prints: usage, options, and the settings file a start would use and how (location as
// settings::checkSettingsLocation gives it).
QString UsageText(const settings::SettingsLocation& location);

// The short usage that follows an error message.
QString UsageLine();

// "Horaweld Ver1.21.00", as the version window shows it.
QString VersionText();
