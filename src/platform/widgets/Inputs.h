#pragma once
// Input controls for settings windows, on Qt Widgets: a check box and a number box with arrows. Places and sizes in
// twips, as for the other controls. "&" in a caption marks its access key.
#include <QCheckBox>
#include <QSpinBox>
#include <cstdint>
#include <functional>

#include "platform/widgets/Controls.h"

namespace platform {

class CheckBox : public Placed<QCheckBox> {
  public:
    explicit CheckBox(QWidget* parent) : Placed<QCheckBox>(parent) {}
    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    bool Value() const { return isChecked(); }
    // Sets the tick without running the click handler.
    void setValue(bool ticked);
    // Runs handler when the user turns the tick over.
    void onClick(QObject* context, std::function<void()> handler);
};

// A whole number between two bounds, typed or stepped with the arrows.
class NumberBox : public Placed<QSpinBox> {
  public:
    explicit NumberBox(QWidget* parent) : Placed<QSpinBox>(parent) {}
    int32_t Value() const { return value(); }
    // Sets the number without running the change handler.
    void setValue(int32_t number);
    void setBounds(int32_t lowest, int32_t highest) { setRange(lowest, highest); }
    // Runs handler when the user changes the number.
    void onChange(QObject* context, std::function<void()> handler);
};

}  // namespace platform
