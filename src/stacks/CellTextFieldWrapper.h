#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

class CellTextField;
class QWidget;

// Puts the one shared CellTextField of a cue table over the edited cell, keeps the draft in
// step with every keystroke and reports the start and end of editing and Tab moves.
class CellTextFieldWrapper : public QObject
{
    Q_OBJECT
public:
    struct Config
    {
        QString text;
        QString placeholder;
        double fontSize = 14;
        QColor fontColor;
        bool isSelected = false; // bold
        bool isStruckThrough = false;
        bool autoFocus = true;
        bool handlesTab = true;
    };

    explicit CellTextFieldWrapper(QWidget *host);
    ~CellTextFieldWrapper() override;

    // Shows the field over geometry with the config's text; focus follows on the next turn of
    // the event loop when autoFocus is set, with the insertion point after the last character.
    void open(const QRect &geometry, const Config &config);
    void move(const QRect &geometry);
    // Ends editing: editingChanged(false) and committed follow when the field was editing.
    void endEditing();
    // Hides the field without reporting anything.
    void close();

    bool isOpen() const;
    CellTextField *field() const { return m_field; }

Q_SIGNALS:
    void draftChanged(const QString &text);
    void editingChanged(bool editing);
    void committed();
    void tabPressed(int direction);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply(const Config &config);
    void focusField();

    QPointer<QWidget> m_host;
    CellTextField *m_field = nullptr;
    bool m_editing = false;
    bool m_loading = false;
};
