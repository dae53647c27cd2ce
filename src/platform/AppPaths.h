#pragma once

#include <QString>

// Where the application keeps its own files.
namespace AppPaths {

// "<GenericDataLocation>/Brevant": backups, recovery files, Show View caches.
QString applicationSupportDirectory();
// "<GenericConfigLocation>/Brevant": the user-defaults file.
QString configDirectory();
// "<XDG state folder>/Brevant": logs that outlive a launch.
QString stateDirectory();

} // namespace AppPaths
