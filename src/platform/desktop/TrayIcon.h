#pragma once
// The program's icon in the desktop's notification area: Qt's tray icon (a StatusNotifierItem where the desktop
// runs a watcher for them, the XEmbed tray otherwise, Windows' notification area), made only once it is first
// shown, since making it asks the session bus. It hands on the clicks, and tells when the desktop may be about to
// read its tooltip, so that the tooltip is brought up to date then and never while nobody looks.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QSystemTrayIcon;

namespace platform {

class TrayIcon : public QObject {
    Q_OBJECT

  public:
    TrayIcon();
    ~TrayIcon() override;

    // Shows the icon, or takes it away. Shown again, it docks anew in an area that has come since.
    void setShown(bool shown);
    bool Shown() const;
    void setToolTip(const QString& text);
    QString ToolTip() const;

  signals:
    // The left button on the icon.
    void leftClicked();
    // A double click on it, where the area tells one (Windows): its first click came as leftClicked before.
    void doubleClicked();
    // The right button on the icon: the menu is asked for at the pointer.
    void menuRequested();
    // The desktop may be about to read the tooltip: the pointer rests on the icon, or the watcher of the
    // StatusNotifierItem asks the icon's object something.
    void tipWanted();

  private:
    std::unique_ptr<QSystemTrayIcon> m_icon;
    std::unique_ptr<QObject> m_tipWatch;
};

// Calls wanted() just before the desktop may read the icon's tooltip, for an icon that has been shown. The watch
// runs as long as the object lives.
std::unique_ptr<QObject> WatchTrayTip(QSystemTrayIcon& icon, std::function<void()> wanted);

}  // namespace platform
