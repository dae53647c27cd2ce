/*
 * Holds a two-level table, cue to cell to mark, and signals when its content changes.
 */
#include "stacks/UserEditMarks.h"

UserEditMarks::UserEditMarks(QObject *parent) : QObject(parent) { }

UserEditMarks &UserEditMarks::shared()
{
    static UserEditMarks instance;
    return instance;
}

void UserEditMarks::setMarks(const Marks &marks)
{
    // Mark equality includes the date, so the same user with a newer date still counts as a
    // change.
    if (m_marks == marks)
        return;
    m_marks = marks;
    Q_EMIT marksChanged();
}

std::optional<QString> UserEditMarks::markUser(const QUuid &cueID, int column) const
{
    // constFind leaves the table untouched, whereas operator[] on a non-const hash would insert an
    // empty entry.
    const auto cue = m_marks.constFind(cueID);
    if (cue == m_marks.constEnd())
        return std::nullopt;
    const auto mark = cue->constFind(column);
    if (mark == cue->constEnd())
        return std::nullopt;
    return mark->user;
}

void UserEditMarks::clearMarks(const QUuid &cueID)
{
    if (m_marks.remove(cueID) > 0)
        Q_EMIT marksChanged();
}

QColor editMarkColor()
{
    static const QColor color = QColor::fromRgbF(1.0f, 0.62f, 0.04f, 1.0f);
    return color;
}
