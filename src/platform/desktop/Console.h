#pragma once
// What a run that opens no window says to the user: --help, --version and a wrong option.
#include <QString>
#include <cstdio>

namespace platform {

enum class UserStream { Output, Error };

// Writes text to standard output or standard error. A program of Windows' graphical kind has neither unless it
// was started with them redirected: it writes to the console of the program that started it (a command prompt)
// when there is one, and shows the text in a message box when there is none (a double click). On other systems
// this is the plain write in the locale's encoding.
void SayToUser(UserStream stream, const QString& text);

}  // namespace platform
