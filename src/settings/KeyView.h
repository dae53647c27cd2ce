#pragma once

#include <QLabel>

// The key cap of a key name, upper-cased.
class KeyView : public QLabel
{
    Q_OBJECT
public:
    explicit KeyView(const QString &key, QWidget *parent = nullptr);

    QString key() const { return m_key; }

private:
    QString m_key;
};
