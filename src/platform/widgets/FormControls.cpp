/*
 * Gives form controls their behaviour: rows with ticks, buttons pressed by keys, text and pictures
 * that can size their control, and an outline over other controls. Buttons store default and
 * cancel marks, which PressButtonForKey reads to choose the one to press. The text and picture
 * controls keep their content beside an auto-size flag and fit again when either is set, so the
 * two can be set in either order.
 */
#include "platform/widgets/FormControls.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>

#include "platform/widgets/Accessibility.h"

namespace platform {

namespace {

// A picture is a graphic to a screen reader.
QAccessibleInterface* describePicture(const QString&, QObject* object) {
    // PictureBox has no Q_OBJECT, so qobject_cast cannot pick it out; any other object gets null.
    if (auto* picture = dynamic_cast<PictureBox*>(object)) return new QAccessibleWidget(picture, QAccessible::Graphic);
    return nullptr;
}

}  // namespace

CheckListBox::CheckListBox(QWidget* parent) : Placed<QListWidget>(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
}

void CheckListBox::AddItem(const QString& item) {
    // The list given as parent appends the row and owns it.
    auto* row = new QListWidgetItem(item, this);
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // A row shows no check box until it has a check state, so the flag alone is not enough.
    row->setCheckState(Qt::Unchecked);
}

QString CheckListBox::List(int32_t row) const {
    // item() gives null for a row outside the list, which then reads as empty text.
    const QListWidgetItem* found = item(row);
    return found ? found->text() : QString();
}

bool CheckListBox::Selected(int32_t row) const {
    const QListWidgetItem* found = item(row);
    return found && found->checkState() == Qt::Checked;
}

void CheckListBox::setSelected(int32_t row, bool ticked) {
    if (QListWidgetItem* found = item(row)) found->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void CheckListBox::setListIndex(int32_t row) {
    // With three rows, 0 to 2 are valid; -1 or 3 leaves no current row and no highlight. The ticks
    // stay as they are.
    if (row < 0 || row >= count()) {
        setCurrentRow(-1);
        clearSelection();
        return;
    }
    setCurrentRow(row);
}

CommandButton::CommandButton(QWidget* parent) : Placed<QPushButton>(parent) {
    // Enter and Esc are the window's to route (PressButtonForKey), not the focused button's.
    setAutoDefault(false);
}

namespace {

QList<CommandButton*> buttonsOf(QWidget& window) { return window.findChildren<CommandButton*>(); }

// Whether a key is the access key of caption ("&N" in "&No"; "&&" is a plain ampersand).
bool isAccessKey(const QString& caption, int key) {
    // The mnemonic of "&No" is Alt+N; key() drops the Alt, leaving Key_N to compare. A caption
    // without an access key gives an empty sequence.
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
    return !mnemonic.isEmpty() && (mnemonic[0].key() == key);
}

bool press(CommandButton* button) {
    if (!button || !button->isEnabled()) return false;
    button->click();
    return true;
}

}  // namespace

void CommandButton::setDefault(bool isDefault) {
    if (isDefault && window()) {
        // The search covers the whole window and finds this button too, so its own mark must be
        // set after the loop.
        for (CommandButton* other : buttonsOf(*window())) other->m_default = false;
    }
    m_default = isDefault;
    QPushButton::setDefault(isDefault);
}

void CommandButton::setCancel(bool isCancel) {
    if (isCancel && window()) {
        for (CommandButton* other : buttonsOf(*window())) other->m_cancel = false;
    }
    m_cancel = isCancel;
}

bool PressButtonForKey(QWidget& window, const QKeyEvent& event) {
    const QList<CommandButton*> buttons = buttonsOf(window);
    const int key = event.key();
    // The Enter of the number pad carries KeypadModifier, which would otherwise fail the test for
    // no modifiers.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        auto* focused = qobject_cast<CommandButton*>(window.focusWidget());
        // A focused button takes Enter ahead of the default one, even when it is disabled: press()
        // then returns false and the default is not tried.
        if (focused && focused->isVisible() && buttons.contains(focused)) return press(focused);
        for (CommandButton* button : buttons) {
            if (button->Default()) return press(button);
        }
        return false;
    }
    if (key == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        for (CommandButton* button : buttons) {
            if (button->Cancel()) return press(button);
        }
        return false;
    }
    if (modifiers == Qt::AltModifier) {
        for (CommandButton* button : buttons) {
            if (button->isVisible() && isAccessKey(button->Caption(), key)) return press(button);
        }
    }
    return false;
}

TextBlock::TextBlock(QWidget* parent) : Placed<QLabel>(parent) {
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TextBlock::setCaption(const QString& caption) {
    // Caption() gives back the text as assigned: "a\r\nb" stays so here while the label shows
    // "a\nb".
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
    // Only the family changes in the copied font; size and weight stay.
    changed.setFamilies({name});
    setFont(changed);
    if (m_autoSize) fitText();
}

PictureBox::PictureBox(QWidget* parent) : Placed<QWidget>(parent) { InstallAccessibility(describePicture); }

void PictureBox::setPicture(const QPixmap& picture) {
    m_picture = picture;
    if (m_autoSize) fitPicture();
    update();
}

void PictureBox::setAutoSize(bool autoSize) {
    m_autoSize = autoSize;
    if (m_autoSize) fitPicture();
}

void PictureBox::fitPicture() {
    // Uses the size after the pixel ratio: 200 by 100 pixels at ratio 2 make a box of 100 by 50.
    // Without a picture the box keeps its size.
    if (!m_picture.isNull()) resize(m_picture.deviceIndependentSize().toSize());
}

void PictureBox::paintEvent(QPaintEvent*) {
    if (m_picture.isNull()) return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

QPixmap ImageList::ListImages(int32_t index) const {
    if (index < 1 || index > Count()) return {};
    // Number 1 is element 0; the check above keeps 0 and numbers past Count() from reaching the
    // vector.
    return m_pictures[index - 1];
}

}  // namespace platform

namespace platform {

Shape::Shape(QWidget* parent) : Placed<QWidget>(parent) {
    // Lets clicks through to the controls that the outline covers.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void Shape::setBorderColor(int32_t colour) {
    if (colour == m_borderColor) return;
    m_borderColor = colour;
    update();
}

void Shape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // With a pen, drawRect would reach one pixel further right and down than the given size.
    painter.setPen(Qt::NoPen);
    painter.setBrush(ResolveColour(m_borderColor));
    // Four bands of one pixel along the edges, inside the rectangle.
    const int w = width();
    const int h = height();
    painter.drawRect(0, 0, w, 1);
    // At a height of 10 the last row is 9, hence h - 1.
    painter.drawRect(0, h - 1, w, 1);
    painter.drawRect(0, 0, 1, h);
    painter.drawRect(w - 1, 0, 1, h);
}

}  // namespace platform
