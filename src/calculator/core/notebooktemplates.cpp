// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "notebooktemplates.h"

#include <QFile>

// The templates are compiled into this library; a static library's resources are registered
// by hand.
static void registerTemplates()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(templates);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace notebooktemplates {

namespace {

constexpr Template templateTable[] = {
    {u"房贷·等额本息", u":/kestrum/templates/annuity.txt"},
    {u"房贷·等额本金", u":/kestrum/templates/equalprincipal.txt"},
    {u"个税·累计预扣", u":/kestrum/templates/withholding.txt"},
};

} // namespace

std::span<const Template> all()
{
    return templateTable;
}

QStringList lines(const Template &notebook)
{
    registerTemplates();
    QFile file(QString::fromUtf16(notebook.resource));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList text = QString::fromUtf8(file.readAll()).split(u'\n');
    if (!text.isEmpty() && text.last().isEmpty())
        text.removeLast();
    return text;
}

} // namespace notebooktemplates
