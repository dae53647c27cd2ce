#pragma once

#include <QStringList>
#include <QWidget>

class QHBoxLayout;

// A row of key caps: one per modifier in the given order, then the key. With no key it shows
// a dash (a shortcut's caps) or a prompt (the recorder's field, when nothing is held either).
class KeyCapsView : public QWidget
{
    Q_OBJECT
public:
    enum class Style { shortcut, capture };

    explicit KeyCapsView(Style style, QWidget *parent = nullptr);

    void setKeys(const QString &key, const QStringList &modifiers);

    // The texts shown, in order.
    QStringList texts() const;

private:
    Style m_style;
    QHBoxLayout *m_layout = nullptr;
    QString m_key;
    QStringList m_modifiers;
    bool m_built = false;
};
