/*
 * The first reject() only calls the cancel handler and leaves the dialog open; once m_closing is
 * set, it closes.
 */
#include "exchange/CSVSheet.h"

CSVSheet::CSVSheet(std::function<void()> onCancel, QWidget *parent)
    : QDialog(parent), m_onCancel(std::move(onCancel))
{ }

void CSVSheet::dismiss()
{
    m_closing = true;
    done(QDialog::Rejected);
}

void CSVSheet::reject()
{
    if (m_closing) {
        QDialog::reject();
        return;
    }
    m_closing = true;
    if (m_onCancel)
        m_onCancel();
}
