#pragma once

#include <QAbstractButton>
#include <QStringList>

class KeyCapsView;

// A shortcut's key caps on the control background; clicking them starts recording.
class KeyCapsButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit KeyCapsButton(QWidget *parent = nullptr);

    void setKeys(const QString &key, const QStringList &modifiers);
    KeyCapsView *caps() const { return m_caps; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KeyCapsView *m_caps = nullptr;
};
