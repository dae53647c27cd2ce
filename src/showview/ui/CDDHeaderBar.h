#pragma once

// Private to the Show View widgets: the column-header bar above CDDRowList's rows.

#include "showview/ui/ShowColumns.h"

#include <QWidget>

class ColumnDragHandle;
class QLabel;

// "SLIDE" over the slide column, the column's drag handle, and "WHAT'S HAPPENING" over the
// text column, on the rows' own insets, with a rule along the bottom.
class CDDHeaderBar : public QWidget
{
    Q_OBJECT
public:
    explicit CDDHeaderBar(QWidget *parent = nullptr);

    void setColumns(const ShowColumns &columns);
    ColumnDragHandle *handle() const { return m_handle; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_slide;
    ColumnDragHandle *m_handle;
    QLabel *m_details;
};
