#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// The relationships of a package part (a "_rels/….rels" member): relationship id → target as
// written, entities decoded. A later relationship with the same id replaces an earlier one.
class RelationshipsParser
{
public:
    void parse(const QByteArray &xml);
    const QHash<QString, QString> &targets() const { return m_targets; }

private:
    QHash<QString, QString> m_targets;
};
