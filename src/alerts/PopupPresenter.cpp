/*
 * Keeps notices sorted by opening moment and hands the whole list to one window at each change.
 * present() adds a notice and withdraw() removes one, both ending in showList(). The list counts
 * only while the window is visible, so shows() asks window() first.
 */
#include "alerts/PopupPresenter.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>

namespace alerts {

PopupPresenter::PopupPresenter(const QWidget& strip, const platform::Desktop& desktop)
    : m_strip(strip), m_desktop(desktop) {}

PopupPresenter::~PopupPresenter() = default;

frmAlertNotice* PopupPresenter::window() const { return m_window && m_window->isVisible() ? m_window.get() : nullptr; }

bool PopupPresenter::shows(int64_t key) const {
    if (window() == nullptr) return false;
    return std::any_of(m_shown.begin(), m_shown.end(), [key](const PresentedNotice& n) { return n.key == key; });
}

void PopupPresenter::present(const PresentedNotice& notice, Answer answer) {
    if (!m_window) m_window = std::make_unique<frmAlertNotice>(m_desktop);
    // m_shown outlives a closed window; without this its old notices would return beside the new
    // one.
    if (window() == nullptr) m_shown.clear();
    const auto same = std::find_if(m_shown.begin(), m_shown.end(),
                                   [&notice](const PresentedNotice& n) { return n.key == notice.key; });
    // Erased before the place is sought, as opens may differ: with 100 and 300 listed, the first
    // key presented again at 400 goes last.
    if (same != m_shown.end()) m_shown.erase(same);
    // A notice of the same moment goes under the ones that came before it.
    const auto place =
        std::upper_bound(m_shown.begin(), m_shown.end(), notice,
                         [](const PresentedNotice& a, const PresentedNotice& b) { return a.opens < b.opens; });
    m_shown.insert(place, notice);
    if (notice.sound) playSound();
    showList(true);
    // NoticeDelivery passes an empty answer, and calling an empty std::function throws.
    if (answer) answer(PresentOutcome::Shown, QString());
}

void PopupPresenter::playSound() {
#ifdef Q_OS_WIN
    QApplication::beep();
#else
    // The sound the desktop's notices make, rather than the X bell, which most desktops keep silent.
    m_sound->Play(QStringLiteral("message-new-instant"), nullptr, {});
#endif
}

void PopupPresenter::withdraw(int64_t key) {
    // Also keeps showList() from using m_window before present() has made it.
    if (!shows(key)) return;
    m_shown.erase(
        std::remove_if(m_shown.begin(), m_shown.end(), [key](const PresentedNotice& n) { return n.key == key; }),
        m_shown.end());
    showList(false);
}

void PopupPresenter::showList(bool fresh) {
    std::vector<NoticeText> texts;
    for (const PresentedNotice& shown : m_shown) texts.push_back({shown.summary, shown.body});
    // After the last notice is withdrawn, texts is empty here.
    m_window->showNotices(texts, m_strip.frameGeometry(), fresh);
}

}  // namespace alerts
