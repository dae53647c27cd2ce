#pragma once

#include <QObject>
#include <QTimer>

class DocumentController;

// Calls the controller's auto-save every 30 seconds and on every "autoSaveRequested"
// notification, with no further condition; the controller decides whether anything is written.
class AutoSaveTrigger : public QObject
{
    Q_OBJECT
public:
    static constexpr int intervalMilliseconds = 30'000;

    explicit AutoSaveTrigger(DocumentController &controller, QObject *parent = nullptr);
    ~AutoSaveTrigger() override;

    // For tests: a shorter period.
    void setInterval(int milliseconds);
    int interval() const { return m_timer.interval(); }

private:
    DocumentController &m_controller;
    QTimer m_timer;
};
