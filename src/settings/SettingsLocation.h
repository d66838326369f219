#pragma once
// Which Horaweld.ini is the settings file. A copy of the program in a folder of its own (the build folder,
// `make install`, a copied folder) keeps the file beside itself. A program installed for everyone (nothing beside
// /usr/bin/horaweld) keeps each user's file in $XDG_CONFIG_HOME/horaweld, first made as a copy of the delivered
// file from $XDG_DATA_DIRS, and never writes beside itself, whoever runs it.
//
// The decision reads only what it is given and whether files exist; PrepareSettingsLocation makes the folder and
// the first copy. Every settings object of the run goes through the location set with UseSettingsLocation.
#include <sys/types.h>

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "platform/system/FileNames.h"

namespace settings {

// The variables the decision reads (HOME, XDG_CONFIG_HOME, XDG_DATA_DIRS, PATH), kept as the bytes the process
// got: a name that is no UTF-8 text must not reach the file system changed.
class Environment {
  public:
    static Environment OfThisProcess();

    void insert(const QString& name, const QString& value) { m_values.insert(name, value.toUtf8()); }
    void insert(const QString& name, const char* value) { m_values.insert(name, QByteArray(value)); }
    void insertBytes(const QString& name, const QByteArray& value) { m_values.insert(name, value); }
    void remove(const QString& name) { m_values.remove(name); }
    QByteArray bytes(const QString& name) const { return m_values.value(name); }

  private:
    QHash<QString, QByteArray> m_values;
};

using platform::ExactFileName;

// bytes for a message: every byte that is no UTF-8 text written as \xFF.
QString ShownBytes(const QByteArray& bytes);

// What the decision reads of the running process.
struct LocationInputs {
    Environment environment;
    QString programFolder;  // the folder of the running program, ending with '/'
    uid_t uid = 0;          // the user the program runs as
    QString accountHome;    // that user's home folder in the account database, for a HOME unset or relative
};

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

// The running process: its environment, its user and the user's home.
LocationInputs ThisProcess(const QString& programFolder);

// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute path, else .config in the home folder
// ($HOME when absolute, else the account's). Empty when no home folder is known, or when the variable that decides
// is no UTF-8 text; then refused names that variable and its value.
QString ConfigHome(const LocationInputs& inputs, QString* refused = nullptr);

// The absolute folders of $XDG_DATA_DIRS in their order (/usr/local/share and /usr/share when it is unset or
// empty), each ending with '/'. A folder whose name is no UTF-8 text is left out and added to skipped.
QStringList DataDirs(const Environment& environment, QList<QByteArray>* skipped = nullptr);

// Decides where the settings file is, without changing anything (--help reports it too).
SettingsLocation DecideSettingsLocation(const LocationInputs& inputs);

// The delivered Horaweld.ini: the first one under the absolute folders of $XDG_DATA_DIRS (/usr/local/share and
// /usr/share when it is unset or empty); empty when there is none.
QString FindDeliveredFile(const Environment& environment);

// Makes the user's settings folder (mode 700) and, when there is no settings file yet, the byte-for-byte copy of
// the delivered one. A folder that cannot be made or written, or belongs to another user, turns the location
// into one that is read and never written: the user's file when one is there, otherwise the delivered file.
// A delivered file that cannot be read makes no file: the run has the built-in defaults, and a problem to say.
// uid is the user the program runs as.
SettingsLocation PrepareSettingsLocation(const SettingsLocation& decided, uid_t uid);

// What a start would make of the decided location, found by the same checks and without making anything: the
// location PrepareSettingsLocation would give, except for what only the copy itself can show (--help says it).
SettingsLocation CheckSettingsLocation(const SettingsLocation& decided, uid_t uid);

// Makes folder and its missing parents with mode 700. Root makes none inside a folder of another user. Empty on
// success, else what went wrong.
QString MakePrivateFolder(const QString& folder, uid_t uid);

// Why MakePrivateFolder would fail for folder, found without making anything; empty when it would not.
QString CheckMakePrivateFolder(const QString& folder, uid_t uid);

// Why folder cannot hold files of uid's that nobody else can change: it must be a folder of uid's own, that uid
// can write and nobody else can, and every folder on the way to it (through links too) must be uid's or root's
// and closed to others, or sticky with the next step uid's or root's. Empty when it can.
QString CheckOwnFolder(const QString& folder, uid_t uid);

// Why file, when it is a symbolic link, must not be written through: its target must be a file of uid's own in a
// folder that passes CheckOwnFolder, reached only through folders and links nobody else can change. Empty when
// file is no link (or missing), or a link that may be followed.
QString CheckLinkedFile(const QString& file, uid_t uid);

// The location every settings object of this run writes through. An empty location (the default) puts no rule
// on any file. A settings file beside the program is read here, and its bytes are kept for the run.
void UseSettingsLocation(const SettingsLocation& location);

// Called before every write to a settings file: false when the write must not happen (a read-only location).
// A missing file is first made whole again, so that the one change does not become the whole file: a per-user
// file from the delivered copy, a file beside the program from its bytes as they were at start-up. When that
// cannot be done (a delivered file that cannot be read), the write must not happen and the change stays for the
// run only; with nothing to make it from (no delivered file, an empty file), the change makes the file.
bool BeforeSettingsWrite(const QString& fileName);

}  // namespace settings
