#pragma once

#include <QLabel>

// The key cap of one modifier, e.g. "⌘" on macOS and "Ctrl" elsewhere.
class ModifierKeyView : public QLabel
{
    Q_OBJECT
public:
    explicit ModifierKeyView(const QString &modifier, QWidget *parent = nullptr);

    QString modifier() const { return m_modifier; }

private:
    QString m_modifier;
};
