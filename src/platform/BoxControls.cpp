/*
 * Text, picture and button controls built on the toolkit's label and push button. While auto-size
 * is on, a new caption, font or picture also refits the widget. Turning it off leaves the last
 * size.
 */
#include "platform/BoxControls.h"

#include <QPixmap>

namespace platform {

TextBlock::TextBlock(QWidget* parent) : Placed<QLabel>(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAutoFillBackground(false);
}

// m_caption keeps the text as given and only the shown copy changes: "a\r\nb" shows as two lines
// but stays four characters in m_caption.
void TextBlock::setCaption(const QString& caption) {
    m_caption = caption;
    QString shown = caption;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setText(shown);
    if (m_autoSize) fitText();
}

void TextBlock::setAutoSize(bool autoSize) {
    m_autoSize = autoSize;
    if (m_autoSize) fitText();
}

void TextBlock::fitText() { resize(sizeHint()); }

void TextBlock::setCentred(bool centred) { setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop); }

void TextBlock::setForeColor(int32_t colour) {
    QPalette changed = palette();
    changed.setColor(QPalette::WindowText, ResolveColour(colour));
    setPalette(changed);
}

void TextBlock::setFontName(const QString& name) {
    QFont changed = font();
    changed.setFamilies({name});
    setFont(changed);
    if (m_autoSize) fitText();
}

PictureBox::PictureBox(QWidget* parent) : Placed<QLabel>(parent) { setAlignment(Qt::AlignLeft | Qt::AlignTop); }

// The size is in device-independent pixels: a 200 by 100 pixmap with a ratio of 2 makes the box
// 100 by 50.
void PictureBox::setPicture(const QPixmap& picture) {
    setPixmap(picture);
    if (m_autoSize) resize(picture.deviceIndependentSize().toSize());
}

// With no picture set yet, the box keeps its size instead of shrinking to nothing.
void PictureBox::setAutoSize(bool autoSize) {
    m_autoSize = autoSize;
    if (m_autoSize && !pixmap().isNull()) resize(pixmap().deviceIndependentSize().toSize());
}

CommandButton::CommandButton(QWidget* parent, const QString& caption) : Placed<QPushButton>(parent) {
    setText(caption);
}

}  // namespace platform
