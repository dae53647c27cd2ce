/*
 * Builds a margin-free column whose divider spans the full width, above an inset row that starts
 * out empty and is filled by the owner through row().
 */
#include "editing/SheetButtonBar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

SheetButtonBar::SheetButtonBar(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider);
    m_row = new QHBoxLayout;
    m_row->setContentsMargins(20, 12, 20, 12);
    m_row->setSpacing(10);
    layout->addLayout(m_row);
}
