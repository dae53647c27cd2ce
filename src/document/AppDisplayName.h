#pragma once

#include <QString>

// "Brevant Xeda " and the application's version, or the bare product name when no version is
// set. Ends the main window's title; the shell uses it for its own windows too.
QString appDisplayNameWithVersion();
