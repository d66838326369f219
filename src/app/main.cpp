#include <QApplication>
#include <QIcon>
#include <cstdio>

#include "strip/frmMain.h"
#include "common/modCommon.h"
#include "app/CommandLine.h"
#include "platform/system/AppInfo.h"
#include "platform/system/ClockSource.h"
#include "platform/desktop/Console.h"
#include "platform/desktop/Display.h"
#include "platform/widgets/Fonts.h"
#include "platform/desktop/SessionBus.h"
#include "platform/system/Signals.h"
#include "platform/desktop/SingleInstance.h"
#include "platform/desktop/Translations.h"
#include "settings/SettingsLocation.h"

namespace {

void print(std::FILE* stream, const QString& text) {
    platform::SayToUser(stream == stdout ? platform::UserStream::Output : platform::UserStream::Error, text);
}

}  // namespace

int main(int argc, char** argv) {
    // The command line is read before Qt starts, so --help and --version work without a display, and a wrong
    // option ends the program before any window exists.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const platform::LocationInputs inputs = platform::ThisProcess(GetAppPath());
    const settings::SettingsLocation decided = settings::decideSettingsLocation(inputs);
    const CommandLineRequest request = ReadCommandLine(arguments);
    switch (request.action) {
        case CommandLineAction::ShowHelp:
            // The checks of a start, without making anything, so the help says what a start would do.
            print(stdout, UsageText(settings::checkSettingsLocation(decided, inputs.uid)));
            return 0;
        case CommandLineAction::ShowVersion:
            print(stdout, VersionText() + QLatin1Char('\n'));
            return 0;
        case CommandLineAction::Refuse:
            print(stderr, request.error + QLatin1Char('\n') + UsageLine() +
                              QStringLiteral("Try 'horaweld --help' for more information.\n"));
            return kExitUsage;
        case CommandLineAction::Run:
            break;
    }

    // Before the application object: on a Wayland session the clock runs through the X server, if there is one.
    platform::PrepareDisplay(arguments);
    // Without a display to connect to, one line says so instead of Qt's abort; a platform that cannot place the
    // window is named once it is connected.
    platform::WatchDisplayConnection();
    // Before the toolkit touches the session bus: one that takes connections and never answers is left out, or
    // no window would ever show.
    platform::LeaveOutSilentBuses();
    QApplication app(argc, argv);
    platform::DisplayConnected();
    QApplication::setApplicationName(platform::AppTitle());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/horaweld.png")));
    platform::InstallFontSubstitutes();
    platform::InstallToolkitTranslations();

    const settings::SettingsLocation location = settings::prepareSettingsLocation(decided, inputs.uid);
    if (!location.problem.isEmpty()) print(stderr, location.problem + QLatin1Char('\n'));
    settings::useSettingsLocation(location);

    platform::SingleInstance instance;
    const platform::SystemClock clock;
    frmMain main(clock, location.folder, [&instance] { return instance.PrevInstance(); });
    if (request.noClickThrough) main.seeThrough().startWithoutClickThrough();
    // A second start brings the running strip back and ends.
    if (!main.Form_Load()) {
        instance.CallEarlier();
        return 0;
    }
    instance.AnswerCalls([&main] { main.bringBack(); });

    // A request to end the session or the process closes the window as the close box would, so the window's
    // place is stored.
    platform::CloseOnTermination(main);

    main.show();
    return QApplication::exec();
}
