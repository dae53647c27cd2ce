/*
 * Builds and keeps up to date a fixed-width list of the demo scripts that the model holds for one
 * cue stack. The owner hands over a stack and its demo names through setStack; the rows, the hint
 * and the problem text are then drawn from the model by refresh, which also runs on the model's
 * change signals. User actions go the other way, as calls on the model. The list is filled only
 * while the model is on the same stack as the panel, so showing the panel asks the model to load
 * that stack when the Show View is not visible.
 */
#include "showview/ui/DemoScriptsPanel.h"

#include "platform/DesktopPanels.h"
#include "showview/content/ShowViewModel.h"
#include "showview/ui/ShowViewDrawing.h"
#include "showview/ui/ShowViewPalette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QFont captionFont()
{
    return ShowViewDrawing::font(11);
}

QColor orange()
{
    return QColor(255, 149, 0);
}

QLabel *captionLabel(const QString &text, const QColor &color, QWidget *parent)
{
    QLabel *label = ShowViewDrawing::plainLabel(text, captionFont(), color, parent);
    label->setWordWrap(true);
    return label;
}

// Shared by the add, demo and remove buttons. The menu-indicator rule hides the arrow Qt would
// draw on a button that has a menu.
const char *borderlessButton
    = "QToolButton { border: none; background: transparent; padding: 1px 2px; }"
      "QToolButton:hover { background: rgba(255, 255, 255, 20); }"
      "QToolButton::menu-indicator { image: none; width: 0px; }";

} // namespace

