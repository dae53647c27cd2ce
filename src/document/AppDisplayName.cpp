/*
 * Joins the fixed product name and the version with one space, added only when a version exists.
 */
#include "document/AppDisplayName.h"

#include <QCoreApplication>

QString appDisplayNameWithVersion()
{
    const QString name = QStringLiteral("Brevant Xeda");
    const QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        return name;
    return name + QLatin1Char(' ') + version;
}
