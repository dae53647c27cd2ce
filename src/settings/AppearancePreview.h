#pragma once

#include "model/Settings.h"

#include <QWidget>

// Two sample cue rows, a live one and a plain one, drawn as the cue table draws them in the
// given settings' colours.
class AppearancePreview : public QWidget
{
    Q_OBJECT
public:
    explicit AppearancePreview(QWidget *parent = nullptr);

    const Settings &settings() const { return m_settings; }
    void setSettings(const Settings &settings);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont rowFont(bool live) const;
    qreal rowHeight() const;

    Settings m_settings;
};
