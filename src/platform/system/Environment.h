#pragma once
// The user's folders as the desktop's base-directory rules name them, read from the environment the process got:
// the configuration home and the data folders. The settings file and the start at login both find their folders
// here.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/system/UserId.h"

namespace platform {

// The variables the folders are found by (HOME, XDG_CONFIG_HOME, XDG_DATA_DIRS, PATH), kept as the bytes the
// process got: a name that is no UTF-8 text must not reach the file system changed.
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

// bytes for a message: every byte that is no UTF-8 text written as \xFF.
QString ShownBytes(const QByteArray& bytes);

// What the folders are found from: the running process.
struct LocationInputs {
    Environment environment;
    QString programFolder;  // the folder of the running program, ending with '/'
    UserId uid = 0;         // the user the program runs as
    QString accountHome;    // that user's home folder in the account database, for a HOME unset or relative
                            // (on Windows: the user's roaming application data folder, for an unset APPDATA)
    bool programFolderWritable = true;  // Windows: whether a file can be made beside the program (tried)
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

}  // namespace platform
