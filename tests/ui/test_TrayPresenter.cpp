#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "alerts/TrayPresenter.h"

namespace {

using alerts::PresentedNotice;
using alerts::PresentOutcome;

// A notification area that records what it was asked to do, and is there or not.
class RecordingArea final : public alerts::NoticeArea {
  public:
    QString why;  // empty: messages can be shown
    std::vector<QString> shown;
    int cleared = 0;

    QString unavailable() const override { return why; }
    void show(const QString& summary, const QString& body) override { shown.push_back(summary + '|' + body); }
    void clear() override { ++cleared; }
};

struct Heard {
    std::vector<PresentOutcome> outcomes;
    QString why;
    alerts::NoticePresenter::Answer answer() {
        return [this](PresentOutcome outcome, const QString& reason) {
            outcomes.push_back(outcome);
            why = reason;
            return true;
        };
    }
};

PresentedNotice notice(int64_t key, const char* summary) {
    return {key, false, 0, QString::fromUtf8(summary), QStringLiteral("10:00"), false};
}

TEST(TrayPresenter, ShowsEachNoticeInPlaceOfTheOneBefore) {
    RecordingArea area;
    alerts::TrayPresenter presenter;
    presenter.setArea(area);
    Heard first;
    presenter.present(notice(1, "Moonglow"), first.answer());
    EXPECT_EQ(first.outcomes, std::vector<PresentOutcome>{PresentOutcome::Shown});
    EXPECT_TRUE(presenter.shows(1));

    Heard second;
    presenter.present(notice(2, "Britain"), second.answer());
    EXPECT_EQ(second.outcomes, std::vector<PresentOutcome>{PresentOutcome::Shown});
    EXPECT_EQ(area.shown, (std::vector<QString>{QStringLiteral("Moonglow|10:00"), QStringLiteral("Britain|10:00")}));
    // The area holds one message: the first one's is gone, and withdrawing it leaves the second standing.
    EXPECT_FALSE(presenter.shows(1));
    presenter.withdraw(1);
    EXPECT_EQ(area.cleared, 0);
    EXPECT_TRUE(presenter.shows(2));

    presenter.withdraw(2);
    EXPECT_EQ(area.cleared, 1);
    EXPECT_FALSE(presenter.shows(2));
    presenter.withdraw(2);
    EXPECT_EQ(area.cleared, 1);
}

TEST(TrayPresenter, FailsWithTheReasonWhereNoAreaShowsMessages) {
    RecordingArea area;
    area.why = QStringLiteral("the desktop has no notification area");
    alerts::TrayPresenter presenter;
    presenter.setArea(area);
    Heard heard;
    presenter.present(notice(1, "Moonglow"), heard.answer());
    EXPECT_EQ(heard.outcomes, std::vector<PresentOutcome>{PresentOutcome::Failed});
    EXPECT_EQ(heard.why, area.why);
    EXPECT_TRUE(area.shown.empty());
    EXPECT_FALSE(presenter.shows(1));
}

// The tests run on a platform without a notification area: the system's area says so instead of showing nothing.
TEST(TrayPresenter, SystemAreaWithoutATrayGivesAReason) {
    const alerts::SystemNoticeArea area;
    EXPECT_FALSE(area.unavailable().isEmpty());
}

}  // namespace
