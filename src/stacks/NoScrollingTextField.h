#pragma once

#include <QColor>
#include <QLineEdit>

// A plain bound text field for one text, optionally struck through (grey with a grey line).
class NoScrollingTextField : public QLineEdit
{
    Q_OBJECT
public:
    explicit NoScrollingTextField(QWidget *parent = nullptr);

    void setTextColor(const QColor &color);
    void setEditable(bool editable);
    void setSelectable(bool selectable);
    void setStrikethrough(bool strikethrough);
    bool isStrikethrough() const { return m_strikethrough; }

Q_SIGNALS:
    void editingChanged(bool editing);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void applyLook();

    QColor m_textColor = Qt::white;
    bool m_strikethrough = false;
};
