// Starting the clock at login on Windows: a value under the user's own Run key, which the shell reads at every
// login. The value is the program's name, so a copy moved to another folder takes the place of the old one's.
#include <windows.h>

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "platform/desktop/LoginStart.h"
#include "platform/system/AppInfo.h"

#ifndef HORAWELD_APP_ID
#error "HORAWELD_APP_ID names the desktop id; the build defines it"
#endif

namespace platform {

namespace {

const wchar_t* wide(const QString& text) { return reinterpret_cast<const wchar_t*>(text.utf16()); }

void sayFailure(const char* what, LSTATUS status) {
    std::fprintf(stderr, "horaweld: the login start could not be %s (Windows error %ld); it is left as it was\n", what,
                 static_cast<long>(status));
}

}  // namespace

QString DesktopId() { return QStringLiteral(HORAWELD_APP_ID); }

LoginStart LoginStartFor(const QString& runKey, const QString& program) {
    return {runKey, QStringLiteral("Horaweld"), program};
}

LoginStart LoginStartOfThisProcess() {
    const QString program = QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                         : AppPath() + QStringLiteral("horaweld.exe");
    return LoginStartFor(QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run"), program);
}

QString RunCommand(const QString& program) {
    return QLatin1Char('"') + QDir::toNativeSeparators(program) + QLatin1Char('"');
}

bool LoginStartOn(const LoginStart& start) {
    DWORD type = 0;
    const LSTATUS status = ::RegGetValueW(HKEY_CURRENT_USER, wide(start.runKey), wide(start.valueName),
                                          RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, &type, nullptr,
                                          nullptr);
    return status == ERROR_SUCCESS;
}

bool SetLoginStart(const LoginStart& start, bool on) {
    if (!on) {
        const LSTATUS status = ::RegDeleteKeyValueW(HKEY_CURRENT_USER, wide(start.runKey), wide(start.valueName));
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) sayFailure("removed", status);
        return LoginStartOn(start);
    }
    const QString command = RunCommand(start.program);
    // The size counts the closing null character.
    const auto bytes = static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t));
    const LSTATUS status =
        ::RegSetKeyValueW(HKEY_CURRENT_USER, wide(start.runKey), wide(start.valueName), REG_SZ, wide(command), bytes);
    if (status != ERROR_SUCCESS) sayFailure("written", status);
    return LoginStartOn(start);
}

}  // namespace platform
