#pragma once
// A desktop for window tests: screens of the test's choosing, queries that may fail, and a record of the
// messages it was asked to show instead of a modal box.
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/Screen.h"

class FakeDesktop final : public platform::Desktop {
  public:
    std::vector<platform::ScreenArea> screens{{{0, 0, 1280, 1024}, {0, 0, 1280, 994}, true}};
    bool queriesFail = false;
    mutable QStringList messages;

    bool QueryWorkArea(platform::RECT& area) const override {
        if (queriesFail) return false;
        area = screens.front().workArea;
        return true;
    }
    bool QueryCaptionHeight(int32_t& height) const override {
        if (queriesFail) return false;
        height = 20;
        return true;
    }
    std::vector<platform::ScreenArea> Screens() const override { return screens; }
    void ShowCriticalMessage(const QString& text) const override { messages << text; }
};
