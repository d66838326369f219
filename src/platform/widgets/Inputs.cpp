/*
 * Sets both inputs' values with their signals blocked, and connects handlers that stop when their
 * context object is destroyed.
 */
#include "platform/widgets/Inputs.h"

#include <QSignalBlocker>

namespace platform {

void CheckBox::setValue(bool ticked) {
    const QSignalBlocker quiet(this);
    setChecked(ticked);
}

void CheckBox::onClick(QObject* context, std::function<void()> handler) {
    // Unlike toggled, clicked is not emitted by setChecked.
    connect(this, &QCheckBox::clicked, context, [handler = std::move(handler)] { handler(); });
}

void NumberBox::setValue(int32_t number) {
    const QSignalBlocker quiet(this);
    QSpinBox::setValue(number);
}

void NumberBox::onChange(QObject* context, std::function<void()> handler) {
    connect(this, &QSpinBox::valueChanged, context, [handler = std::move(handler)] { handler(); });
}

}  // namespace platform
