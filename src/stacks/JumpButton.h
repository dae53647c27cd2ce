#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QString>

// The button of one jump group: its number and short title on a rounded shape in the rule's
// colour, filled while the group holds the selected cue.
class JumpButton : public QAbstractButton
{
    Q_OBJECT
public:
    JumpButton(int number, const QString &title, const QColor &color, bool current,
               QWidget *parent = nullptr);

    int number() const { return m_number; }
    const QString &title() const { return m_title; }
    bool isCurrent() const { return m_current; }

    // The tooltip as plain text; it may hold cue text, so it is shown escaped.
    const QString &helpText() const { return m_helpText; }
    void setHelpText(const QString &text);

    // The fonts the buttons draw with; the bar measures its one-line width with the same.
    static QFont digitFont();
    static QFont titleFont();
    static constexpr int maximumTitleWidth = 170;
    // Width of a button for a number and title, as drawn.
    static int buttonWidth(int number, const QString &title);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_number;
    QString m_title;
    QColor m_color;
    bool m_current;
    QString m_helpText;
};
