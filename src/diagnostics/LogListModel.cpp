/*
 * Keeps a filtered copy of the log store as list rows. The store's signals drive it: removals cut
 * rows from the front, additions go to the end, and a clear or a changed filter rebuilds
 * everything. Entries and their absolute store indexes sit in two parallel lists that must always
 * change together, inside the matching begin and end calls. Absolute indexes keep their meaning
 * when the store trims its front, whereas list positions shift.
 */
#include "diagnostics/LogListModel.h"

#include "diagnostics/LogManager.h"

#include <algorithm>

LogListModel::LogListModel(LogManager *manager, QObject *parent)
    : QAbstractListModel(parent), m_manager(manager)
{
    connect(manager, &LogManager::entriesRemoved, this, &LogListModel::onEntriesRemoved);
    connect(manager, &LogManager::entriesAppended, this, &LogListModel::onEntriesAppended);
    connect(manager, &LogManager::logsCleared, this, &LogListModel::rebuild);
    rebuild();
}

int LogListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_indexes.size());
}

const LogEntry &LogListModel::entry(int row) const
{
    return m_rows.at(row);
}

QVariant LogListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const LogEntry &e = entry(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return e.message;
    case Qt::ToolTipRole:
        return e.formattedLine();
    case EntryRole:
        return QVariant::fromValue(e);
    case LevelRole:
        return static_cast<int>(e.level);
    case IdRole:
        return e.id;
    default:
        return {};
    }
}

int LogListModel::rowOf(const QUuid &id) const
{
    if (id.isNull())
        return -1;
    for (int row = 0; row < m_indexes.size(); ++row) {
        if (entry(row).id == id)
            return row;
    }
    return -1;
}

void LogListModel::setSearchText(const QString &text)
{
    // An unchanged text must not reach rebuild(), because a model reset makes attached views drop
    // their selection and current row.
    if (m_searchText == text)
        return;
    m_searchText = text;
    rebuild();
}

void LogListModel::setLevelShown(LogLevel level, bool shown)
{
    // The enum value is the array index, so a new level needs a larger m_shown as well.
    bool &slot = m_shown[static_cast<int>(level)];
    if (slot == shown)
        return;
    slot = shown;
    rebuild();
}

bool LogListModel::accepts(const LogEntry &e) const
{
    if (!m_shown[static_cast<int>(e.level)])
        return false;
    return m_searchText.isEmpty() || e.message.contains(m_searchText, Qt::CaseInsensitive);
}

void LogListModel::rebuild()
{
    beginResetModel();
    m_indexes.clear();
    m_rows.clear();
    if (m_manager) {
        const QList<LogEntry> &logs = m_manager->logs();
        const qint64 first = m_manager->firstIndex();
        for (qsizetype i = 0; i < logs.size(); ++i) {
            if (accepts(logs.at(i))) {
                // The position in the store's list plus its first index gives an absolute index
                // that later trims leave unchanged.
                m_indexes.append(first + i);
                m_rows.append(logs.at(i));
            }
        }
    }
    endResetModel();
}

void LogListModel::onEntriesRemoved(qint64 newFirstIndex)
{
    // Indexes ascend, so the search counts the shown rows that were trimmed. With indexes 3, 5, 9
    // and a new first index of 6 the result is 2, and rows 0 and 1 go.
    const auto gone = std::lower_bound(m_indexes.cbegin(), m_indexes.cend(), newFirstIndex)
        - m_indexes.cbegin();
    // Only filtered-out entries were trimmed; beginRemoveRows must not be given an empty range.
    if (gone == 0)
        return;
    beginRemoveRows({}, 0, static_cast<int>(gone) - 1);
    m_indexes.remove(0, gone);
    m_rows.remove(0, gone);
    endRemoveRows();
}

void LogListModel::onEntriesAppended(qint64 from)
{
    const QList<LogEntry> &logs = m_manager->logs();
    const qint64 first = m_manager->firstIndex();
    QList<qint64> added;
    QList<LogEntry> entries;
    for (qint64 i = from; i < first + logs.size(); ++i) {
        // Converts back to a list position: absolute index 7 with first index 5 is element 2.
        const LogEntry &e = logs.at(i - first);
        if (accepts(e)) {
            added.append(i);
            entries.append(e);
        }
    }
    if (added.isEmpty())
        return;
    const int row = static_cast<int>(m_indexes.size());
    // The last row is inclusive: two entries added to three rows become rows 3 to 4.
    beginInsertRows({}, row, row + static_cast<int>(added.size()) - 1);
    m_indexes.append(added);
    m_rows.append(entries);
    endInsertRows();
}
