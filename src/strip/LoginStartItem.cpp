#include "strip/LoginStartItem.h"

#include "settings/LoginStart.h"

LoginStartItem::LoginStartItem(platform::PopupMenu& menu, platform::MenuItem& item) : m_item(item) {
    connect(&menu, &QMenu::aboutToShow, this, [this] { showEntryState(); });
    m_item.onClick(this, [this] { toggleEntry(); });
}

void LoginStartItem::showEntryState() {
    m_item.setChecked(settings::LoginStartOn(settings::LoginStartOfThisProcess()));
}

void LoginStartItem::toggleEntry() {
    const settings::LoginStart start = settings::LoginStartOfThisProcess();
    m_item.setChecked(settings::SetLoginStart(start, !settings::LoginStartOn(start)));
}
