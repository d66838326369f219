#pragma once
// The popup menu's login-start item: its tick shows whether the autostart entry is there, read anew each time the
// menu is about to show, and choosing it adds or removes the entry.
#include <QObject>

#include "platform/widgets/Controls.h"

class LoginStartItem : public QObject {
  public:
    LoginStartItem(platform::PopupMenu& menu, platform::MenuItem& item);

    // The tick as the autostart folder has it now.
    void showEntryState();
    // Like the other options, the new state comes from what is stored (here: whether the entry is there), and
    // the tick shows what the folder holds afterwards, also when the entry could not be written.
    void toggleEntry();

  private:
    platform::MenuItem& m_item;
};
