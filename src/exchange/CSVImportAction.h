#pragma once

#include "exchange/CSVImportMode.h"

#include <QMetaType>
#include <QString>
#include <variant>

// The import sheet's request. Imported stacks are named, not indexed: the reader groups rows
// by name, so the names of one file are distinct.
struct CSVImportAction
{
    struct ImportOneStack
    {
        QString stackName;
        bool operator==(const ImportOneStack &) const = default;
    };
    struct MergeIntoSelected
    {
        QString sourceStackName;
        bool operator==(const MergeIntoSelected &) const = default;
    };
    struct AddStacks
    {
        bool operator==(const AddStacks &) const = default;
    };
    struct ReplaceAll
    {
        bool operator==(const ReplaceAll &) const = default;
    };
    using Kind = std::variant<ImportOneStack, MergeIntoSelected, AddStacks, ReplaceAll>;

    Kind kind;

    // The request for a mode; the stack name goes to the modes that name one.
    static CSVImportAction forMode(CSVImportMode mode, const QString &stackName);

    bool operator==(const CSVImportAction &) const = default;
};
Q_DECLARE_METATYPE(CSVImportAction)
