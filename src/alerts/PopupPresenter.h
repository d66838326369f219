#pragma once
// Notices in the program's own window (frmAlertNotice), for desktops where no notification service answers. The
// window lists every notice it was given while it shows, one per key, the gate that opens first at the top; a
// window that has gone took its list with it. A notice with a sound plays the sound theme's notice sound (on
// Windows the system's default sound).
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "alerts/NoticePresenter.h"
#include "alerts/frmAlertNotice.h"
#include "platform/windowing/Screen.h"
#ifndef Q_OS_WIN
#include "platform/desktop/EventSound.h"
#endif

class QWidget;

namespace alerts {

class PopupPresenter final : public NoticePresenter {
  public:
    // strip is where the window goes (its monitor).
    PopupPresenter(const QWidget& strip, const platform::Desktop& desktop);
    ~PopupPresenter() override;

    // Shows at once; the answer hears Shown.
    void present(const PresentedNotice& notice, Answer answer) override;
    void withdraw(int64_t key) override;
    bool shows(int64_t key) const override;

    // The window while it shows, or none.
    frmAlertNotice* window() const;
#ifndef Q_OS_WIN
    // Another player of the notices' sound, for tests; libcanberra's until then.
    void setSoundPlayer(platform::EventSoundPlayer& player) { m_sound = &player; }
#endif

  private:
    void showList(bool fresh);
    void playSound();

    const QWidget& m_strip;
    const platform::Desktop& m_desktop;
    std::unique_ptr<frmAlertNotice> m_window;
    // What the window shows while it shows, the most urgent first.
    std::vector<PresentedNotice> m_shown;
#ifndef Q_OS_WIN
    platform::CanberraSound m_ownSound;
    platform::EventSoundPlayer* m_sound = &m_ownSound;
#endif
};

}  // namespace alerts
