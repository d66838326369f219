#pragma once
// The controls of the information windows: a text of several lines, a picture box and a command button, placed
// in twips like the other controls.
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <cstdint>

#include "platform/Controls.h"

namespace platform {

// A text whose lines are separated by CR LF. Transparent: it shows its window's background.
class TextBlock : public Placed<QLabel> {
  public:
    explicit TextBlock(QWidget* parent);

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    // With AutoSize the block fits its text.
    void setAutoSize(bool autoSize);
    void setCentred(bool centred);
    void setForeColor(int32_t colour);
    void setFontName(const QString& name);

  private:
    void fitText();

    QString m_caption;
    bool m_autoSize = false;
};

// A picture, optionally sizing itself to it.
class PictureBox : public Placed<QLabel> {
  public:
    explicit PictureBox(QWidget* parent);
    void setPicture(const QPixmap& picture);
    void setAutoSize(bool autoSize);

  private:
    bool m_autoSize = false;
};

class CommandButton : public Placed<QPushButton> {
  public:
    CommandButton(QWidget* parent, const QString& caption);
    QString Caption() const { return text(); }
};

}  // namespace platform
