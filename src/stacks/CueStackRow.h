#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

class QPainter;

// One row of the cue stack sidebar: a drag grip in reorder mode, the stack's name on at most
// two lines, the selected row's background and leading bar. Rows are painted by the sidebar's
// list for the stacks on screen only; this class holds the drawing and the row's measures.
class CueStackRow
{
public:
    struct Look
    {
        QColor fontColor = Qt::white;
        QColor backgroundColor = QColor(85, 85, 85);
        bool selected = false;
        bool reordering = false;
        // The rename field stands in for the name.
        bool editing = false;
    };

    CueStackRow(const QString &name, const Look &look) : m_name(name), m_look(look) { }

    QString name() const { return m_name; }
    bool isSelected() const { return m_look.selected; }
    bool isReordering() const { return m_look.reordering; }
    bool isEditing() const { return m_look.editing; }

    // What hovering a row tells.
    static QString toolTip();
    // The name's font: the list's own, semibold on the selected row.
    static QFont nameFont(const QFont &base, bool selected);
    // Height of the name's text at a row width: its wrapped lines, at most two.
    static int nameHeight(const QString &name, const QFont &font, int rowWidth, bool reordering);
    // The name's lines as the row of that width draws them: at most two, the second ending in
    // an ellipsis where the name goes on.
    QStringList shownLines(const QFont &base, int rowWidth) const;
    // Height of a row whose content (the name or the rename field) is that tall.
    static int rowHeight(int contentHeight);
    // Where the name, or the rename field, goes within the row.
    static QRect contentRect(const QRect &rowRect, int contentHeight, bool reordering);

    void paint(QPainter &painter, const QRect &rowRect, const QFont &base) const;

private:
    QString m_name;
    Look m_look;
};
