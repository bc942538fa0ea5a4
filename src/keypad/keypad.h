#pragma once

#include <QObject>
#include <QPointer>

class MainWindow;
class QWidget;
struct AppState;

// Opens, closes and docks the floating keypad window beside the main window.
class Keypad : public QObject
{
    Q_OBJECT

public:
    Keypad(MainWindow &mainWindow, AppState &state);
    ~Keypad() override;

    void toggleKeypad();
    bool windowExists() const;
    void destroyWindow();

private:
    MainWindow &m_mainWindow;
    AppState &m_state;
    QPointer<QWidget> m_window;
};
