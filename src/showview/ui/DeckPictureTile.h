#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>
#include <optional>

class ShowViewPictureCache;

// A picture of the deck review, 224 by 126 points: the thumbnail fitted into the tile with a
// rounded outline, or a dashed outline with a placeholder text when there is no picture.
class DeckPictureTile : public QWidget
{
    Q_OBJECT
public:
    static constexpr int tileWidth = 224;
    static constexpr int tileHeight = 126;

    DeckPictureTile(ShowViewPictureCache &pictures, const std::optional<QString> &file,
                    const std::optional<QColor> &border, const QString &placeholder,
                    QWidget *parent = nullptr);

    bool hasPicture() const { return !m_picture.isNull(); }
    QString placeholder() const { return m_placeholder; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
    std::optional<QColor> m_border;
    QString m_placeholder;
};
