#pragma once
// Which Horaweld.ini is the settings file. A copy of the program in a folder of its own (the build folder,
// `make install`, a copied folder) keeps the file beside itself. A program installed for everyone (nothing beside
// /usr/bin/horaweld) keeps each user's file in $XDG_CONFIG_HOME/horaweld, first made as a copy of the delivered
// file from $XDG_DATA_DIRS, and never writes beside itself, whoever runs it.
//
// The decision reads only what it is given and whether files exist; prepareSettingsLocation makes the folder and
// the first copy. Every settings object of the run goes through the location set with useSettingsLocation.
#include <QString>
#include <cstdint>

#include "platform/system/Environment.h"
#include "platform/system/UserId.h"

namespace settings {

enum class SettingsPlace : uint8_t {
    BesideProgram,  // the Horaweld.ini beside the program
    UserConfig,     // $XDG_CONFIG_HOME/horaweld/Horaweld.ini
    ReadOnly,       // a file that is read but never written: the run keeps its changes to itself
};

struct SettingsLocation {
    SettingsPlace place = SettingsPlace::BesideProgram;
    QString folder;         // the folder of the settings file, ending with '/'; empty: no location decided
    QString deliveredFile;  // the delivered Horaweld.ini found under $XDG_DATA_DIRS; empty when there is none
    QString problem;        // what is wrong (why nothing is written this run, a folder that was skipped), said
                            // on stderr at start-up, a line each; empty when all is well

    QString file() const { return folder.isEmpty() ? QString() : folder + QStringLiteral("Horaweld.ini"); }
    bool writable() const { return place != SettingsPlace::ReadOnly; }
};

// Decides where the settings file is, without changing anything (--help reports it too).
SettingsLocation decideSettingsLocation(const platform::LocationInputs& inputs);

// The delivered Horaweld.ini: the first one under the absolute folders of $XDG_DATA_DIRS (/usr/local/share and
// /usr/share when it is unset or empty); empty when there is none.
QString findDeliveredFile(const platform::Environment& environment);

// Makes the user's settings folder (mode 700) and, when there is no settings file yet, the byte-for-byte copy of
// the delivered one. A folder that cannot be made or written, or belongs to another user, turns the location
// into one that is read and never written: the user's file when one is there, otherwise the delivered file.
// A delivered file that cannot be read makes no file: the run has the built-in defaults, and a problem to say.
// uid is the user the program runs as.
SettingsLocation prepareSettingsLocation(const SettingsLocation& decided, platform::UserId uid);

// What a start would make of the decided location, found by the same checks and without making anything: the
// location prepareSettingsLocation would give, except for what only the copy itself can show (--help says it).
SettingsLocation checkSettingsLocation(const SettingsLocation& decided, platform::UserId uid);

// The location every settings object of this run writes through. An empty location (the default) puts no rule
// on any file. A settings file beside the program is read here, and its bytes are kept for the run.
void useSettingsLocation(const SettingsLocation& location);

// Called before every write to a settings file: false when the write must not happen (a read-only location).
// A missing file is first made whole again, so that the one change does not become the whole file: a per-user
// file from the delivered copy, a file beside the program from its bytes as they were at start-up. When that
// cannot be done (a delivered file that cannot be read), the write must not happen and the change stays for the
// run only; with nothing to make it from (no delivered file, an empty file), the change makes the file.
bool beforeSettingsWrite(const QString& fileName);

}  // namespace settings
