// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "application.h"
#include "commandline.h"
#include "filelocation.h"
#include "settingsfile.h"

#include <QApplication>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>

#include <unistd.h>

namespace {

// Standard input as it comes. Each line is evaluated as soon as it has arrived, also from a
// program that writes a line into a pipe and waits for its result; and a NUL byte is a
// character like any other (QFile reads stdin line by line with fgets, which stops at one).
class StandardInput : public QIODevice
{
public:
    StandardInput() { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        for (;;) {
            const ssize_t count = ::read(STDIN_FILENO, data, std::size_t(maxSize));
            if (count >= 0 || errno != EINTR)
                return count;
        }
    }
    qint64 writeData(const char *, qint64) override { return -1; }
};

bool print(std::FILE *stream, const QString &text)
{
    // A full disk or a closed stream is a failure, not a silent success.
    return std::fputs(text.toLocal8Bit().constData(), stream) >= 0 && std::fflush(stream) == 0;
}

// -e and -n: a core application, so that no display is needed, and the settings file only read.
// `run` gets the places, standard input, output and error, and gives the exit status.
int runOnCommandLine(int argc, char *argv[], std::optional<int> chosenPlaces,
                     const std::function<int(int, QIODevice &, QIODevice &, QIODevice &)> &run)
{
    QCoreApplication app(argc, argv);
    const int places = chosenPlaces.value_or(settingsfile::decimalPlacesIn(
        fileLocationsToRead(QCoreApplication::applicationDirPath()).settings.readPath()));
    // Results go out a line at a time, also into a pipe, so that a program that writes a line
    // and waits for its result is answered at once.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    StandardInput input;
    QFile output, messages;
    const QIODevice::OpenMode unbuffered = QIODevice::Unbuffered;
    output.open(stdout, QIODevice::WriteOnly | unbuffered);
    messages.open(stderr, QIODevice::WriteOnly | unbuffered);
    const int status = run(places, input, output, messages);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? status : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // No organization name: an installed copy keeps its files in ~/.config/kestrum-calc.
    QCoreApplication::setApplicationName(QStringLiteral("kestrum-calc"));

    // --help, --version, -e and -n answer before anything else: no display is needed, no window
    // opens and no file or folder is created.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const commandline::Request request =
        commandline::parse(arguments, QStringLiteral(KESTRUM_VERSION));
    if (const auto *answer = std::get_if<commandline::Answer>(&request))
        return print(stdout, answer->text) ? 0 : 1;
    if (const auto *error = std::get_if<commandline::UsageError>(&request)) {
        print(stderr, error->text);
        return 2;
    }
    if (const auto *evaluation = std::get_if<commandline::Evaluation>(&request)) {
        return runOnCommandLine(
            argc, argv, evaluation->places,
            [&](int places, QIODevice &input, QIODevice &output, QIODevice &messages) {
                return commandline::evaluate(*evaluation, places, input, output, messages);
            });
    }
    if (const auto *notebook = std::get_if<commandline::NotebookRun>(&request)) {
        return runOnCommandLine(
            argc, argv, notebook->places,
            [&](int places, QIODevice &input, QIODevice &output, QIODevice &messages) {
                return commandline::runNotebook(*notebook, places, input, output, messages);
            });
    }
    // Qt would abort without a display; say what to do instead.
    const bool hasDisplay = !qEnvironmentVariableIsEmpty("DISPLAY") ||
                            !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                            !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (const auto error = commandline::withoutDisplay(arguments, hasDisplay)) {
        print(stderr, error->text);
        return 2;
    }

    // Wayland does not let a program place its windows, and the keypad docks by position:
    // prefer X11 (XWayland) whenever a display for it exists. Should that display not answer,
    // Wayland is still better than no window at all.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kestrum.calculator"));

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
