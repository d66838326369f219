/*
 * Gives the toolkit's accessibility layer descriptions of labels, forms and pictures. Once the
 * factory is installed, the toolkit hands it an object and gets back a matching interface, or
 * nullptr for other kinds. A label's name and a form's role are read from the live widget at each
 * query.
 */
#include "platform/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/FormControls.h"

namespace platform {

namespace {

class LabelAccessible : public QAccessibleWidget {
  public:
    explicit LabelAccessible(Label* label) : QAccessibleWidget(label, QAccessible::StaticText) {}
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) return static_cast<const Label*>(widget())->SpokenCaption();
        return QAccessibleWidget::text(kind);
    }
};

// Our windows are plain widgets, which the toolkit would present as anonymous panes; a screen reader announces a
// window or a dialog by its title.
class FormAccessible : public QAccessibleWidget {
  public:
    explicit FormAccessible(Form* form) : QAccessibleWidget(form, QAccessible::Window) {}
    // Worked out at each query, so it overrides the role given to the constructor. The dialog test
    // comes first: a dialog marked as a notification still reports Dialog.
    QAccessible::Role role() const override {
        const auto* form = static_cast<const Form*>(widget());
        if (form->windowType() == Qt::Dialog) return QAccessible::Dialog;
        return form->screenReaderRole() == ScreenReaderRole::Notification ? QAccessible::Notification
                                                                          : QAccessible::Window;
    }
};

// The casts match derived classes too; the toolkit takes ownership of the interface returned.
QAccessibleInterface* describe(const QString&, QObject* object) {
    if (auto* label = dynamic_cast<Label*>(object)) return new LabelAccessible(label);
    if (auto* form = dynamic_cast<Form*>(object)) return new FormAccessible(form);
    if (auto* picture = dynamic_cast<PictureBox*>(object)) return new QAccessibleWidget(picture, QAccessible::Graphic);
    return nullptr;
}

}  // namespace

void InstallAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(describe);
        return true;
    }();
    (void)installed;
}

}  // namespace platform
