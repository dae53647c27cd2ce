#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

// One section of a grouped settings form: a header, a rounded box of rows and an optional
// footer below it.
class SettingsSection : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsSection(const QString &header, const QString &footer = {},
                             QWidget *parent = nullptr);

    void addRow(QWidget *row);
    // A row with the label at the leading edge and the content at the trailing edge.
    QWidget *addRow(const QString &label, QWidget *content);
    void insertRow(int index, QWidget *row);
    int rowCount() const;

    QLabel *headerLabel() const { return m_header; }
    QLabel *footerLabel() const { return m_footer; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_header = nullptr;
    QLabel *m_footer = nullptr;
    QWidget *m_box = nullptr;
    QVBoxLayout *m_rows = nullptr;
};
