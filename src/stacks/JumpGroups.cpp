/*
 * Turns a cue stack into numbered jump groups and gives them names that can be shown and looked
 * up. buildJumpGroups walks the cues once, asks firstMatchingRuleIndex which rule owns each, and
 * closes a run at the first cue the wanted rule does not own; names and titles come from the
 * description or video column by way of the tidying helpers. displayName settles clashes between
 * names, and jumpGroupNames and findJumpGroup build on it, so the groups and the stack passed to
 * them must belong together.
 */
#include "stacks/JumpGroups.h"

#include <QRegularExpression>

namespace {

// Unicode space separators and the tab; line breaks are not white space here.
bool isBlank(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

bool isBlankOrLineBreak(QChar c)
{
    return isBlank(c) || isLineBreak(c);
}

template<typename Predicate> QString trimmedBy(const QString &text, Predicate drop)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && drop(text.at(begin)))
        ++begin;
    while (end > begin && drop(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString trimmedOf(const QString &text, const QString &characters)
{
    return trimmedBy(text, [&](QChar c) { return isBlank(c) || characters.contains(c); });
}

constexpr auto unicodeCaseless
    = QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;

const QRegularExpression &clockTimePattern()
{
    // The word boundary after the am/pm letters keeps a following word whole: in "7:30 Act" the A
    // is not taken, while "7:30 pm - Dancers" loses everything up to the dash.
    static const QRegularExpression pattern(
        QStringLiteral("\\b\\d{1,2}:\\d{2}(:\\d{2})?\\s*([ap]m?\\b)?\\s*[-\u2013\u2014]?"),
        unicodeCaseless);
    return pattern;
}

const QRegularExpression &whiteSpaceRunPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\s{2,}"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

const QRegularExpression &trailingNotePattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\[[^\\]]*\\]\\s*$"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

const QRegularExpression &videoMentionPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\bVT\\s+[^&+\\[]+"), unicodeCaseless);
    return pattern;
}

// Clock times out, white-space runs folded, separators trimmed from both ends.
QString tidiedLabel(QString text)
{
    // Each time becomes a space rather than nothing, so the words around it do not join. This can
    // leave double spaces, which is why the folding comes second.
    text.replace(clockTimePattern(), QStringLiteral(" "));
    text.replace(whiteSpaceRunPattern(), QStringLiteral(" "));
    return trimmedOf(text, QStringLiteral(":-\u2013\u2014&+,"));
}

QString valueAt(const Cue &cue, int column)
{
    if (column < 0 || column >= cue.values.size())
        return {};
    return cue.values.at(column);
}

bool hasValueAt(const Cue &cue, int column)
{
    return column >= 0 && column < cue.values.size();
}

std::optional<int> videoColumnIndex(const QList<Column> &columns)
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).name.toLower().contains(QStringLiteral("video")))
            return i;
    }
    return std::nullopt;
}

QString blankTrimmed(const QString &text)
{
    return trimmedBy(text, isBlank);
}

} // namespace

int descriptionColumnIndex(const QList<Column> &columns)
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).name.toLower().contains(QStringLiteral("description")))
            return i;
    }
    // With no columns the result is still 0, so it has to be checked against the cue's values
    // before use, as valueAt and hasValueAt do.
    return columns.size() >= 2 ? 1 : 0;
}

int previousUnstruckCueIndex(int index, const QList<Cue> &cues)
{
    if (index <= 0)
        return index;
    for (int i = index - 1; i >= 0; --i) {
        if (i < cues.size() && !cues.at(i).isStruckThrough)
            return i;
    }
    return index;
}

std::optional<int> firstMatchingRuleIndex(const Cue &cue, const QList<HighlightColorSetting> &rules)
{
    QStringList lowered;
    lowered.reserve(cue.values.size());
    for (const QString &value : cue.values)
        lowered.append(value.toLower());
    // Rule order decides, not the order of the values: with rules "demo" and "video", a cue whose
    // values are "Video" and "Demo" gives 0. The result indexes the full list, skipped rules
    // included.
    for (int r = 0; r < rules.size(); ++r) {
        const QString keyword = rules.at(r).keyword.toLower();
        // Every text contains the empty string, so an empty keyword would claim every cue that has
        // a value.
        if (keyword.isEmpty())
            continue;
        for (const QString &value : std::as_const(lowered)) {
            if (value.contains(keyword))
                return r;
        }
    }
    return std::nullopt;
}

