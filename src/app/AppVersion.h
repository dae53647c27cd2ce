#pragma once

#include <QString>

// The application's short version text: the project version the build was configured with.
QString appVersionString();
