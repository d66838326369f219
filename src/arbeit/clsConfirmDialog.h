#pragma once
// A question in a small dialog of its own: the message beside a character picture drawn at random, and one of six
// button sets. The dialog stays on top of all windows, opens where the last dialog stood when its button was
// pressed, and keeps the given window disabled for as long as this object lives. Show returns at once; the answer
// appears in KeyCode once the message loop has delivered the press.
// Part of the job monitor, which stays disabled: nothing in the program creates this dialog (nor its window,
// frmConfirmDialog); it is complete, and its tests are its only callers.
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>

#include "arbeit/frmConfirmDialog.h"

class clsConfirmDialog {
  public:
    // settingsFolder holds Horaweld.ini and ends with a separator.
    explicit clsConfirmDialog(QString settingsFolder);
    ~clsConfirmDialog();
    clsConfirmDialog(const clsConfirmDialog&) = delete;
    clsConfirmDialog& operator=(const clsConfirmDialog&) = delete;

    // Button types as the system message box numbers them: 0 OK, 1 OK/Cancel, 2 Abort/Retry/Ignore,
    // 3 Yes/No/Cancel, 4 Yes/No, 5 Retry/Cancel.
    void Show(QWidget& frmParent, const QString& strMessage, int32_t intButtonType, const QString& strTitle);
    // -1 while no button has been pressed; else 1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No, 0 for a
    // button without an answer.
    int16_t KeyCode();
    void Visible(bool blnValue);

    // The dialog window, for whoever needs to look at it.
    frmConfirmDialog& dialog() { return *frmDialog; }

  private:
    QString m_settingsFolder;
    std::unique_ptr<frmConfirmDialog> frmDialog;
    QPointer<QWidget> frmOwner;
    bool m_hasOwner = false;
};
