#pragma once

#include "platform/DesktopPanels.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Everything the document controller shows: panels, alerts, the window title and edited mark.
// The main window implements it with QFileDialog and QMessageBox; tests replace it. Every call
// is modal and returns once the user has answered.
class DocumentPresenter
{
public:
    enum class ButtonRole {
        Accept, // the default button
        Cancel, // also chosen by Escape or by closing the alert
        Destructive, // discards the user's work
        Other,
    };

    struct Button
    {
        QString label;
        ButtonRole role = ButtonRole::Other;
    };

    // A modal warning alert: `title` is its window title and main text, `message` its
    // informative text. Both may hold file names, so they are shown as plain text.
    struct Alert
    {
        QString title;
        QString message;
        QList<Button> buttons;
    };

    // The panel requests are the desktop layer's own.
    using OpenPanel = ::OpenPanel;
    using SavePanel = ::SavePanel;

    virtual ~DocumentPresenter() = default;

    // Whether a main window exists to set the title on and to attach save panels to.
    virtual bool hasMainWindow() const = 0;

    // The chosen file's absolute path, or nothing when the panel was cancelled.
    virtual std::optional<QString> chooseFileToOpen(const OpenPanel &panel) = 0;
    virtual std::optional<QString> chooseSaveLocation(const SavePanel &panel) = 0;

    // The index in `alert.buttons` of the button chosen; -1 when the alert closed otherwise.
    virtual int runAlert(const Alert &alert) = 0;

    virtual void setWindowTitle(const QString &title) = 0;
    // The window's unsaved-changes mark.
    virtual void setDocumentEdited(bool edited) = 0;

    // Shows the file or folder selected in the file browser.
    virtual void revealInFileBrowser(const QString &path) = 0;
};
