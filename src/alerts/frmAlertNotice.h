#pragma once
// The program's own notice, for desktops where no notification service answers: a small window on top of the
// others near the bottom right corner of the strip's monitor, which takes no focus and goes away after ten
// seconds or at a click. Screen readers read it out as a notification as it appears.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/FormControls.h"
#include "platform/Screen.h"

class frmAlertNotice : public platform::Form {
  public:
    explicit frmAlertNotice(const platform::Desktop& desktop);

    // Shows the notice (or puts new texts into the one showing) beside the strip's place, for ten seconds again.
    void ShowNotice(const QString& summary, const QString& body, const QRect& strip);
    void tmrClose_Timer();

    platform::Label lblSummary;
    platform::TextBlock lblBody;
    platform::Timer tmrClose;

  protected:
    void Form_MouseUp(Qt::MouseButton button) override;
    void Form_QueryUnload() override;

  private:
    const platform::Desktop& m_desktop;
};

// Where a notice of a size goes: the bottom right corner of the work area of the screen that holds the centre of
// the strip (in pixels), a margin inside it; the primary screen's when no screen holds it.
QPoint NoticePlace(const std::vector<platform::ScreenArea>& screens, const QRect& strip, const QSize& size);

// How long a notice stays, in milliseconds.
constexpr int32_t kNoticeShownMs = 10000;
