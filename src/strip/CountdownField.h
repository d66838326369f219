#pragma once
// The popup menu's countdown item and the field it shows: the time until the gate opens or shuts, after the
// destination, on the strip's own ticks (its text changes with the real second, at which the strip wakes anyway).
// Off, the field is out of the row and the strip is as it always was.
#include <QObject>
#include <QString>
#include <functional>

#include "platform/system/ClockSource.h"
#include "platform/widgets/Controls.h"
#include "strip/ViewSettings.h"

class CountdownField : public QObject {
  public:
    // item is the menu's command; label the field; rearrange lays the row out again when the field comes or goes.
    CountdownField(platform::MenuItem& item, platform::Label& label, QString folder, std::function<void()> rearrange);

    // The tick from the settings file; the field follows it at the next arrangement.
    void load();
    bool shown() const { return m_item.Checked(); }
    // The text for a reading of the clock, assigned only when it differs.
    void show(const platform::LocalDateTime& now, float adjust);
    // Like the other options, the new state comes from what is stored.
    void toggle();

  private:
    platform::MenuItem& m_item;
    platform::Label& m_label;
    ViewSettings m_view;
    std::function<void()> m_rearrange;
};
