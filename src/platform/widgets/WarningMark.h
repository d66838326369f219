#pragma once
// A small warning sign to stand in a row of labels: an amber disc with an exclamation mark, drawn as shapes in
// colours of its own, so it reads the same on light and dark window colours and stays sharp at any resolution.
// Its text is its tooltip and what a screen reader reads of it.
#include <QString>
#include <QWidget>

#include "platform/widgets/Controls.h"

namespace platform {

class WarningMark : public Placed<QWidget> {
  public:
    explicit WarningMark(QWidget* parent);

    QString Text() const { return m_text; }
    // Shows the sign with this text, or hides it when the text is empty. A screen reader is told when the sign
    // appears, as of a notification; a new text on a sign already shown is not announced again.
    void setText(const QString& text);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString m_text;
};

}  // namespace platform
