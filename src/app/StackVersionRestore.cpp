#include "app/StackVersionRestore.h"

#include "app/AppCommandNames.h"
#include "app/ContentView.h"
#include "model/CueStack.h"
#include "platform/NotificationCenter.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

StackVersionRestore::StackVersionRestore(ContentView &content)
    : QObject(&content), m_content(content)
{
    NotificationCenter::defaultCenter().observe(
        AppCommandNames::restoreStackVersion, this, [this](const Notification &notification) {
            if (notification.object.metaType() == QMetaType::fromType<StackRestoreRequest>())
                m_content.setPendingRestore(notification.object.value<StackRestoreRequest>());
        });
    connect(&m_content, &ContentView::pendingRestoreChanged, this,
            &StackVersionRestore::pendingChanged);
}

StackVersionRestore::~StackVersionRestore()
{
    NotificationCenter::defaultCenter().removeObservers(this);
    if (m_alert)
        m_alert->disconnect(this);
}

QString StackVersionRestore::alertTitle(const std::optional<StackRestoreRequest> &request)
{
    if (!request)
        return QStringLiteral("Restore?");
    return QStringLiteral("Restore “") + request->stackName + QStringLiteral("”?");
}

QString StackVersionRestore::alertMessage(const StackRestoreRequest &request)
{
    return QStringLiteral("The stack goes back to how it was ") + request.label.toLower()
        + QStringLiteral(" (") + versionDateText(request.date)
        + QStringLiteral("). The version you have now is kept, so you can switch back, and Undo "
                         "works too.");
}

QMessageBox *StackVersionRestore::alert() const
{
    return m_alert;
}

void StackVersionRestore::pendingChanged()
{
    const std::optional<StackRestoreRequest> pending = m_content.pendingRestore();
    if (!pending) {
        if (m_alert)
            m_alert->close();
        return;
    }
    if (!m_alert) {
        auto *box = new QMessageBox(m_content.window());
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setTextFormat(Qt::PlainText);
        QPushButton *restoreButton
            = box->addButton(QStringLiteral("Restore"), QMessageBox::AcceptRole);
        QPushButton *cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
        box->setDefaultButton(restoreButton);
        box->setEscapeButton(cancel);
        connect(box, &QMessageBox::buttonClicked, this, [this, restoreButton](QAbstractButton *b) {
            // The answer acts on its own copy: closing the alert clears the pending request.
            const std::optional<StackRestoreRequest> request = m_content.pendingRestore();
            m_content.setPendingRestore(std::nullopt);
            if (b == restoreButton && request)
                restore(*request);
        });
        connect(box, &QMessageBox::finished, this, [this] {
            m_alert = nullptr;
            m_content.setPendingRestore(std::nullopt);
        });
        box->setWindowModality(Qt::WindowModal);
        m_alert = box;
    }
    // A later request replaces the one shown.
    m_alert->setWindowTitle(alertTitle(pending));
    m_alert->setText(alertTitle(pending));
    m_alert->setInformativeText(alertMessage(*pending));
    // The label holds the version's label, which is the user's text.
    if (auto *informative
        = m_alert->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
    if (!m_alert->isVisible())
        m_alert->open();
}

void StackVersionRestore::restore(const StackRestoreRequest &request)
{
    const QUuid snapshot = request.snapshotID;
    m_content.applyStackMutation(request.stackID, [snapshot](CueStack &stack) {
        stack.restoreVersion(snapshot, QDateTime::currentDateTimeUtc());
    });
}
