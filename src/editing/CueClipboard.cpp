/*
 * Moves cues between the clipboard and a cue stack. Writing puts two forms on the clipboard: JSON
 * under the app's own type, and tab-separated text for other programs. Reading goes from the most
 * specific form to the least and returns cues unchanged, so their ids and value counts may not
 * suit the target stack. Fitting then adapts them to the stack's columns and inserts them.
 */
#include "editing/CueClipboard.h"

#include "editing/MultiCueTransfer.h"
#include "editing/TransferCue.h"
#include "model/ShowFileCodec.h"

#include <QClipboard>
#include <QJsonDocument>
#include <QMimeData>
#include <QStringList>

void writeCuesToPasteboard(const QList<Cue> &cues, qint64 columnCount, QClipboard *pasteboard)
{
    // An empty selection leaves the clipboard's current content in place.
    if (cues.isEmpty() || !pasteboard)
        return;
    const QByteArray json = MultiCueTransfer {cues, columnCount}.toJson();
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(CueClipboard::cueType), json);
    mime->setText(cuesAsPlainText(cues));
    pasteboard->setMimeData(mime); // takes ownership, replacing what was there
}

QString cuesAsPlainText(const QList<Cue> &cues)
{
    QStringList lines;
    lines.reserve(cues.size());
    for (const Cue &cue : cues) {
        QStringList cells;
        cells.reserve(cue.values.size());
        // Taken by value so the cue keeps its tabs and newlines; in the text they would split a
        // cell or a row.
        for (QString value : cue.values) {
            value.replace(u'\t', u' ');
            value.replace(u'\n', u' ');
            cells.append(value);
        }
        lines.append(cells.join(u'\t'));
    }
    return lines.join(u'\n');
}

std::optional<QList<Cue>> readCuesFromPasteboard(const QClipboard *pasteboard)
{
    if (!pasteboard)
        return std::nullopt;
    const QMimeData *mime = pasteboard->mimeData();
    if (!mime)
        return std::nullopt;
    const QString type = QString::fromLatin1(CueClipboard::cueType);
    // Data of this type that fails to parse is not final: the text is tried next.
    if (mime->hasFormat(type)) {
        if (auto transfer = MultiCueTransfer::fromJson(mime->data(type)))
            return transfer->cues;
    }
    if (!mime->hasText())
        return std::nullopt;
    const QByteArray text = mime->text().toUtf8();
    if (auto transfer = MultiCueTransfer::fromJson(text))
        return transfer->cues;
    if (auto transfer = TransferCue::fromJson(text))
        return QList<Cue> {transfer->cue};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        if (auto cue = ShowFileCodec::cueFromJson(document.object()))
            return QList<Cue> {cue.value()};
    }
    return std::nullopt;
}

std::optional<int> fitPastedCues(const QList<Cue> &cues, CueStack &stack, std::optional<int> after)
{
    if (cues.isEmpty())
        return std::nullopt;
    const qsizetype columnCount = stack.columns.size();
    QList<Cue> fitted;
    fitted.reserve(cues.size());
    for (const Cue &source : cues) {
        Cue cue;
        // A fresh id lets the same cues be pasted repeatedly without two sharing one.
        cue.id = QUuid::createUuid();
        // With 3 columns, 5 values are cut to the first 3, and 2 values gain one empty string.
        cue.values = source.values.first(std::min(columnCount, source.values.size()));
        while (cue.values.size() < columnCount)
            cue.values.append(QString());
        cue.timerValue = source.timerValue;
        cue.isStruckThrough = source.isStruckThrough;
        fitted.append(cue);
    }
    const qsizetype count = stack.cues.size();
    // A missing or out-of-range index appends at the end.
    const qsizetype position = after && *after >= 0 && *after < count ? *after + 1 : count;
    for (qsizetype i = 0; i < fitted.size(); ++i)
        stack.cues.insert(position + i, fitted.at(i));
    // Index of the last inserted cue: 3 cues pasted after index 1 occupy 2 to 4, giving 4.
    return int(position + fitted.size() - 1);
}
