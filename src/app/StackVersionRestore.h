#pragma once

#include "model/StackRestoreRequest.h"

#include <QObject>
#include <QPointer>
#include <QString>

class ContentView;
class QMessageBox;

// The main window's side of restoring a kept version of a stack: takes the sidebar's request,
// asks for confirmation while the request is pending, and restores that version as one change
// of the stack (the replaced version is kept in the stack's history; one undo step).
class StackVersionRestore : public QObject
{
    Q_OBJECT
public:
    explicit StackVersionRestore(ContentView &content);
    ~StackVersionRestore() override;

    static QString alertTitle(const std::optional<StackRestoreRequest> &request);
    static QString alertMessage(const StackRestoreRequest &request);

    // The confirmation while it is shown.
    QMessageBox *alert() const;
    // The "Restore" answer: restores the request's version, dated now.
    void restore(const StackRestoreRequest &request);

private:
    void pendingChanged();

    ContentView &m_content;
    QPointer<QMessageBox> m_alert;
};
