#pragma once

#include "showview/ui/ShowColumns.h"

#include <QList>
#include <QRectF>
#include <QString>

class QPainter;
class ShowViewPictureCache;
class ShowViewPictureSizes;

// The band of deck slides that no CDD row uses, shown in the row list where they come in the
// deck: per slide its picture in the slide column and "In the deck, not in the CDD" with its
// number beside it, on the same columns as the CDD rows.
class DeckExtraRow
{
public:
    DeckExtraRow(QList<qint64> slides, QString folder, const ShowColumns &columns);

    // "slide-007.jpg" for slide 7 inside the folder: at least three digits.
    static QString slideFile(const QString &folder, qint64 slide);

    double height(ShowViewPictureSizes &sizes) const;
    void paint(QPainter &painter, const QRectF &rowRect, ShowViewPictureCache &pictures,
               ShowViewPictureSizes &sizes) const;

private:
    double layOut(QPainter *painter, const QRectF &rowRect, ShowViewPictureCache *pictures,
                  ShowViewPictureSizes &sizes) const;

    QList<qint64> m_slides;
    QString m_folder;
    ShowColumns m_columns;
};
