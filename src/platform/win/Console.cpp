// The words of a run without a window on Windows. The program is of the graphical kind, so a command prompt that
// starts it neither waits for it nor lends it its console: the program asks for that console itself. The text
// then appears after the prompt has come back, as with every graphical program that writes there.
#include <windows.h>

#include "platform/desktop/Console.h"

namespace platform {

namespace {

// Whether the handle leads somewhere: a file or a pipe it was started with, or a console.
bool usable(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

bool writeConsole(HANDLE console, const QString& text) {
    DWORD mode = 0;
    if (::GetConsoleMode(console, &mode) == 0) return false;
    // In UTF-16, whatever the console's code page: the Japanese of a path shows as it is.
    const auto* data = reinterpret_cast<const wchar_t*>(text.utf16());
    DWORD left = static_cast<DWORD>(text.size());
    while (left > 0) {
        DWORD written = 0;
        if (::WriteConsoleW(console, data, left, &written, nullptr) == 0 || written == 0) return false;
        data += written;
        left -= written;
    }
    return true;
}

bool writeFile(HANDLE file, const QString& text) {
    // A file or a pipe gets the system's code page, as a redirected command-line program's output is read.
    const QByteArray bytes = text.toLocal8Bit();
    const char* data = bytes.constData();
    DWORD left = static_cast<DWORD>(bytes.size());
    while (left > 0) {
        DWORD written = 0;
        if (::WriteFile(file, data, left, &written, nullptr) == 0 || written == 0) return false;
        data += written;
        left -= written;
    }
    return true;
}

bool writeTo(HANDLE handle, const QString& text) { return writeConsole(handle, text) || writeFile(handle, text); }

}  // namespace

void SayToUser(UserStream stream, const QString& text) {
    std::fflush(stream == UserStream::Output ? stdout : stderr);
    const DWORD which = stream == UserStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
    const HANDLE given = ::GetStdHandle(which);
    if (usable(given) && writeTo(given, text)) return;
    // The console of the program that started this one, kept for the rest of the run (a second text goes there too).
    static bool attached = ::AttachConsole(ATTACH_PARENT_PROCESS) != 0;
    if (attached) {
        const HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                             nullptr, OPEN_EXISTING, 0, nullptr);
        if (console != INVALID_HANDLE_VALUE) {
            const bool done = writeConsole(console, text);
            ::CloseHandle(console);
            if (done) return;
        }
    }
    QString shown = text;
    while (shown.endsWith(QLatin1Char('\n'))) shown.chop(1);
    ::MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(shown.utf16()), L"Horaweld",
                  MB_OK | MB_SETFOREGROUND | (stream == UserStream::Output ? MB_ICONINFORMATION : MB_ICONWARNING));
}

}  // namespace platform
