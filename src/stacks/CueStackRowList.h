#pragma once

// Private to the sidebar library: the scrolling row list of CueStackListView.

#include "stacks/CueStackRow.h"

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <optional>

// One scrolling canvas for all rows of the sidebar: it paints only the rows on screen, keeps
// the rows' heights (measured again only for a row whose name or weight changed), holds the
// one rename field over the row being renamed and reports pointer input by row position.
class CueStackRowList : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit CueStackRowList(QWidget *parent = nullptr);

    // Takes the stacks' names and how they are shown; a name being renamed is shown in the
    // field, which keeps its own text while it matches.
    void setRows(const QStringList &names, int selected, std::optional<int> editing,
                 bool reordering);
    void setColors(const QColor &fontColor, const QColor &backgroundColor);

    int rowCount() const { return int(m_rows.size()); }
    std::optional<CueStackRow> row(int position) const;
    // In the viewport's coordinates; null for a position outside the rows.
    QRect rowRect(int position) const;
    // The row under a point of the viewport, else -1.
    int rowAt(const QPoint &point) const;
    // The offset a row dropped at the point goes to: before the first row whose middle is below.
    int dropOffset(const QPoint &point) const;
    // The drop line before that offset, or none.
    void setDropOffset(std::optional<int> offset);
    std::optional<int> dropOffsetShown() const { return m_dropOffset; }

    // The open rename field, if any.
    QLineEdit *renameField() const { return m_field; }

Q_SIGNALS:
    void clicked(int position);
    void doubleClicked(int position);
    void contextMenuRequested(int position, const QPoint &globalPos);
    void dragPressed(int position, const QPoint &globalPos);
    void dragMoved(const QPoint &globalPos);
    void dragReleased(const QPoint &globalPos);
    void renameEdited(int position, const QString &text);
    void renameEnded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Row
    {
        QString name;
        int nameHeight = 0;
        bool measuredSelected = false;
    };

    int rowWidth() const;
    void measure(int position);
    void relayout();
    void openField(int position);
    void closeField();
    void placeField();
    void ensureVisible(int position);

    QList<Row> m_rows;
    // Top of each row and, last, the end of the rows, in content coordinates.
    QList<int> m_tops;
    int m_measuredWidth = -1;
    int m_selected = -1;
    std::optional<int> m_editing;
    bool m_reordering = false;
    QColor m_fontColor = Qt::white;
    QColor m_backgroundColor = QColor(85, 85, 85);
    std::optional<int> m_dropOffset;
    int m_lastPressed = -1;
    QPointer<QLineEdit> m_field;
};
