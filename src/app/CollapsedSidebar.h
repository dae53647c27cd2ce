#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

class QToolButton;

// The narrow strip that stands in for the hidden cue stack sidebar: the button that shows it
// again and, when a stack is selected, the stack's name read bottom to top.
class CollapsedSidebar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int stripWidth = 36;

    explicit CollapsedSidebar(QWidget *parent = nullptr);

    void setFontColor(const QColor &color);
    // None hides the name.
    void setStackName(const std::optional<QString> &name);
    std::optional<QString> stackName() const { return m_name; }

    QToolButton *showButton() const { return m_button; }
    QWidget *nameView() const { return m_nameView; }

Q_SIGNALS:
    void showRequested();

private:
    QToolButton *m_button;
    QWidget *m_nameView;
    std::optional<QString> m_name;
    QColor m_fontColor = Qt::white;
};
