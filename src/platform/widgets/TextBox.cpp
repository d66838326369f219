/*
 * Runs a handler when the text changes; textChanged, unlike textEdited, also reports text the
 * program assigns.
 */
#include "platform/widgets/TextBox.h"

#include <utility>

namespace platform {

TextBox::TextBox(QWidget* parent) : Placed<QLineEdit>(parent) {}

void TextBox::onChange(QObject* context, std::function<void()> handler) {
    connect(this, &QLineEdit::textChanged, context, [handler = std::move(handler)](const QString&) { handler(); });
}

}  // namespace platform
