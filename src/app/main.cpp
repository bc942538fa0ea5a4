#include "application.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Wayland does not let a program place its windows, and the keypad docks by position:
    // prefer X11 (XWayland) whenever a display for it exists.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    QApplication app(argc, argv);
    setUpApplicationLook();

    Application application(QCoreApplication::applicationDirPath());
    application.mainWindow().open();
    application.startUp();
    app.exec();
    return 0;
}
