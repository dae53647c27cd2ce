#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;

// One row of the cue stack sidebar: a drag grip in reorder mode, the stack's name (or the
// rename field), the selected row's background and leading bar. Pointer input is reported to
// the list, which decides what it means.
class CueStackRow : public QWidget
{
    Q_OBJECT
public:
    explicit CueStackRow(QWidget *parent = nullptr);

    QString name() const { return m_nameText; }
    void setName(const QString &name);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isReordering() const { return m_reordering; }
    void setReordering(bool reordering);
    void setColors(const QColor &fontColor, const QColor &backgroundColor);

    // The rename field, shown in place of the name while set.
    QLineEdit *renameField() const;
    void setEditing(bool editing);
    QLabel *nameLabel() const { return m_name; }

Q_SIGNALS:
    void clicked();
    void doubleClicked();
    void contextMenuRequested(const QPoint &globalPos);
    void dragPressed(const QPoint &globalPos);
    void dragMoved(const QPoint &globalPos);
    void dragReleased(const QPoint &globalPos);
    void renameEdited(const QString &text);
    void renameEnded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateName();

    QString m_nameText;
    bool m_selected = false;
    bool m_reordering = false;
    QColor m_fontColor = Qt::white;
    QColor m_backgroundColor = QColor(85, 85, 85);
    QWidget *m_grip;
    QLabel *m_name;
    QPointer<QLineEdit> m_field;
};
