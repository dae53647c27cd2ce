#pragma once

#include "model/CueStack.h"

#include <QStringList>
#include <QWidget>
#include <functional>

class DesktopPanels;
class QLabel;
class QToolButton;
class QVBoxLayout;
class ShowViewModel;

// Where the operator manages one stack's demo scripts: the list of scripts the Show View keeps
// for the stack, adding Word files, removing a script and saying which demo each one is for.
// Everything it shows is the model's; it keeps no state of its own.
class DemoScriptsPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int panelWidth = 360;

    // isShowViewVisible: whether the Show View window is on screen; when it is not, opening
    // the panel loads the stack into the model.
    DemoScriptsPanel(ShowViewModel &model, DesktopPanels &panels,
                     std::function<bool()> isShowViewVisible, QWidget *parent = nullptr);

    void setStack(const CueStack &stack, const QStringList &demos);
    const CueStack &stack() const { return m_stack; }
    const QStringList &demos() const { return m_demos; }
    // The model follows this stack.
    bool isOnStack() const;

    // The "Choose File…" entry: Word files chosen in the open panel are added to the stack.
    void chooseScripts();
    // Loads the stack when the Show View is not on screen.
    void loadIfHidden();

    // For tests.
    QToolButton *addButton() const { return m_add; }
    QLabel *hintLabel() const { return m_hint; }
    QLabel *problemLabel() const { return m_problem; }
    // One row per script, in the model's order.
    QList<QWidget *> scriptRows() const { return m_rows; }
    static QString demoLabel(const QString &demo);

Q_SIGNALS:
    // The open panel comes up (true) and goes (false); a popover holding the panel stands aside.
    void choosingFiles(bool choosing);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    ShowViewModel &m_model;
    DesktopPanels &m_panels;
    std::function<bool()> m_isShowViewVisible;
    CueStack m_stack;
    QStringList m_demos;
    QToolButton *m_add = nullptr;
    QLabel *m_hint = nullptr;
    QVBoxLayout *m_list = nullptr;
    QLabel *m_problem = nullptr;
    QList<QWidget *> m_rows;
};
