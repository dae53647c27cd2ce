#pragma once

#include <QString>

#include <optional>

class QWidget;

// Where to save an exported log. The console uses a save panel; tests put in their own.
class ExportFileChooser
{
public:
    virtual ~ExportFileChooser() = default;
    // The chosen path, or nothing when the user cancels.
    virtual std::optional<QString> chooseSaveLocation(QWidget *parent, const QString &proposedName)
        = 0;
};

// A save panel for plain-text files that lets the user make folders.
class DialogExportFileChooser : public ExportFileChooser
{
public:
    std::optional<QString> chooseSaveLocation(QWidget *parent,
                                              const QString &proposedName) override;
};