// For the keyword "Demo", "7:30 Demo: Knife Skills [mat]" loses the note and then the time,
// leaving "Demo: Knife Skills"; taking off the keyword and the colon gives "Knife Skills". The
// time has to go first, or the text would not start with the keyword.
QString groupNameFromDescription(const Cue &cue, int column, const QString &keyword)
{
    QString text = valueAt(cue, column);
    const QRegularExpressionMatch note = trailingNotePattern().match(text);
    if (note.hasMatch())
        text.remove(note.capturedStart(), note.capturedLength());
    // tidiedLabel trims blanks and separators but not line breaks, so those come off first.
    text = tidiedLabel(trimmedBy(text, isBlankOrLineBreak));
    if (text.startsWith(keyword, Qt::CaseInsensitive)) {
        text = trimmedOf(text.mid(keyword.size()), QStringLiteral(":-\u2013\u2014#"));
    }
    return text;
}

QString firstWordTitle(const QString &name)
{
    const QStringList pieces = splitOnWhitespace(name);
    if (pieces.isEmpty())
        return {};
    return trimmedBy(pieces.first(), [](QChar c) { return c.isPunct(); });
}

QString videoGroupTitle(const QList<Cue> &cues, std::optional<int> videoColumn,
                        int descriptionColumn)
{
    // The video cells of all cues are tried before any description, so a later cue's cell wins
    // over an earlier cue's mention.
    if (videoColumn) {
        for (const Cue &cue : cues) {
            if (!hasValueAt(cue, *videoColumn))
                continue;
            const QString title
                = tidiedLabel(trimmedBy(cue.values.at(*videoColumn), isBlankOrLineBreak));
            if (!title.isEmpty() && title != QLatin1String("0"))
                return title;
        }
    }
    for (const Cue &cue : cues) {
        if (!hasValueAt(cue, descriptionColumn))
            continue;
        const QRegularExpressionMatch mention
            = videoMentionPattern().match(cue.values.at(descriptionColumn));
        if (!mention.hasMatch())
            continue;
        const QString title = tidiedLabel(mention.captured(0).mid(2));
        if (!title.isEmpty())
            return title;
    }
    return {};
}

QStringList splitOnWhitespace(const QString &text, int maxSplits, bool omitEmptyPieces)
{
    QStringList pieces;
    qsizetype pieceStart = 0;
    // A separator only counts as a split when it closes a piece that is kept.
    auto closePiece = [&](qsizetype end) {
        if (omitEmptyPieces && end == pieceStart)
            return false;
        pieces.append(text.mid(pieceStart, end - pieceStart));
        return true;
    };
    // Without splitting, the whole text is one piece; empty text gives one empty piece or, when
    // those are omitted, an empty list.
    if (maxSplits <= 0 || text.isEmpty()) {
        closePiece(text.size());
        return pieces;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text.at(i).isSpace())
            continue;
        const bool kept = closePiece(i);
        pieceStart = i + 1;
        // The rest is left unsplit, blanks included: "a  b c" with one split gives "a" and " b c".
        if (kept && pieces.size() == maxSplits)
            break;
    }
    if (pieceStart != text.size() || !omitEmptyPieces)
        pieces.append(text.mid(pieceStart));
    return pieces;
}

