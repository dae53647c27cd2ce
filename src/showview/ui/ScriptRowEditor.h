#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The editor of one script row's wording, in place of the row's talk lines: the text, Save
// (Ctrl+Return, the platform's save-and-close key), Cancel (Escape) and, for a reworded row,
// "Use Document Text", with a hint line.
class ScriptRowEditor : public QWidget
{
    Q_OBJECT
public:
    static constexpr int minimumTextHeight = 140;

    ScriptRowEditor(const QString &draft, bool reworded, QWidget *parent = nullptr);

    QPlainTextEdit *textEdit() const { return m_text; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    // Null unless the row was reworded.
    QPushButton *useDocumentTextButton() const { return m_useDocument; }
    QLabel *hintLabel() const { return m_hint; }
    // "Type what they actually say. Ctrl+Return saves. …", in the platform's key words.
    static QString hintText();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void draftChanged(const QString &draft);
    void saveRequested();
    void cancelRequested();
    void useDocumentTextRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPlainTextEdit *m_text;
    QPushButton *m_save;
    QPushButton *m_cancel;
    QPushButton *m_useDocument = nullptr;
    QLabel *m_hint;
};
