#include "platform/desktop/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

bool InstallToolkitTranslations() {
    // One for the whole run, owned by the application.
    auto* translator = new QTranslator(QCoreApplication::instance());
    // "qt_ja" gathers the catalogues of Qt's modules, among them the one of its widgets and dialogs.
    if (!translator->load(QStringLiteral("qt_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace platform
