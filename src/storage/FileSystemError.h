#pragma once

#include <QString>

// A failure of the file system (a folder that cannot be made, attributes that cannot be read),
// passed on unchanged by the components that meet it.
struct FileSystemError
{
    QString path;
    QString message; // readable, names the path

    QString description() const { return message; }
};
