#pragma once
// The program's own notice, for desktops where no notification service answers: a small window on top of the
// others near the bottom right corner of the strip's monitor, which takes no focus and goes away after ten
// seconds or at a click. It lists every notice that is due, one under the other, the most urgent first, and takes
// its title from that one. Screen readers read it out as a notification as it appears.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <memory>
#include <vector>

#include "platform/widgets/Controls.h"
#include "platform/windowing/Form.h"
#include "platform/widgets/FormControls.h"
#include "platform/windowing/Screen.h"

// One notice in the list: its first line, in bold, and its times.
struct NoticeText {
    QString summary;
    QString body;
};

class frmAlertNotice : public platform::Form {
  public:
    explicit frmAlertNotice(const platform::Desktop& desktop);

    // Shows the notices in this order (or puts them into the window showing) beside the strip's place; fresh
    // ones show for ten seconds again, a list that only lost a notice keeps the time it had left.
    void showNotices(const std::vector<NoticeText>& notices, const QRect& strip, bool fresh = true);
    void tmrClose_Timer();

    // One of each for every notice the window can show; those past the list are hidden.
    std::vector<std::unique_ptr<platform::Label>> lblSummary;
    std::vector<std::unique_ptr<platform::TextBlock>> lblBody;
    platform::Timer tmrClose;

  protected:
    void Form_MouseUp(Qt::MouseButton button) override;
    void Form_QueryUnload() override;

  private:
    const platform::Desktop& m_desktop;
};

// Where a notice of a size goes: the bottom right corner of the work area of the screen that holds the centre of
// the strip (in pixels), a margin inside it; the primary screen's when no screen holds it.
QPoint noticePlace(const std::vector<platform::ScreenArea>& screens, const QRect& strip, const QSize& size);

// How long a notice stays, in milliseconds.
constexpr int32_t kNoticeShownMs = 10000;
