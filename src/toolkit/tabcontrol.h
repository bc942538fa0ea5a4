// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

class QStackedWidget;
class QTabBar;

// A tab control whose pages start at its own top-left corner, under the row of tabs, so that
// controls on a page are placed relative to the tab control itself.
class TabControl : public QWidget
{
    Q_OBJECT

public:
    explicit TabControl(QWidget *parent = nullptr);

    // Adds a page with this tab caption and returns it, for controls to be placed on.
    QWidget *addPage(const QString &caption);
    QWidget *page(int index) const;
    int currentIndex() const;
    // Shows the page; the keyboard focus stays where it was, even on a page now hidden.
    void setCurrentIndex(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QStackedWidget *m_pages;
    QTabBar *m_tabs;
};
