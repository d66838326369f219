#pragma once
// File names that come as bytes (the environment, the account database) and the toolkit's names for them.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <optional>

namespace platform {

// The file name that bytes stand for, when the program's file names hold it exactly (they are UTF-8 text to the
// toolkit, whatever the locale); nothing otherwise, so that a name never turns into that of another file.
inline std::optional<QString> ExactFileName(const QByteArray& bytes) {
    QString name = QFile::decodeName(bytes);
    if (QFile::encodeName(name) != bytes) return std::nullopt;
    return name;
}

}  // namespace platform
