#pragma once

#include <QLayout>
#include <QList>
#include <QPoint>
#include <QSize>

// Places its items left to right in their order and starts a new line whenever the next item
// would not fit, like words in a paragraph. Items on one line share the line's top.
class FlowLayout : public QLayout
{
    Q_OBJECT
public:
    struct Arrangement
    {
        QList<QPoint> positions; // one per item, from the layout's top-leading corner
        QSize size;
    };

    explicit FlowLayout(QWidget *parent = nullptr, int spacing = 5, int lineSpacing = 5);
    ~FlowLayout() override;

    int spacing() const { return m_spacing; }
    int lineSpacing() const { return m_lineSpacing; }

    // The positions and total size for a maximum line width; a negative width has no limit.
    Arrangement arrange(int maxWidth) const;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    // An item's size: its ideal size, or, when that is wider than the line, its size at the
    // line's width.
    static QSize measure(QLayoutItem *item, int maxWidth);

    QList<QLayoutItem *> m_items;
    int m_spacing;
    int m_lineSpacing;
};
