#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

// A record of a linked online document, carried inside its stack.
struct LinkedDriveDocument
{
    QUuid id = QUuid::createUuid();
    QString fileID;
    QString name;
    QString role;
    QList<QString> tabs;
    QMap<QString, QString> seenFingerprints;
    QDateTime linked;

    bool operator==(const LinkedDriveDocument &other) const;
};
