#include "strip/CountdownField.h"

#include <utility>

#include "moongate/Schedule.h"

CountdownField::CountdownField(platform::MenuItem& item, platform::Label& label, QString folder,
                               std::function<void()> rearrange)
    : m_item(item), m_label(label), m_view(std::move(folder)), m_rearrange(std::move(rearrange)) {
    m_item.onClick(this, [this] { toggle(); });
}

void CountdownField::load() { m_item.setChecked(m_view.countdown()); }

void CountdownField::show(const platform::LocalDateTime& now, float adjust) {
    if (!shown()) return;
    // Before the real date's, whose paint, a moment later in the same tick, draws it too.
    const QString text = moongate::countdownText(moongate::gateCountdown(now, adjust));
    if (m_label.Caption() != text) m_label.setCaptionWithNextPaint(text);
}

void CountdownField::toggle() {
    // The opposite of what is stored, as the other options do; a file that refuses it keeps the choice for this run.
    const bool on = !m_view.countdown();
    m_view.storeCountdown(on);
    m_item.setChecked(on);
    m_rearrange();
}
