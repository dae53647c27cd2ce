#pragma once

#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>

class AlertPresenter;
class ExportFileChooser;
class FilterButton;
class LogListModel;
#include "diagnostics/LogManager.h"
class LogRowView;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QToolButton;
class QFrame;
class QKeyEvent;

// The debug console: a searchable, level-filtered list of the log store's entries with pause,
// auto-scroll, clear, copy and export. Its keyboard shortcuts belong to its own window.
class DebugWindowView : public QWidget
{
    Q_OBJECT
public:
    // Over the process-wide store (which starts output capture if nothing has yet).
    explicit DebugWindowView(QWidget *parent = nullptr);
    explicit DebugWindowView(LogManager *manager, QWidget *parent = nullptr);
    ~DebugWindowView() override;

    LogManager *logManager() const { return m_manager; }
    LogListModel *model() const { return m_model; }

    QString searchText() const;
    void setSearchText(const QString &text);
    bool autoScroll() const { return m_autoScroll; }
    void setAutoScroll(bool on);
    bool showInfoOnly() const;
    bool showWarnings() const;
    bool showErrors() const;
    bool showDebug() const;
    QUuid selectedLogId() const { return m_selectedLogId; }

    // Replaces the save panel and the alert (tests); the view keeps what it is given.
    void setFileChooser(std::unique_ptr<ExportFileChooser> chooser);
    void setAlertPresenter(std::unique_ptr<AlertPresenter> presenter);

    void exportLogs();
    void copyEntry(int row);
    void copyAll();

Q_SIGNALS:
    void autoScrollChanged(bool on);
    void selectedLogIdChanged(const QUuid &id);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildToolbar(QWidget *bar);
    void buildStatusLine(QWidget *bar);
    QWidget *buildEmptyState();
    void addShortcuts();
    // The console key the event presses, as an index into m_keys; -1 for none.
    int consoleKeyIndex(const QKeyEvent *event) const;
    void selectRow(int row);
    void showContextMenu(const QPoint &pos);
    void togglePause();
    void refreshCounts();
    void refreshPause();
    void refreshAutoScrollButton();
    void refreshListState();
    void followNewest();

    struct ConsoleKey
    {
        QKeySequence keys;
        std::function<void()> run;
        bool fieldsFirst = false; // a focused field that edits with the key keeps it
    };
    QList<ConsoleKey> m_keys;
    int m_claimedKey = -1; // claimed at the shortcut override, run at the key press

    QPointer<LogManager> m_manager;
    LogListModel *m_model = nullptr;
    LogRowView *m_rowView = nullptr;
    bool m_autoScroll = true;
    QUuid m_selectedLogId;
    int m_lastShownCount = 0;
    std::unique_ptr<ExportFileChooser> m_chooser;
    std::unique_ptr<AlertPresenter> m_alerts;
    QMetaObject::Connection m_focusConnection;

    QFrame *m_searchBox = nullptr;
    QLineEdit *m_searchField = nullptr;
    QToolButton *m_clearSearchButton = nullptr;
    FilterButton *m_infoFilter = nullptr;
    FilterButton *m_warningsFilter = nullptr;
    FilterButton *m_errorsFilter = nullptr;
    FilterButton *m_debugFilter = nullptr;
    QToolButton *m_pauseButton = nullptr;
    QToolButton *m_autoScrollButton = nullptr;
    QToolButton *m_clearButton = nullptr;
    QToolButton *m_exportButton = nullptr;
    QStackedWidget *m_listStack = nullptr;
    QListView *m_list = nullptr;
    QLabel *m_emptySymbol = nullptr;
    QLabel *m_emptyTitle = nullptr;
    QLabel *m_emptyHint = nullptr;
    QWidget *m_resultsItem = nullptr;
    QLabel *m_resultsLabel = nullptr;
    QLabel *m_countLabel = nullptr;
    QLabel *m_captureDot = nullptr;
    QLabel *m_captureLabel = nullptr;
};
