// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tabcontrol.h"

#include <QResizeEvent>
#include <QStackedWidget>
#include <QTabBar>

namespace {
constexpr int tabRowHeight = 20;
}

TabControl::TabControl(QWidget *parent)
    : QWidget(parent), m_pages(new QStackedWidget(this)), m_tabs(new QTabBar(this))
{
    m_tabs->setFixedHeight(tabRowHeight);
    m_tabs->setDrawBase(false);
    m_tabs->setFocusPolicy(Qt::NoFocus);
    m_tabs->raise();
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
}

QWidget *TabControl::addPage(const QString &caption)
{
    auto *page = new QWidget;
    m_pages->addWidget(page);
    m_tabs->addTab(caption);
    m_tabs->adjustSize();
    m_tabs->setFixedHeight(tabRowHeight);
    return page;
}

QWidget *TabControl::page(int index) const
{
    return m_pages->widget(index);
}

int TabControl::currentIndex() const
{
    return m_pages->currentIndex();
}

void TabControl::setCurrentIndex(int index)
{
    // A page change moves no focus: whoever changes the page gives it where it should go. Left
    // alone, the stacked pages would hand a focus leaving with the old page to the new one.
    QWidget *focused = window()->focusWidget();
    m_tabs->setCurrentIndex(index);
    m_pages->setCurrentIndex(index);
    if (focused && window()->focusWidget() != focused)
        focused->setFocus(Qt::OtherFocusReason);
}

void TabControl::resizeEvent(QResizeEvent *event)
{
    m_pages->setGeometry(0, 0, event->size().width(), event->size().height());
    QWidget::resizeEvent(event);
}
