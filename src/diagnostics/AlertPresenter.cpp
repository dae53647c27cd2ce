#include "diagnostics/AlertPresenter.h"

#include <QLabel>
#include <QMessageBox>

void MessageBoxAlertPresenter::showWarning(QWidget *parent, const QString &title,
                                           const QString &message)
{
    QMessageBox box(QMessageBox::Warning, title, title, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(message);
    // The reason may quote a file name; never read it as markup.
    for (QLabel *label : box.findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    box.addButton(QMessageBox::tr("OK"), QMessageBox::AcceptRole);
    box.exec();
}