QList<CueJumpGroup> buildJumpGroups(const CueStack &stack,
                                    const QList<HighlightColorSetting> &rules, int ruleIndex)
{
    QList<CueJumpGroup> groups;
    if (ruleIndex < 0 || ruleIndex >= rules.size())
        return groups;
    const QString keyword = rules.at(ruleIndex).keyword;
    const QString loweredKeyword = keyword.toLower();
    if (loweredKeyword.contains(QStringLiteral("timer")))
        return groups;
    const bool isVideoRule = loweredKeyword.contains(QStringLiteral("video"));
    const int descriptionColumn = descriptionColumnIndex(stack.columns);
    const std::optional<int> videoColumn = videoColumnIndex(stack.columns);

    QList<int> run;
    QString runFallbackNumber;
    QString lastNumberSeen;

    // Turns the current run into a group. It reads run and runFallbackNumber by reference, so it
    // has to be called before the run is cleared. One unstruck cue is enough to keep the whole
    // run, struck cues included.
    auto closeRun = [&] {
        bool allStruck = true;
        for (int i : std::as_const(run)) {
            if (!stack.cues.at(i).isStruckThrough) {
                allStruck = false;
                break;
            }
        }
        if (allStruck)
            return;
        CueJumpGroup group;
        group.number = int(groups.size()) + 1;
        group.cueIndices = run;
        const Cue &first = stack.cues.at(run.first());
        group.name = groupNameFromDescription(first, descriptionColumn, keyword);
        if (isVideoRule) {
            QList<Cue> runCues;
            runCues.reserve(run.size());
            for (int i : std::as_const(run))
                runCues.append(stack.cues.at(i));
            group.title = videoGroupTitle(runCues, videoColumn, descriptionColumn);
        } else {
            group.title = firstWordTitle(group.name);
        }
        // The first non-empty number inside the run wins; otherwise the group takes the last
        // number seen before it. With numbers "4", "", "" and a run over the last two cues, it
        // gets "4".
        group.cueNumber = runFallbackNumber;
        for (int i : std::as_const(run)) {
            const QString number = valueAt(stack.cues.at(i), 0);
            if (!number.isEmpty()) {
                group.cueNumber = number;
                break;
            }
        }
        groups.append(group);
    };

    for (int i = 0; i < stack.cues.size(); ++i) {
        const Cue &cue = stack.cues.at(i);
        // A cue that an earlier rule also marks belongs to that rule and so breaks the run.
        if (firstMatchingRuleIndex(cue, rules) == ruleIndex) {
            // lastNumberSeen is updated at the end of each pass, so here it does not yet hold this
            // cue's own number.
            if (run.isEmpty())
                runFallbackNumber = lastNumberSeen;
            run.append(i);
        } else if (!run.isEmpty()) {
            closeRun();
            run.clear();
        }
        const QString number = valueAt(cue, 0);
        if (!number.isEmpty())
            lastNumberSeen = number;
    }
    // A run that reaches the end of the stack has no later cue to close it.
    if (!run.isEmpty())
        closeRun();
    return groups;
}

QString displayName(const CueJumpGroup &group, const QList<CueJumpGroup> &groups,
                    const CueStack &stack)
{
    const QString base = stack.jumpName(group);
    const QString loweredBase = base.toLower();
    // A group counts itself when it is in groups, so a clash starts at 2. Jump names "Knife",
    // "Mat" and "knife" show as "Knife (demo 1)", "Mat" and "knife (demo 3)".
    int sharing = 0;
    for (const CueJumpGroup &other : groups) {
        if (stack.jumpName(other).toLower() == loweredBase)
            ++sharing;
    }
    if (sharing < 2)
        return base;
    return base + QStringLiteral(" (demo ") + QString::number(group.number) + QLatin1Char(')');
}

QStringList jumpGroupNames(const QList<CueJumpGroup> &groups, const CueStack &stack)
{
    QStringList names;
    for (const CueJumpGroup &group : groups) {
        const QString name = displayName(group, groups, stack);
        // Blank names are skipped, so a position in this list need not match a position in groups.
        if (!blankTrimmed(name).isEmpty())
            names.append(name);
    }
    return names;
}

std::optional<CueJumpGroup> findJumpGroup(const QString &wanted, const QList<CueJumpGroup> &groups,
                                          const CueStack &stack)
{
    const QString key = blankTrimmed(wanted).toLower();
    if (key.isEmpty())
        return std::nullopt;
    // Display names are tried over all groups first, so "knife (demo 3)" finds the third group;
    // plain "knife" then falls to the jump names and finds the first group of that name.
    for (const CueJumpGroup &group : groups) {
        if (displayName(group, groups, stack).toLower() == key)
            return group;
    }
    for (const CueJumpGroup &group : groups) {
        if (stack.jumpName(group).toLower() == key)
            return group;
    }
    for (const CueJumpGroup &group : groups) {
        if (group.title.toLower() == key)
            return group;
    }
    return std::nullopt;
}