DemoScriptsPanel::DemoScriptsPanel(ShowViewModel &model, DesktopPanels &panels,
                                   std::function<bool()> isShowViewVisible, QWidget *parent)
    : QWidget(parent),
      m_model(model),
      m_panels(panels),
      m_isShowViewVisible(std::move(isShowViewVisible))
{
    setObjectName(QStringLiteral("demoScriptsPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);

    auto *header = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("SCRIPTS"), this);
    title->setFont(ShowViewDrawing::font(9, QFont::DemiBold, 0.6));
    ShowViewDrawing::setTextColor(title, ShowViewPalette::secondaryText());
    header->addWidget(title);
    header->addStretch(1);
    m_add = new QToolButton(this);
    m_add->setObjectName(QStringLiteral("addScriptButton"));
    m_add->setText(QStringLiteral("Add Script"));
    m_add->setPopupMode(QToolButton::InstantPopup);
    // The arg call binds only to the colour part, not to the joined string. HexArgb keeps the
    // disabled colour's alpha, which a plain name() would drop.
    m_add->setStyleSheet(QString::fromLatin1(borderlessButton)
                         + QStringLiteral("QToolButton { color: %1; }"
                                          "QToolButton:disabled { color: %2; }")
                               .arg(ShowViewPalette::text().name(),
                                    ShowViewPalette::tertiaryText().name(QColor::HexArgb)));
    auto *addMenu = new QMenu(m_add);
    addMenu->setObjectName(QStringLiteral("addScriptMenu"));
    ShowViewDrawing::applyDarkMenuPalette(addMenu);
    addMenu->addAction(QStringLiteral("Choose File…"), this, &DemoScriptsPanel::chooseScripts);
    m_add->setMenu(addMenu);
    header->addWidget(m_add);
    layout->addLayout(header);

    m_hint = captionLabel(QString(), ShowViewPalette::secondaryText(), this);
    m_hint->setObjectName(QStringLiteral("scriptsHint"));
    layout->addWidget(m_hint);
    m_list = new QVBoxLayout;
    m_list->setSpacing(10);
    layout->addLayout(m_list);
    m_problem = captionLabel(QString(), orange(), this);
    m_problem->setObjectName(QStringLiteral("scriptsProblem"));
    layout->addWidget(m_problem);

    // Each of these signals leads to the same full rebuild, so no handler has to work out which
    // row changed.
    connect(&m_model, &ShowViewModel::scriptsChanged, this, &DemoScriptsPanel::refresh);
    connect(&m_model, &ShowViewModel::scriptProblemChanged, this, &DemoScriptsPanel::refresh);
    connect(&m_model, &ShowViewModel::stackIDChanged, this, &DemoScriptsPanel::refresh);
    // The width is fixed before the first refresh because refresh ends in adjustSize, which then
    // has only the height to settle. refresh uses the button, labels and list made above, so it
    // has to stay last.
    setFixedWidth(panelWidth);
    refresh();
}

void DemoScriptsPanel::setStack(const CueStack &stack, const QStringList &demos)
{
    // An unchanged stack and demo list leave the rows alone, so repeated calls don't tear down a
    // row whose menu may be open.
    if (stack == m_stack && demos == m_demos)
        return;
    m_stack = stack;
    m_demos = demos;
    refresh();
}

bool DemoScriptsPanel::isOnStack() const
{
    // False as well when the model has no stack at all; the first test guards the dereference.
    return m_model.stackID() && *m_model.stackID() == m_stack.id;
}

QString DemoScriptsPanel::demoLabel(const QString &demo)
{
    return demo.isEmpty() ? QStringLiteral("Not set to a demo") : QStringLiteral("For ") + demo;
}

// Throws the old rows away and makes new ones from the model. Off the stack it shows only the hint
// and disables adding, since the model's scripts and problem then belong to another stack or to
// none.
void DemoScriptsPanel::refresh()
{
    const bool onStack = isOnStack();
    m_add->setEnabled(onStack);
    for (QWidget *row : std::as_const(m_rows)) {
        // Hidden at once so the old rows take no room in the layout, but deleted later: a refresh
        // can be set off by a button or menu inside one of these rows, which must outlive its own
        // signal.
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();

    if (!onStack) {
        m_hint->setText(QStringLiteral("Select this cue stack to see and add its scripts."));
        m_hint->show();
    } else if (m_model.scripts().isEmpty()) {
        m_hint->setText(QStringLiteral("Demo and keynote scripts from the client or agency: "
                                       "choose a Word file (.docx)."));
        m_hint->show();
    } else {
        m_hint->hide();
        for (const DemoScript &script : m_model.scripts()) {
            auto *row = new QWidget(this);
            row->setObjectName(QStringLiteral("scriptRow"));
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(8);
            auto *mark = new QLabel(row);
            mark->setObjectName(QStringLiteral("sourceMark"));
            // The presence of a Drive file id alone decides between the cloud mark and the plain
            // document mark.
            const bool online = script.driveFileID.has_value();
            mark->setPixmap(ShowViewDrawing::symbolPixmap(
                online ? QStringLiteral("checkmark.icloud") : QStringLiteral("doc.text"),
                ShowViewPalette::secondaryText(), 11));
            mark->setFixedSize(14, 16);
            mark->setToolTip(online ? QStringLiteral("Follows the Google Doc (read-only)")
                                    : QStringLiteral("A file you added"));
            line->addWidget(mark, 0, Qt::AlignTop);

            auto *texts = new QVBoxLayout;
            texts->setSpacing(2);
            auto *title = new QLabel(script.title, row);
            title->setObjectName(QStringLiteral("scriptTitle"));
            title->setTextFormat(Qt::PlainText);
            title->setWordWrap(true);
            title->setFont(ShowViewDrawing::font(15, QFont::Medium));
            // Caps a wrapped title at two lines: with a line spacing of 18 the limit is 18 * 2 + 2
            // = 38 pixels, and further lines are cut off.
            title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 2);
            texts->addWidget(title);

            auto *demo = new QToolButton(row);
            demo->setObjectName(QStringLiteral("demoMenuButton"));
            QString label = demoLabel(script.demo);
            // Qt reads a single & in button and menu texts as a shortcut marker, so "Q&A" is
            // passed as "Q&&A" to show as written.
            label.replace(QLatin1Char('&'), QStringLiteral("&&"));
            demo->setText(label);
            demo->setFont(captionFont());
            demo->setPopupMode(QToolButton::InstantPopup);
            demo->setStyleSheet(QString::fromLatin1(borderlessButton));
            // A script without a demo stands out in orange until one is chosen.
            ShowViewDrawing::setTextColor(
                demo, script.demo.isEmpty() ? orange() : ShowViewPalette::secondaryText());
            auto *menu = new QMenu(demo);
            menu->setObjectName(QStringLiteral("demoMenu"));
            ShowViewDrawing::applyDarkMenuPalette(menu);
            // Copied because the handlers below run long after this loop, when the reference to
            // the model's script may no longer hold.
            const QUuid id = script.id;
            for (const QString &name : std::as_const(m_demos)) {
                QString title = QStringLiteral("For ") + name;
                title.replace(QLatin1Char('&'), QStringLiteral("&&"));
                // The handler captures the plain name, not the title, whose prefix and doubled &
                // are for display only.
                QAction *action = menu->addAction(
                    title, this, [this, name, id]() { m_model.assignScriptToDemo(name, id); });
                // Only the current demo's entry is made checkable, so the others show no check
                // mark.
                if (name == script.demo) {
                    action->setCheckable(true);
                    action->setChecked(true);
                }
            }
            demo->setMenu(menu);
            texts->addWidget(demo, 0, Qt::AlignLeft);
            line->addLayout(texts, 1);

            auto *remove = new QToolButton(row);
            remove->setObjectName(QStringLiteral("removeScriptButton"));
            remove->setIcon(ShowViewDrawing::symbolPixmap(QStringLiteral("minus.circle"),
                                                          ShowViewPalette::secondaryText(), 14));
            remove->setAutoRaise(true);
            remove->setStyleSheet(QString::fromLatin1(borderlessButton));
            remove->setToolTip(
                QStringLiteral("Remove this script from the stack (the document isn’t touched)"));
            remove->setAccessibleName(QStringLiteral("Remove"));
            connect(remove, &QToolButton::clicked, this,
                    [this, id]() { m_model.removeScript(id); });
            line->addWidget(remove, 0, Qt::AlignTop);
            m_list->addWidget(row);
            // Kept beside the layout so the next refresh can find the rows to remove.
            m_rows.append(row);
        }
    }

    // A problem is shown only on the panel's own stack. The same flag guards the dereference
    // below, since the text exists only when the optional is set.
    const bool problem = onStack && m_model.scriptProblem().has_value();
    m_problem->setText(problem ? *m_model.scriptProblem() : QString());
    m_problem->setVisible(problem);
    adjustSize();
}

// Runs the open panel and hands the chosen files to the model together with the demo names. The
// list itself changes later, through the model's signals.
void DemoScriptsPanel::chooseScripts()
{
    OpenPanel panel;
    panel.title
        = QStringLiteral("Choose scripts (Word .docx, or File ▸ Download ▸ Word in Google Docs)");
    panel.nameFilters = {QStringLiteral("Word (*.docx *.DOCX)")};
    Q_EMIT choosingFiles(true);
    const QStringList files = m_panels.chooseFilesToOpen(window(), panel);
    // Sent before the empty check, so a cancelled choice also ends the state that the true signal
    // began.
    Q_EMIT choosingFiles(false);
    if (files.isEmpty())
        return;
    m_model.addScripts(files, m_demos);
}

void DemoScriptsPanel::loadIfHidden()
{
    // An empty function counts as not visible; testing it first matters because calling an empty
    // std::function throws.
    if (!m_isShowViewVisible || !m_isShowViewVisible())
        m_model.loadStack(m_stack.id);
}

void DemoScriptsPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored; only a show made by the application loads the stack.
    if (!event->spontaneous())
        loadIfHidden();
}
