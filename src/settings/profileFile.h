#pragma once
// The settings engine's file on disk: reading its bytes, and replacing it atomically. Only the engine includes
// this header.
#include <sys/stat.h>

#include <QByteArray>
#include <QString>

namespace settings::ini {

enum class ReadResult { Ok, Missing, Failed };

// The file name as the system's calls take it.
QByteArray localPath(const QString& fileName);

// Reads the whole file into bytes and its status into info. Only a regular file is read.
ReadResult readBytes(const QByteArray& path, QByteArray& bytes, struct stat& info);

// Replaces the file at path by one holding bytes, with the owner and mode of old when the file existed.
// Returns false, leaving the old file as it was, when that fails.
bool replaceFile(QByteArray path, const QByteArray& bytes, const struct stat* old);

}  // namespace settings::ini
