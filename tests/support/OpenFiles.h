#pragma once
// Files held open by others, in each system's form (OpenFiles.cpp): a reader that opened a file the way the
// settings engine reads (on Windows sharing it for renames, so that a writer may put a new file in its place),
// which file a reader holds, and the lock a writer at work holds on its temporary file. No system header is
// included here: windows.h would turn the names of the engine's profile functions into its own.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>

// Which file a handle leads to: another after a replacement.
struct FileIdentity {
    uint64_t volume = 0;
    uint64_t index = 0;
    bool operator==(const FileIdentity&) const = default;
};

class OpenReader {
  public:
    explicit OpenReader(const QString& path);
    ~OpenReader();
    OpenReader(const OpenReader&) = delete;
    OpenReader& operator=(const OpenReader&) = delete;

    bool isOpen() const;
    QByteArray readAll();
    FileIdentity identity() const;

  private:
    void* m_handle = nullptr;  // Windows: the file's handle
    QFile m_file;              // elsewhere: the file
};

// Takes the lock a writer holds on its temporary file while it writes; true when it is held.
bool LockAsWriterAtWork(QFile& file);
