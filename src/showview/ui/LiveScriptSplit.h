#pragma once

#include <QPointer>
#include <QWidget>

// The Show View's body: the CDD column alone, or, while a demo script is live or up next, the
// column at 0.42 of the width, a hairline, and the script's card in the rest.
class LiveScriptSplit : public QWidget
{
    Q_OBJECT
public:
    static constexpr double columnShare = 0.42;

    explicit LiveScriptSplit(QWidget *parent = nullptr);

    // The split takes the widgets over; the previous column is deleted.
    void setColumn(QWidget *column);
    QWidget *column() const { return m_column; }
    // Null shows the column alone.
    void setCard(QWidget *card);
    QWidget *card() const { return m_card; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void place();

    QPointer<QWidget> m_column;
    QPointer<QWidget> m_card;
};
