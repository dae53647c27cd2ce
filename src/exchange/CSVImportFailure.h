#pragma once

#include <QString>

// Why an import choice could not be applied: the alert's title and text.
struct CSVImportFailure
{
    QString title;
    QString message;

    QString description() const { return message; }
    bool operator==(const CSVImportFailure &) const = default;
};
