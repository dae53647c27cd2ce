#include "stacks/CueStackRow.h"

#include "stacks/MenuFocusGuard.h"
#include "stacks/StackSymbols.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {

// The grey three-line grip shown in reorder mode.
class StackGrip : public QWidget
{
public:
    explicit StackGrip(QWidget *parent) : QWidget(parent)
    {
        setFixedSize(14, 14);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintSymbol(painter, QStringLiteral("line.3.horizontal"), QRectF(rect()), Qt::gray);
    }
};

} // namespace

CueStackRow::CueStackRow(QWidget *parent)
    : QWidget(parent), m_grip(new StackGrip(this)), m_name(new QLabel(this))
{
    setFocusPolicy(Qt::ClickFocus);
    setToolTip(QStringLiteral("Double-click to rename"));
    m_name->setTextFormat(Qt::PlainText);
    m_name->setWordWrap(true);
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 7, 10 + 4, 7);
    layout->setSpacing(8);
    layout->addWidget(m_grip, 0, Qt::AlignVCenter);
    layout->addWidget(m_name, 1);
    m_grip->hide();
    updateName();
}

QLineEdit *CueStackRow::renameField() const
{
    return m_field;
}

void CueStackRow::setName(const QString &name)
{
    if (m_nameText == name)
        return;
    m_nameText = name;
    updateName();
    if (m_field && m_field->text() != name)
        m_field->setText(name);
}

void CueStackRow::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    updateName();
    update();
}

void CueStackRow::setReordering(bool reordering)
{
    if (m_reordering == reordering)
        return;
    m_reordering = reordering;
    m_grip->setVisible(reordering);
}

void CueStackRow::setColors(const QColor &fontColor, const QColor &backgroundColor)
{
    if (m_fontColor == fontColor && m_backgroundColor == backgroundColor)
        return;
    m_fontColor = fontColor;
    m_backgroundColor = backgroundColor;
    updateName();
    update();
}

void CueStackRow::updateName()
{
    QFont font = m_name->font();
    font.setWeight(m_selected ? QFont::DemiBold : QFont::Normal);
    m_name->setFont(font);
    QPalette palette = m_name->palette();
    palette.setColor(QPalette::WindowText, m_fontColor);
    m_name->setPalette(palette);
    // At most two lines.
    m_name->setMaximumHeight(QFontMetrics(font).lineSpacing() * 2);
    m_name->setText(m_nameText);
}

void CueStackRow::setEditing(bool editing)
{
    if (editing == bool(m_field))
        return;
    if (!editing) {
        // The field may be the sender of the signal that ended the rename.
        QLineEdit *field = m_field;
        m_field = nullptr;
        field->removeEventFilter(this);
        field->hide();
        field->deleteLater();
        m_name->show();
        return;
    }
    auto *field = new QLineEdit(this);
    field->setPlaceholderText(QStringLiteral("Cue Stack Name"));
    field->setText(m_nameText);
    field->installEventFilter(this);
    new MenuFocusGuard(field);
    connect(field, &QLineEdit::textEdited, this, &CueStackRow::renameEdited);
    connect(field, &QLineEdit::returnPressed, this, &CueStackRow::renameEnded);
    connect(field, &QLineEdit::editingFinished, this, &CueStackRow::renameEnded);
    static_cast<QHBoxLayout *>(layout())->insertWidget(1, field, 1);
    m_name->hide();
    m_field = field;
    field->show();
    // Focus and selection wait for the field to be on screen.
    QTimer::singleShot(0, field, [field] {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
    });
}

bool CueStackRow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Escape keeps what was typed, like Return.
        Q_EMIT renameEnded();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CueStackRow::paintEvent(QPaintEvent *)
{
    if (!m_selected)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 6, 6);
    painter.setClipPath(shape);
    QColor background = m_backgroundColor;
    background.setAlphaF(0.95f);
    painter.fillRect(rect(), background);
    QColor bar = m_fontColor;
    bar.setAlphaF(0.85f);
    painter.fillRect(QRect(0, 0, 3, height()), bar);
}

void CueStackRow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    if (m_reordering) {
        Q_EMIT dragPressed(event->globalPosition().toPoint());
        return;
    }
    Q_EMIT clicked();
}

void CueStackRow::mouseMoveEvent(QMouseEvent *event)
{
    if (m_reordering && (event->buttons() & Qt::LeftButton))
        Q_EMIT dragMoved(event->globalPosition().toPoint());
}

void CueStackRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_reordering && event->button() == Qt::LeftButton)
        Q_EMIT dragReleased(event->globalPosition().toPoint());
}

void CueStackRow::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_reordering)
        return;
    Q_EMIT doubleClicked();
}

void CueStackRow::contextMenuEvent(QContextMenuEvent *event)
{
    Q_EMIT contextMenuRequested(event->globalPos());
}
