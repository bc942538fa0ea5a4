#include "inifile.h"

namespace inifile {

QString readItem(const QString &, const QString &, const QString &)
{
    return {};
}

bool writeItem(const QString &, const QString &, const QString &, const QString &)
{
    return false;
}

} // namespace inifile
