#pragma once
// Qt's own texts (the colour dialog's title and labels, standard buttons) in Japanese, like every text the
// windows show themselves.

namespace platform {

// Loads Qt's Japanese translations from where Qt keeps its translations, whatever the user's locale. False when
// they are not installed: Qt's texts then stay English. Call once, after the application object exists.
bool InstallToolkitTranslations();

}  // namespace platform
