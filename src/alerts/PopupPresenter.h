#pragma once
// Notices in the program's own window (frmAlertNotice), for desktops where no notification service answers. The
// window lists every notice it was given while it shows, one per key, the gate that opens first at the top; a
// window that has gone took its list with it.
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "alerts/NoticePresenter.h"
#include "alerts/frmAlertNotice.h"
#include "platform/windowing/Screen.h"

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

  private:
    void showList(bool fresh);

    const QWidget& m_strip;
    const platform::Desktop& m_desktop;
    std::unique_ptr<frmAlertNotice> m_window;
    // What the window shows while it shows, the most urgent first.
    std::vector<PresentedNotice> m_shown;
};

}  // namespace alerts
