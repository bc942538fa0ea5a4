#include "activation.h"

#include <QTest>
#include <QWidget>

bool activate(QWidget *window)
{
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}
