/*
 * Builds the application's folder paths as plain strings from Qt's standard locations and the
 * environment; no folder is created here.
 */
#include "platform/AppPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace AppPaths {

QString applicationSupportDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/Brevant");
}

QString showViewDirectory()
{
    return applicationSupportDirectory() + QStringLiteral("/Show View");
}

QString configDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Brevant");
}

QString stateDirectory()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative value counts as unset, as the XDG rules ask; home /home/a then gives
    // /home/a/.local/state/Brevant.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/Brevant");
}

} // namespace AppPaths
