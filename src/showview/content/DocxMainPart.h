#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One table cell of a Word document: its paragraph texts and the pictures placed in it.
struct DocxCell
{
    // Paragraph texts in order, empty ones included, struck-through runs left out, trimmed of
    // spaces and tabs. A table nested in the cell gives its paragraphs here too.
    QStringList paragraphs;
    // Some element of the cell embeds a package part ("r:embed"), struck runs included.
    bool hasEmbeddedPart = false;
    // The relationship id of the first non-empty embed.
    QString firstEmbed;
};

struct DocxRow
{
    QList<DocxCell> cells;
};

struct DocxTable
{
    QList<DocxRow> rows;
};

// The main part of a Word document ("word/document.xml") cut into what a script is read from.
struct DocxMainPart
{
    // Every paragraph of the part in document order, those in tables included.
    QStringList paragraphs;
    // Every table in the order its start appears; a nested table follows the one holding it.
    QList<DocxTable> tables;

    // Nothing for bytes that are not UTF-8 or not well-formed XML, or that nest tables more than
    // 64 deep. Text is what the runs' text elements hold with entities decoded; a tab or line
    // break inside a paragraph reads as a space. Runs marked struck through (single or double,
    // not switched off) are left out.
    static std::optional<DocxMainPart> parse(const QByteArray &xml);
};
