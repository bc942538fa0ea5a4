// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The yardstick for start-up time and memory: the least a Qt Widgets program with the
// calculator's two kinds of edit box needs to show a 312 x 330 window. Nothing else on purpose.
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("minimal"));
    window.resize(312, 330);
    auto *line = new QLineEdit(&window);
    line->setGeometry(8, 8, 296, 24);
    auto *text = new QPlainTextEdit(&window);
    text->setGeometry(8, 40, 296, 282);
    window.show();
    return app.exec();
}
