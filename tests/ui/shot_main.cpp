// The clock as `make screenshot` runs it: the program's own windows on the system clock, except that what the
// clock source says of its synchronisation comes from HORAWELD_SHOT_SYNC instead of the kernel, so the pictures
// look the same on every machine: "synced" (the default), or "unsynced:<maximum error in microseconds>". Built
// only for the pictures; never installed.
#include <QApplication>
#include <QIcon>
#include <functional>
#include <utility>

#include "common/modCommon.h"
#include "platform/system/AppInfo.h"
#include "platform/system/ClockSource.h"
#include "platform/desktop/Display.h"
#include "platform/widgets/Fonts.h"
#include "platform/system/Signals.h"
#include "platform/desktop/SingleInstance.h"
#include "strip/frmMain.h"

namespace {

class ShotClock final : public platform::ClockSource {
  public:
    explicit ShotClock(platform::ClockSync sync) : m_sync(sync) {}
    platform::LocalDateTime now() const override { return m_system.now(); }
    void onStep(QObject* context, std::function<void()> handler) const override {
        m_system.onStep(context, std::move(handler));
    }
    platform::ClockSync syncState() const override { return m_sync; }

  private:
    platform::SystemClock m_system;
    platform::ClockSync m_sync;
};

platform::ClockSync requestedSync() {
    const QByteArray wanted = qgetenv("HORAWELD_SHOT_SYNC");
    if (wanted.startsWith("unsynced:")) {
        bool ok = false;
        const qlonglong error = wanted.mid(9).toLongLong(&ok);
        return {true, false, ok ? error : 0};
    }
    return {true, true, 0};
}

}  // namespace

int main(int argc, char** argv) {
    platform::PrepareDisplay();
    QApplication app(argc, argv);
    QApplication::setApplicationName(platform::AppTitle());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/horaweld.png")));
    platform::InstallFontSubstitutes();

    const platform::SingleInstance instance;
    const ShotClock clock(requestedSync());
    frmMain main(clock, GetAppPath(), [&instance] { return instance.PrevInstance(); });
    if (!main.Form_Load()) return 0;
    platform::CloseOnTermination(main);
    main.show();
    return QApplication::exec();
}
