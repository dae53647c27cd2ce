/*
 * Draws a checkbox whose label shortens with its width: the base class keeps the whole label, so
 * the size hint stays full, and each paint cuts the raw m_label anew.
 */
#include "printing/ElidedCheckBox.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// Buttons read "&" as a mnemonic mark.
QString escaped(const QString &text)
{
    return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

ElidedCheckBox::ElidedCheckBox(const QString &label, QWidget *parent)
    : QCheckBox(escaped(label), parent), m_label(label)
{
    setAccessibleName(label);
    // Preferred lets a layout shrink the box below its size hint, down to minimumSizeHint.
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
}

QString ElidedCheckBox::shownLabel() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
    return fontMetrics().elidedText(m_label, Qt::ElideRight, std::max(contents.width(), 0));
}

QSize ElidedCheckBox::sizeHint() const
{
    return QCheckBox::sizeHint();
}

QSize ElidedCheckBox::minimumSizeHint() const
{
    // The indicator and an ellipsis stay visible however narrow the row.
    const QSize whole = QCheckBox::sizeHint();
    // With a hint 120 wide, a label of 90 and an ellipsis of 10, cut is 80 and the minimum 40. A
    // label narrower than the ellipsis takes nothing off.
    const int cut = fontMetrics().horizontalAdvance(m_label)
        - fontMetrics().horizontalAdvance(QString(QChar(0x2026)));
    return QSize(std::max(whole.width() - std::max(cut, 0), 0), whole.height());
}

void ElidedCheckBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Escaping follows the cut: doubled ampersands would count twice in the width and could be
    // split.
    option.text = escaped(shownLabel());
    painter.drawControl(QStyle::CE_CheckBox, option);
}
