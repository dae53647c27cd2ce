#include "editing/FindReplace.h"

#include "model/CanonicalText.h"
#include "platform/RegularExpression.h"

#include <QHash>

#include <optional>

namespace {

// A letter or number of any script on either side ends a whole-word match.
const QString wordStart = QStringLiteral("(?<![\\p{L}\\p{N}])");
const QString wordEnd = QStringLiteral("(?![\\p{L}\\p{N}])");

bool isTrimmedForLabel(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString cueLabel(const Cue &cue, qsizetype position)
{
    const QString first = cue.values.isEmpty() ? QString() : cue.values.first();
    qsizetype begin = 0;
    qsizetype end = first.size();
    while (begin < end && isTrimmedForLabel(first.at(begin)))
        ++begin;
    while (end > begin && isTrimmedForLabel(first.at(end - 1)))
        --end;
    if (begin < end)
        return QStringLiteral("Cue ") + first.mid(begin, end - begin);
    return QStringLiteral("Row ") + QString::number(position + 1);
}

// Every non-overlapping match replaced by the replacement as it stands: no group references,
// no escapes. Nothing when the text holds no match.
std::optional<QString> replacedText(const QRegularExpression &expression, const QString &text,
                                    const QString &replacement)
{
    QRegularExpressionMatchIterator matches = expression.globalMatch(text);
    if (!matches.hasNext())
        return std::nullopt;
    QString result;
    qsizetype copied = 0;
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        result += QStringView(text).mid(copied, match.capturedStart() - copied);
        result += replacement;
        copied = match.capturedEnd();
    }
    result += QStringView(text).mid(copied);
    return result;
}

} // namespace

QList<CueEdit> findReplaceMatches(const QString &findText, const QString &replaceText,
                                  bool matchCase, bool wholeWords, const QList<CueStack> &stacks,
                                  const QSet<QUuid> &stackIDs)
{
    if (findText.isEmpty())
        return {};
    QString pattern = QRegularExpression::escape(findText);
    if (wholeWords)
        pattern = wordStart + pattern + wordEnd;
    const auto expression
        = makeRegularExpression(pattern,
                                matchCase ? QRegularExpression::NoPatternOption
                                          : QRegularExpression::CaseInsensitiveOption);
    if (!expression)
        return {};

    QList<CueEdit> edits;
    for (const CueStack &stack : stacks) {
        if (!stackIDs.contains(stack.id))
            continue;
        for (qsizetype row = 0; row < stack.cues.size(); ++row) {
            const Cue &cue = stack.cues.at(row);
            const auto propose
                = [&](qint64 column, const QString &columnName, const QString &text) {
                      const auto result = replacedText(*expression, text, replaceText);
                      if (!result || canonicallyEqual(*result, text))
                          return;
                      CueEdit edit;
                      edit.stackID = stack.id;
                      edit.cueID = cue.id;
                      edit.column = column;
                      edit.columnName = columnName;
                      edit.stackName = stack.name;
                      edit.cueLabel = cueLabel(cue, row);
                      edit.oldText = text;
                      edit.newText = *result;
                      edits.append(edit);
                  };
            for (qsizetype column = 0; column < stack.columns.size(); ++column) {
                propose(column, stack.columns.at(column).name,
                        column < cue.values.size() ? cue.values.at(column) : QString());
            }
            propose(CueEdit::timerColumn, QStringLiteral("Timer"), cue.timerValue);
        }
    }
    return edits;
}

qint64 applyFindReplaceEdits(const QList<CueEdit> &edits, QList<CueStack> &stacks)
{
    // Stacks and cues are found by id through tables made once (a stack's cues when an edit
    // first names it) rather than by a walk per edit, which cost cues times edits on a replace
    // across a whole stack. Inserted from the end, so the first of equal ids wins, as a walk
    // from the start finds it. Applying moves nothing, so the positions hold throughout.
    QHash<QUuid, qsizetype> stackAt;
    for (qsizetype i = stacks.size() - 1; i >= 0; --i)
        stackAt.insert(stacks.at(i).id, i);
    QHash<qsizetype, QHash<QUuid, qsizetype>> cueAt;

    qint64 written = 0;
    for (const CueEdit &edit : edits) {
        const auto foundStack = stackAt.constFind(edit.stackID);
        if (foundStack == stackAt.constEnd())
            continue;
        const qsizetype stackIndex = *foundStack;
        const CueStack &stack = stacks.at(stackIndex);
        auto cues = cueAt.find(stackIndex);
        if (cues == cueAt.end()) {
            QHash<QUuid, qsizetype> positions;
            positions.reserve(stack.cues.size());
            for (qsizetype i = stack.cues.size() - 1; i >= 0; --i)
                positions.insert(stack.cues.at(i).id, i);
            cues = cueAt.insert(stackIndex, positions);
        }
        const auto foundCue = cues->constFind(edit.cueID);
        if (foundCue == cues->constEnd())
            continue;
        const qsizetype cueIndex = *foundCue;
        const Cue &cue = stack.cues.at(cueIndex);
        const bool isTimer = edit.column == CueEdit::timerColumn;
        if (!isTimer && (edit.column < 0 || edit.column >= stack.columns.size()))
            continue;
        const QString current = isTimer       ? cue.timerValue
            : edit.column < cue.values.size() ? cue.values.at(edit.column)
                                              : QString();
        if (!canonicallyEqual(current, edit.oldText))
            continue;

        // Only now detach the stack and cue being written; the others keep sharing.
        Cue &target = stacks[stackIndex].cues[cueIndex];
        if (isTimer) {
            target.timerValue = edit.newText;
        } else {
            while (target.values.size() <= edit.column)
                target.values.append(QString());
            target.values[edit.column] = edit.newText;
        }
        ++written;
    }
    return written;
}
