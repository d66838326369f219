#pragma once
// The file primitives the settings engine and the settings folder stand on: reading a whole file, replacing it
// atomically (a temporary file beside it, flushed to the disk, renamed over it, locked while it is written),
// putting a file only where no file is, and whether a file may be written. Errors are errno values on every
// system (the Windows forms translate theirs), so the callers' rules read the same everywhere.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <limits>

namespace platform {

enum class FileRead : uint8_t { Ok, Missing, Failed };

// What a read learned of a file, for the check before a write and for the file that replaces it.
struct FileFacts {
    uint32_t mode = 0;  // the permission bits (on Windows: the file's attributes)
    uint32_t owner = 0;
    uint32_t group = 0;
};

// Reads the whole file at fileName when it is a regular file of at most limit bytes; a FIFO or device in its
// place never hangs the call. Missing when there is no such file (or a path step is no folder); Failed, with
// the reason in error, when it cannot be read, is no regular file (EINVAL) or is bigger (EFBIG).
FileRead ReadWholeFile(const QString& fileName, QByteArray& bytes, FileFacts& facts, int& error,
                       qsizetype limit = std::numeric_limits<qsizetype>::max());

// True when the file that was read must not be written: it carries no write permission for anyone (the
// read-only mark, which stops every writer, root included), or this process may not write it.
bool FileRefusesWrites(const QString& fileName, const FileFacts& facts);

// Replaces the file by one holding bytes; through a symbolic link, the file it names. The new file keeps the
// owner and permissions of old when the file existed. False, leaving the old file as it was, when that fails.
bool ReplaceWholeFile(const QString& fileName, const QByteArray& bytes, const FileFacts* old);

enum class PutResult : uint8_t { Put, AlreadyThere, Failed };

// Puts a file holding bytes at target, only when no file has that name, so that a file made in the meantime is
// never replaced and no reader ever sees half a file. Without a mode the system's default for new files holds.
PutResult PutFileIfAbsent(const QString& target, const QByteArray& bytes, const uint32_t* mode, int& error);

// True when anything (a file, a folder, a link, even a broken one) has that name.
bool EntryExists(const QString& path);

// 0 when the file can be opened for reading, else the errno value of the failure.
int OpenForReadingError(const QString& path);

// The system's text for an errno value.
QString ErrorText(int error);

}  // namespace platform
