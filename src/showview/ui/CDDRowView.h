#pragma once

#include "showview/content/CDDItem.h"
#include "showview/ui/ShowColumns.h"

#include <QRectF>
#include <QString>
#include <optional>

class QPainter;
class ShowViewPictureCache;
class ShowViewPictureSizes;

// One item of the CDD in the Show View's row list: a section as a heading band, a slide as its
// picture beside its texts (or, once passed, one line with a check mark), a back-pocket item as
// one line unless it is live. Rows are painted by the list for the items on screen only; this
// class holds the measuring and the drawing, which share one layout pass so they never differ.
class CDDRowView
{
public:
    enum class State { past, previous, now, upcoming };
    enum class Form { band, line, full };

    CDDRowView(const CDDItem &item, State state, std::optional<QString> image,
               std::optional<QString> postersFolder, const ShowColumns &columns);

    Form form() const;
    // The symbol and text of the one-line form; empty for the other forms.
    QString lineSymbol() const;
    QString lineText() const;

    // The row's height at the list's width; reads picture sizes, never decodes a picture.
    double height(ShowViewPictureSizes &sizes) const;
    void paint(QPainter &painter, const QRectF &rowRect, ShowViewPictureCache &pictures,
               ShowViewPictureSizes &sizes) const;

private:
    double bandHeight(QPainter *painter, const QRectF &rowRect) const;
    double lineHeight(QPainter *painter, const QRectF &rowRect) const;
    double fullHeight(QPainter *painter, const QRectF &rowRect, ShowViewPictureCache *pictures,
                      ShowViewPictureSizes &sizes) const;
    double slideColumn(QPainter *painter, const QPointF &origin, ShowViewPictureCache *pictures,
                       ShowViewPictureSizes &sizes) const;
    double textColumn(QPainter *painter, const QPointF &origin, ShowViewPictureCache *pictures,
                      ShowViewPictureSizes &sizes) const;
    double screenLine(QPainter *painter, const QPointF &origin) const;
    std::optional<QString> posterFile(const QString &name) const;

    const CDDItem &m_item;
    State m_state;
    std::optional<QString> m_image;
    std::optional<QString> m_postersFolder;
    ShowColumns m_columns;
};
