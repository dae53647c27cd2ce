#pragma once

#include <QCheckBox>

// A checkbox whose label keeps one line and, when the box is narrower than the label, is cut
// with "…" at its end, so that the controls beside it keep their room. The label is plain text:
// an ampersand shows as typed.
class ElidedCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    ElidedCheckBox(const QString &label, QWidget *parent);

    QString label() const { return m_label; }
    // The label as it shows at the box's present width.
    QString shownLabel() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
};
