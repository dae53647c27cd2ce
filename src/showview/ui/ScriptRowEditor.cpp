/*
 * Lets the user retype the wording of one script row and reports what they do through signals;
 * saving or discarding is left to whoever listens. The constructor builds the field, the buttons
 * and the hint, and hooks up the shortcuts. Edits go out as draftChanged with the whole text. A
 * button click, a shortcut and a key press caught in the text field end in the same saveRequested
 * or cancelRequested signal. The rounded frame around the text is painted by the editor itself,
 * beneath its transparent children.
 */
#include "showview/ui/ScriptRowEditor.h"

#include "platform/KeyHint.h"
#include "showview/ui/ShowViewDrawing.h"
#include "showview/ui/ShowViewPalette.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

const QKeySequence saveKeys(Qt::CTRL | Qt::Key_Return);

} // namespace

QString ScriptRowEditor::hintText()
{
    return QStringLiteral("Type what they actually say. ") + KeyHint::text(saveKeys)
        + QStringLiteral(" saves. Retyping red [when] words updates the cue.");
}

ScriptRowEditor::ScriptRowEditor(const QString &draft, bool reworded, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("scriptRowEditor"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto *frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("editorFrame"));
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(8, 8, 8, 8);
    m_text = new QPlainTextEdit(frame);
    m_text->setObjectName(QStringLiteral("scriptRowText"));
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setFont(ShowViewDrawing::font(17));
    m_text->setMinimumHeight(minimumTextHeight);
    // The viewport and the field stay transparent so that the wash and outline drawn in paintEvent
    // show through behind the text.
    m_text->viewport()->setAutoFillBackground(false);
    m_text->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    QPalette textPalette = m_text->palette();
    textPalette.setColor(QPalette::Text, ShowViewPalette::text());
    textPalette.setColor(QPalette::Base, Qt::transparent);
    m_text->setPalette(textPalette);
    m_text->setPlainText(draft);
    m_text->moveCursor(QTextCursor::End);
    m_text->installEventFilter(this);
    frameLayout->addWidget(m_text);
    layout->addWidget(frame);
    // Connected after setPlainText, so putting in the starting draft does not count as an edit and
    // emits no draftChanged.
    connect(m_text, &QPlainTextEdit::textChanged, this,
            [this]() { Q_EMIT draftChanged(m_text->toPlainText()); });

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_save = new QPushButton(QStringLiteral("Save"), this);
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_save->setToolTip(KeyHint::text(saveKeys));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setToolTip(KeyHint::text(QKeySequence(Qt::Key_Escape)));
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    connect(m_save, &QPushButton::clicked, this, &ScriptRowEditor::saveRequested);
    connect(m_cancel, &QPushButton::clicked, this, &ScriptRowEditor::cancelRequested);
    if (reworded) {
        m_useDocument = new QPushButton(QStringLiteral("Use Document Text"), this);
        m_useDocument->setObjectName(QStringLiteral("useDocumentTextButton"));
        buttons->addWidget(m_useDocument);
        connect(m_useDocument, &QPushButton::clicked, this,
                &ScriptRowEditor::useDocumentTextRequested);
    }
    m_hint = new QLabel(hintText(), this);
    m_hint->setObjectName(QStringLiteral("editorHint"));
    m_hint->setTextFormat(Qt::PlainText);
    m_hint->setWordWrap(true);
    m_hint->setFont(ShowViewDrawing::font(12));
    ShowViewDrawing::setTextColor(m_hint, ShowViewPalette::tertiaryText());
    buttons->addWidget(m_hint, 1);
    layout->addLayout(buttons);

    // The keys work wherever focus is in the editor, its buttons included.
    auto *save = new QShortcut(saveKeys, this);
    save->setContext(Qt::WidgetWithChildrenShortcut);
    connect(save, &QShortcut::activated, this, &ScriptRowEditor::saveRequested);
    // Qt treats the keypad's Enter as a different key from Return, so it needs a shortcut of its
    // own.
    auto *saveEnter = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Enter), this);
    saveEnter->setContext(Qt::WidgetWithChildrenShortcut);
    connect(saveEnter, &QShortcut::activated, this, &ScriptRowEditor::saveRequested);
    auto *cancel = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    cancel->setContext(Qt::WidgetWithChildrenShortcut);
    connect(cancel, &QShortcut::activated, this, &ScriptRowEditor::cancelRequested);
}

int ScriptRowEditor::heightForWidth(int width) const
{
    // The hint wraps, so a narrower editor can need more height; the layout works that out from
    // its items.
    return layout()->heightForWidth(width);
}

bool ScriptRowEditor::eventFilter(QObject *watched, QEvent *event)
{
    // The text field would take Return as a line break when no shortcut claimed the key.
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool returnKey = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Control is tested as a single bit, so Ctrl together with Shift or the keypad flag still
        // saves, while Escape below counts only with no modifier at all. Returning true stops the
        // key before the field handles it.
        if (returnKey && (key->modifiers() & Qt::ControlModifier)) {
            Q_EMIT saveRequested();
            return true;
        }
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            Q_EMIT cancelRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ScriptRowEditor::paintEvent(QPaintEvent *)
{
    const QWidget *frame = m_text->parentWidget();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The frame is a direct child, so its geometry is already in this widget's coordinates. The
    // inset of 0.75 is half the 1.5 pen, which keeps the whole outline inside the frame.
    const QRectF rect = QRectF(frame->geometry()).adjusted(0.75, 0.75, -0.75, -0.75);
    QPainterPath path;
    path.addRoundedRect(rect, 6, 6);
    painter.fillPath(path, QColor(255, 255, 255, qRound(255 * 0.07)));
    QColor outline = ShowViewPalette::amber();
    outline.setAlphaF(0.7f);
    painter.setPen(QPen(outline, 1.5));
    painter.drawPath(path);
}
