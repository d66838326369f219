#pragma once
// A one-line text field the user types into, placed in twips like the other controls.
#include <QLineEdit>
#include <functional>

#include "platform/widgets/Controls.h"

namespace platform {

class TextBox : public Placed<QLineEdit> {
  public:
    explicit TextBox(QWidget* parent);

    QString Text() const { return text(); }
    // The Change event: handler runs on the message loop after every change of the text, typed or assigned.
    void onChange(QObject* context, std::function<void()> handler);
};

}  // namespace platform
