#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

class QLabel;
class QVBoxLayout;

// One choice of the CSV sheets (an import mode, an imported stack): a symbol at the top left
// and a column of texts beside it, on a rounded fill that shows whether it is chosen. A click
// anywhere on it chooses it.
class CSVChoiceButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CSVChoiceButton(QWidget *parent = nullptr);

    // The column beside the symbol; labels added to it show through the button.
    QVBoxLayout *texts() const { return m_texts; }
    void setSymbol(const QString &name, const QColor &color, int topOffset);
    // An invalid outline colour draws none; radius 0 draws square corners.
    void setLook(const QColor &fill, const QColor &outline, double radius);

    QString symbolName() const { return m_symbolName; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_symbol = nullptr;
    QVBoxLayout *m_texts = nullptr;
    QString m_symbolName;
    QColor m_fill;
    QColor m_outline;
    double m_radius = 10;
};
