// SPDX-License-Identifier: GPL-3.0-or-later
#include "resourcesmanager.h"

#include <QFile>

// The registration function of a compiled resource collection is named after
// the collection (the qt_add_resources name, or the .qrc file's base name
// under AUTORCC). The build may override the name; the indirection lets the
// macro expand before Q_INIT_RESOURCE pastes it.
#ifndef KOLMIRA_ICON_RESOURCE_NAME
#define KOLMIRA_ICON_RESOURCE_NAME kolmira_icons
#endif
#define KOLMIRA_INIT_ICON_RESOURCE(name) Q_INIT_RESOURCE(name)

// Q_INIT_RESOURCE declares the registration function in the global namespace,
// so it must not be expanded inside namespace kolmira.
static void registerIconCollection()
{
    KOLMIRA_INIT_ICON_RESOURCE(KOLMIRA_ICON_RESOURCE_NAME);
}

namespace kolmira {

void initIconResources()
{
    // Registering twice would be harmless for Qt, but once is enough; the
    // local static also makes concurrent first calls safe.
    static const bool registered = [] {
        registerIconCollection();
        return true;
    }();
    Q_UNUSED(registered);
}

QIcon ResourcesManager::get_icon(const QString &icon_type)
{
    // QIcon built from a missing file is not reliably null with every icon
    // engine, so a path that names nothing gives the empty icon explicitly.
    if (icon_type.isEmpty() || !QFile::exists(icon_type))
        return {};
    return QIcon(icon_type);
}

QPixmap ResourcesManager::get_pixmap(const QString &icon_type)
{
    if (icon_type.isEmpty() || !QFile::exists(icon_type))
        return {};
    return QPixmap(icon_type);
}

} // namespace kolmira
