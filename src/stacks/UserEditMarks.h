#pragma once

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUuid>
#include <optional>

// Remembers, per cue and per cell, which user last changed the cell. Cells are addressed as in
// a cue row: 0 and up for the values in column order, -1 for the timer. Not saved with the
// document.
class UserEditMarks : public QObject
{
    Q_OBJECT
public:
    struct Mark
    {
        QString user;
        QDateTime date; // kept, never shown

        bool operator==(const Mark &other) const = default;
    };
    using CueMarks = QHash<int, Mark>;
    using Marks = QHash<QUuid, CueMarks>;

    explicit UserEditMarks(QObject *parent = nullptr);

    // The process-wide store the cue table reads.
    static UserEditMarks &shared();

    const Marks &marks() const { return m_marks; }
    void setMarks(const Marks &marks);

    // The user of the mark on that cell, if any.
    std::optional<QString> markUser(const QUuid &cueID, int column) const;
    // Removes every mark of the cue; publishes nothing when the cue has none.
    void clearMarks(const QUuid &cueID);

Q_SIGNALS:
    void marksChanged();

private:
    Marks m_marks;
};

// The orange of an edit mark's outline and badge.
QColor editMarkColor();
