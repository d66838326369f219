#include "platform/widgets/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace platform {

namespace {

struct Substitute {
    const char* face;
    // The stand-ins in order of preference; the first installed one is used.
    const char* candidates[4];
};

// The faces come from Debian's font packages (scripts/setup-debian.sh installs them).
constexpr Substitute kSubstitutes[] = {
    {"Tahoma", {"DejaVu Sans Condensed", "DejaVu Sans", "Liberation Sans", nullptr}},
    {"MS UI GOTHIC", {"IPAPGothic", "IPAGothic", "Noto Sans CJK JP", nullptr}},
    {"ＭＳ ゴシック", {"IPAGothic", "Noto Sans Mono CJK JP", nullptr, nullptr}},
    {"Script", {"Z003", "URW Chancery L", nullptr, nullptr}},
};

#ifdef Q_OS_WIN
// Windows knows no face called "Sans Serif" and gives such a name whatever face comes first (under Wine a serif
// one): its own sans serif of the dialogs, or that face's stand-in where it is missing.
constexpr const char* kWindowFamily = "Tahoma";
#else
// What Qt itself gives the windows where no platform theme names a font.
constexpr const char* kWindowFamily = "Sans Serif";
#endif
constexpr qreal kWindowPoints = 9;

}  // namespace

QFont WindowFont() {
    QFont font(QString::fromLatin1(kWindowFamily));
    font.setPointSizeF(kWindowPoints);
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}

void InstallFontSubstitutes() {
    // Installed faces only: the database knows nothing yet of the substitutes made here.
    const auto has = [](const QString& family) { return QFontDatabase::hasFamily(family); };
    for (const Substitute& substitute : kSubstitutes) {
        const QString face = QString::fromUtf8(substitute.face);
        if (has(face)) continue;
        QStringList present;
        for (const char* candidate : substitute.candidates) {
            if (candidate && has(QString::fromUtf8(candidate))) present << QString::fromUtf8(candidate);
        }
        if (!present.isEmpty()) QFont::insertSubstitutions(face, present);
    }
}

}  // namespace platform
