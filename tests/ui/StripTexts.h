#pragma once
// Everything a user can read off the strip: the title, the arrows' tooltip, and each label's caption and tooltip.
#include <QStringList>
#include <QWidget>

#include "platform/widgets/Controls.h"
#include "strip/frmMain.h"

inline QStringList shownTexts(frmMain& window) {
    QStringList texts{window.Caption(), window.updAdjust.toolTip()};
    // Labels carry no meta-object of their own, so they are told apart from the other children by their type.
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        if (const auto* label = dynamic_cast<const platform::Label*>(child))
            texts << label->Caption() << label->ToolTipText();
    }
    return texts;
}
