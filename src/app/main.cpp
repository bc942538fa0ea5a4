#include "application.h"
#include "filelocation.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Wayland does not let a program place its windows, and the keypad docks by position:
    // prefer X11 (XWayland) whenever a display for it exists. Should that display not answer,
    // Wayland is still better than no window at all.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    // No organization name: an installed copy keeps its files in ~/.config/kestrum-calc.
    QCoreApplication::setApplicationName(QStringLiteral("kestrum-calc"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kestrum.Calculator"));

    QApplication app(argc, argv);
    // The resources are compiled into a static library; nothing else pulls them into the program.
    Q_INIT_RESOURCE(kestrum);
    setUpApplicationLook();

    Application application(chooseFileLocations(QCoreApplication::applicationDirPath()));
    application.mainWindow().open();
    application.startUp();
    app.exec();
    return 0;
}
