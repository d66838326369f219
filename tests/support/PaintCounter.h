#pragma once
// Counts the paint events of the widgets it watches; PaintRecorder keeps the caption a label showed at each one.
#include <QEvent>
#include <QObject>
#include <QStringList>
#include <QWidget>

#include "platform/widgets/Controls.h"

class PaintCounter : public QObject {
  public:
    PaintCounter() = default;
    explicit PaintCounter(QWidget& widget) { watch(widget); }
    void watch(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// The captions a label showed each time it was painted.
class PaintRecorder : public QObject {
  public:
    explicit PaintRecorder(platform::Label& label) : m_label(label) { label.installEventFilter(this); }
    QStringList painted;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted << m_label.Caption();
        return false;
    }

  private:
    const platform::Label& m_label;
};
