/*
 * Writes the text exactly as given, adding no line end.
 */
#include "platform/desktop/Console.h"

namespace platform {

void SayToUser(UserStream stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream == UserStream::Output ? stdout : stderr);
}

}  // namespace platform
