#include "skin.h"

#include <QApplication>
#include <QFile>

namespace {

struct Skin
{
    const char16_t *file;       // the name stored in the settings file
    const char16_t *styleSheet; // resource holding its look
};

// The style sheets never set the text colour or the font of an edit box: the expression box's
// colour marks a shown result, and the history box's font and colour are the user's choice.
constexpr Skin skins[] = {
    {u"qq2008.she", u":/kestrum/skin-blue.qss"},
    {u"skinh.she", u":/kestrum/skin-silver.qss"},
};

} // namespace

void attachSkin(const QString &skinFile)
{
    for (const Skin &skin : skins) {
        if (skinFile != QStringView(skin.file))
            continue;
        QFile file(QString::fromUtf16(skin.styleSheet));
        if (file.open(QIODevice::ReadOnly))
            qApp->setStyleSheet(QString::fromUtf8(file.readAll()));
        return;
    }
}
