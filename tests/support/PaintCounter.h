#pragma once
// Counts the paint events of the widgets it watches.
#include <QEvent>
#include <QObject>
#include <QWidget>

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
