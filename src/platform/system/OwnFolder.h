#pragma once
// Folders of the user's own that nobody else can change, the rule every file the program writes for a user keeps
// to (the settings folder, the autostart folder): checking them, making them, and links that may be written
// through. On Windows, where folders carry access lists instead of owners and modes, the same questions are
// answered by what the running user may do there, tried.
#include <QString>

#include "platform/system/UserId.h"

namespace platform {

// Makes folder and its missing parents with mode 700. Root makes none inside a folder of another user. Empty on
// success, else what went wrong.
QString MakePrivateFolder(const QString& folder, UserId uid);

// Why MakePrivateFolder would fail for folder, found without making anything; empty when it would not.
QString CheckMakePrivateFolder(const QString& folder, UserId uid);

// Why folder cannot hold files of uid's that nobody else can change: it must be a folder of uid's own, that uid
// can write and nobody else can, and every folder on the way to it (through links too) must be uid's or root's
// and closed to others, or sticky with the next step uid's or root's. Empty when it can.
QString CheckOwnFolder(const QString& folder, UserId uid);

// Why file, when it is a symbolic link, must not be written through: its target must be a file of uid's own in a
// folder that passes CheckOwnFolder, reached only through folders and links nobody else can change. Empty when
// file is no link (or missing), or a link that may be followed.
QString CheckLinkedFile(const QString& file, UserId uid);

}  // namespace platform
