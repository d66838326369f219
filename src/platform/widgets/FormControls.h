#pragma once
// More controls for the windows, on Qt Widgets: a list whose rows carry check boxes, a frame, a command button
// with the default and cancel marks, a wrapping label, a picture box, an image list and a shape (an outline drawn
// over other controls). Places and sizes in twips, as for the other controls.
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVector>
#include <cstdint>

#include "platform/widgets/CheckRows.h"
#include "platform/widgets/Controls.h"

class QKeyEvent;

namespace platform {

// A list box whose rows carry check boxes. The current row is the highlighted one; it is separate from the ticks.
class CheckListBox : public Placed<QListWidget>, public CheckRows {
  public:
    explicit CheckListBox(QWidget* parent);

    void AddItem(const QString& item);
    int32_t ListCount() const override { return count(); }
    QString List(int32_t row) const;
    bool Selected(int32_t row) const override;
    void setSelected(int32_t row, bool ticked);
    // The current row, -1 for none.
    int32_t ListIndex() const { return currentRow(); }
    void setListIndex(int32_t row);
};

// A frame with a caption around other controls; their places are inside it.
class Frame : public Placed<QGroupBox> {
  public:
    explicit Frame(QWidget* parent) : Placed<QGroupBox>(parent) {}
    QString Caption() const { return title(); }
    void setCaption(const QString& caption) { setTitle(caption); }
};

// A push button. "&" in the caption marks its access key. Of the buttons of one window at most one is the default
// (pressed by Enter) and at most one the cancel button (pressed by Esc); marking one clears the mark of the others.
class CommandButton : public Placed<QPushButton> {
    Q_OBJECT
  public:
    explicit CommandButton(QWidget* parent);

    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    bool Default() const { return m_default; }
    void setDefault(bool isDefault);
    bool Cancel() const { return m_cancel; }
    void setCancel(bool isCancel);
    QString Tag;

  private:
    bool m_default = false;
    bool m_cancel = false;
};

// The key handling a window with command buttons needs: Enter presses the button that has the focus, else the
// default button; Esc presses the cancel button; Alt with a letter presses the visible button whose access key it
// is. Returns true when the key pressed a button. Disabled buttons are never pressed.
bool PressButtonForKey(QWidget& window, const QKeyEvent& event);

// A multi-line label, transparent on its window's background. Lines are separated by CR LF; by default the text
// also wraps inside the label's width.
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

// Shows one picture at its top-left corner; with AutoSize it takes the picture's size.
class PictureBox : public Placed<QWidget> {
  public:
    explicit PictureBox(QWidget* parent);
    const QPixmap& Picture() const { return m_picture; }
    void setPicture(const QPixmap& picture);
    void setAutoSize(bool autoSize);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void fitPicture();

    QPixmap m_picture;
    bool m_autoSize = false;
};

// Pictures numbered from 1.
// A rectangle's outline, one pixel wide, drawn over the controls under it; the clicks go through to them.
class Shape : public Placed<QWidget> {
  public:
    explicit Shape(QWidget* parent);
    void setBorderColor(int32_t colour);
    int32_t BorderColor() const { return m_borderColor; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int32_t m_borderColor = COLOR_WINDOWTEXT;
};

class ImageList {
  public:
    void Add(const QPixmap& picture) { m_pictures.append(picture); }
    int32_t Count() const { return static_cast<int32_t>(m_pictures.size()); }
    // The picture with number index (1..Count); an empty one for any other number.
    QPixmap ListImages(int32_t index) const;

  private:
    QVector<QPixmap> m_pictures;
};

}  // namespace platform
