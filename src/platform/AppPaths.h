#pragma once

#include <QString>

// Where the application keeps its own files.
namespace AppPaths {

// "<GenericDataLocation>/Brevant": backups, recovery files, Show View caches.
QString applicationSupportDirectory();
// "<GenericDataLocation>/Brevant/Show View": the per-stack CDD, script and deck caches.
QString showViewDirectory();
// "<GenericConfigLocation>/Brevant": the user-defaults file.
QString configDirectory();
// "<XDG state folder>/Brevant": logs that outlive a launch.
QString stateDirectory();

} // namespace AppPaths
