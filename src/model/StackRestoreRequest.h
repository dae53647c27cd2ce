#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QUuid>

// A request, from the sidebar to the main window, to restore a kept version of a stack.
struct StackRestoreRequest
{
    QUuid stackID;
    QString stackName; // line feeds replaced by spaces
    QUuid snapshotID;
    QString label;
    QDateTime date;

    bool operator==(const StackRestoreRequest &other) const = default;
};
Q_DECLARE_METATYPE(StackRestoreRequest)
