#pragma once

#include "diagnostics/LogEntry.h"
#include "diagnostics/LogLevel.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>

#include <array>

#include "diagnostics/LogManager.h"

// The entries of a log store that a console shows: those whose message contains the search
// text (case-insensitive) and whose level is shown, oldest first. Follows the store
// incrementally: new lines become inserted rows, front trims removed rows; only a clear or a
// change of search or levels rebuilds it.
class LogListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        EntryRole = Qt::UserRole + 1, // the LogEntry
        LevelRole, // int of LogLevel
        IdRole, // QUuid
    };

    explicit LogListModel(LogManager *manager, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    const LogEntry &entry(int row) const;
    // Row of the entry with this id among the shown ones, or -1.
    int rowOf(const QUuid &id) const;

    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    bool isLevelShown(LogLevel level) const { return m_shown[static_cast<int>(level)]; }
    void setLevelShown(LogLevel level, bool shown);

    LogManager *manager() const { return m_manager; }

private:
    bool accepts(const LogEntry &entry) const;
    void rebuild();
    void onEntriesRemoved(qint64 newFirstIndex);
    void onEntriesAppended(qint64 from);

    QPointer<LogManager> m_manager;
    // The shown entries (shared copies, so rows stay valid while the store has already moved
    // on) and their absolute store indexes, ascending.
    QList<LogEntry> m_rows;
    QList<qint64> m_indexes;
    QString m_searchText;
    std::array<bool, 4> m_shown {true, true, true, false};
};
