#pragma once

#include "model/KeyboardShortcut.h"

#include <QList>
#include <QWidget>

class QLabel;
class ShortcutRowView;

// One category of the Shortcuts tab: its name in capitals over a two-column grid of its
// shortcuts, in the table's order.
class CategorySection : public QWidget
{
    Q_OBJECT
public:
    CategorySection(const QString &category, const QList<KeyboardShortcut> &shortcuts,
                    QWidget *parent = nullptr);

    QString category() const { return m_category; }
    QLabel *headerLabel() const { return m_header; }
    QList<ShortcutRowView *> rows() const { return m_rows; }

private:
    QString m_category;
    QLabel *m_header = nullptr;
    QList<ShortcutRowView *> m_rows;
};
