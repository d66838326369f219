#include "platform/system/Environment.h"

namespace platform {

QString ShownBytes(const QByteArray& bytes) {
    QString shown;
    qsizetype i = 0;
    while (i < bytes.size()) {
        // The shortest run of bytes from here that is one whole character, if there is one.
        qsizetype length = 1;
        for (; length <= 4 && i + length <= bytes.size(); ++length) {
            const QByteArray run = bytes.mid(i, length);
            const QString text = QString::fromUtf8(run);
            if (!text.contains(QChar::ReplacementCharacter) && text.toUtf8() == run) break;
        }
        if (length <= 4 && i + length <= bytes.size()) {
            shown += QString::fromUtf8(bytes.mid(i, length));
            i += length;
        } else {
            shown += QStringLiteral("\\x") +
                     QString::number(uchar(bytes[i]), 16).toUpper().rightJustified(2, QLatin1Char('0'));
            ++i;
        }
    }
    return shown;
}

}  // namespace platform
