/*
 * Keeps no copy of the entry's state: showing the tick and toggling both ask the platform afresh.
 */
#include "strip/LoginStartItem.h"

#include "platform/desktop/LoginStart.h"

LoginStartItem::LoginStartItem(platform::PopupMenu& menu, platform::MenuItem& item) : m_item(item) {
    connect(&menu, &QMenu::aboutToShow, this, [this] { showEntryState(); });
    m_item.onClick(this, [this] { toggleEntry(); });
}

void LoginStartItem::showEntryState() {
    m_item.setChecked(platform::LoginStartOn(platform::LoginStartOfThisProcess()));
}

void LoginStartItem::toggleEntry() {
    // One start value serves both the query and the write, so both concern the same entry.
    const platform::LoginStart start = platform::LoginStartOfThisProcess();
    m_item.setChecked(platform::SetLoginStart(start, !platform::LoginStartOn(start)));
}
