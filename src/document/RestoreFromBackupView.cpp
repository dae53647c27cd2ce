/*
 * Builds a window-modal dialog that lists backup snapshots and hands the location of the one the
 * user confirms to a callback; it loads no document itself. The constructor assembles header,
 * stacked content and footer, and the first show starts a scan. scan() asks the lister for
 * snapshots, and takeListing() fills the table from the answer, selects the first row and ends the
 * loading state. Selection changes pass through setSelected() to refreshDetail(), which also
 * decides whether restoring is possible. requestRestore() then asks for confirmation without
 * blocking, and confirmationClosed() runs the callback.
 */
#include "document/RestoreFromBackupView.h"

#include "platform/PlatformWords.h"
#include "platform/SymbolIcon.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Column indexes of the table. The header labels, the width list and the column count of 5 in
// makeContent() follow this order by position, so a change here has to be repeated there.
enum Column { savedColumn, whereColumn, fileColumn, sizeColumn, statusColumn };
// Page indexes of m_content, used both to insert the pages and to switch between them.
// QStackedWidget appends when an index is past its end, so the pages must be inserted in this
// order to land at their own number.
enum ContentPage { scanningPage, emptyPage, listPage };
// Page indexes of m_detail, under the same insertion-order rule as ContentPage.
enum DetailPage { noSelectionPage, selectionPage };

constexpr int standardMargin = 16;
// Holds a snapshot's id in the savedColumn cell of its row, which is how a row is traced back to
// its entry in m_snapshots.
constexpr int idRole = Qt::UserRole;

// The palette's placeholder colour serves as the muted text colour, so it follows the light or
// dark scheme in force when it is read.
QColor secondaryColor(const QWidget *widget)
{
    return widget->palette().color(QPalette::PlaceholderText);
}

// A label that shows its text as it stands, never as markup.
QLabel *plainLabel(const QString &text, QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Changes a copy of the label's own palette, and only its WindowText role, which is the one a
// QLabel draws its text with.
void setSecondary(QLabel *label)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, secondaryColor(label));
    label->setPalette(palette);
}

// Scales in points: a 10-point base with factor 1.4 gives 14 points. The base must have a point
// size, because pointSizeF() answers -1 for a font set in pixels.
QFont scaledFont(const QFont &base, double factor, int weight)
{
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() * factor);
    font.setWeight(QFont::Weight(weight));
    return font;
}

QFont monospaced(const QFont &base)
{
    QFont font = base;
    font.setFamilies({QStringLiteral("monospace")});
    // If no family of that name is installed, the hint still steers Qt's font matching to a
    // fixed-width face.
    font.setStyleHint(QFont::Monospace);
    return font;
}

// Returned without a parent; the layout it is added to gives it one and with that its owner.
QFrame *divider()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// A rounded panel on the given colour at the given opacity.
QFrame *panel(const QColor &color, double opacity, int radius, const QString &name)
{
    auto *frame = new QFrame;
    frame->setObjectName(name);
    QColor fill = color;
    fill.setAlphaF(float(opacity));
    // The rule is tied to the object name because QLabel derives from QFrame: a bare QFrame
    // selector would also paint the labels inside the panel. Alpha is written on the 0 to 255
    // scale, so an opacity of 0.55 becomes 140.
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { background-color: rgba(%2, %3, %4, %5); "
                                        "border-radius: %6px; }")
                             .arg(name)
                             .arg(fill.red())
                             .arg(fill.green())
                             .arg(fill.blue())
                             .arg(fill.alpha())
                             .arg(radius));
    return frame;
}

// The symbol drawn in one colour, as the status and empty-state marks are.
QPixmap tintedSymbol(const QString &symbol, const QColor &color, int size, qreal ratio)
{
    // The size is in logical pixels; a 14-pixel symbol at ratio 2 is rendered with 28 device
    // pixels a side and stays sharp.
    QPixmap pixmap = SymbolIcon::icon(symbol).pixmap(QSize(size, size), ratio);
    // A painter cannot be started on a null pixmap, so a symbol that yields no image is passed
    // back as it is.
    if (pixmap.isNull())
        return pixmap;
    QPainter painter(&pixmap);
    // SourceIn keeps the symbol's own transparency and takes just the colour from the fill, so the
    // rectangle below recolours the shape without filling its surroundings.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    return pixmap;
}

// Tests in the same order as statusWord() and statusSymbol(); the three have to agree, or a row
// would show a colour that contradicts its word.
QColor statusColor(const BackupManager::Snapshot &snapshot)
{
    if (!snapshot.isValid)
        return QColor(0xFF, 0x95, 0x00); // orange
    if (snapshot.manifestVerified.value_or(false))
        return QColor(0x34, 0xC7, 0x59); // green
    return QColor(0x00, 0x7A, 0xFF); // blue
}

// Shortens a path for display only. The result starts with "~" and is not meant for opening files.
QString homeRelative(const QString &path)
{
    const QString home = QDir::homePath();
    // The slash belongs to the test: with the home folder "/home/user", the path "/home/user2/a"
    // must not match. The home folder itself does not match either and is returned in full.
    if (path.startsWith(home + QLatin1Char('/')))
        return QStringLiteral("~/") + path.mid(home.size() + 1);
    return path;
}

// Selects a file by opening the folder that holds it; a folder is opened itself.
void revealInFileBrowser(const QString &path)
{
    const QFileInfo info(path);
    // isDir() is false for a path that does not exist, so a vanished backup opens the folder it
    // was in.
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

QString fileNameOf(const BackupManager::Snapshot &snapshot)
{
    return QFileInfo(snapshot.url).fileName();
}

} // namespace

// Either callback may be empty, since each is tested before it is called. Nothing is listed yet at
// this point; scanning waits for the first show.
RestoreFromBackupView::RestoreFromBackupView(const std::optional<QString> &mainFileURL,
                                             RestoreCallback onRestore, CancelCallback onCancel,
                                             QWidget *parent, BackupManager &manager)
    : QDialog(parent),
      m_mainFileURL(mainFileURL),
      m_onRestore(std::move(onRestore)),
      m_onCancel(std::move(onCancel)),
      m_manager(manager),
      m_revealer(revealInFileBrowser)
{
    // The default source of listings. The scope arrives as an argument, so the same function
    // serves both states of the checkbox: the whole library, or the snapshots of m_mainFileURL
    // alone.
    m_lister = [this](bool includeOtherDocuments, QObject *context,
                      BackupManager::SnapshotsCompletion completion) {
        if (includeOtherDocuments)
            m_manager.allLibrarySnapshotsInBackground(context, std::move(completion));
        else
            m_manager.snapshotsInBackground(m_mainFileURL, context, std::move(completion));
    };

    setWindowTitle(QStringLiteral("Restore from Backup"));
    setWindowModality(Qt::WindowModal);
    setMinimumSize(820, 560);
    resize(900, 640);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeHeader());
    layout->addWidget(divider());
    layout->addWidget(makeContent(), 1);
    layout->addWidget(divider());
    layout->addWidget(makeFooter());

    // Both calls need all three sections to exist: refreshContent() switches the stack made by
    // makeContent(), and refreshDetail() also sets the restore button, which makeFooter() creates
    // last.
    refreshContent();
    refreshDetail();
}

RestoreFromBackupView::~RestoreFromBackupView() = default;

// Has to be called before the dialog is first shown to affect the first listing. The function must
// not be empty, because scan() calls it without a test.
void RestoreFromBackupView::setLister(Lister lister)
{
    m_lister = std::move(lister);
}

// An empty function turns revealing off: both callers test it first.
void RestoreFromBackupView::setRevealer(Revealer revealer)
{
    m_revealer = std::move(revealer);
}

// Builds the title, the subtitle and the box of storage places. The paths are worked out once here
// and are not refreshed by later scans.
QWidget *RestoreFromBackupView::makeHeader()
{
    auto *header = new QWidget;
    auto *layout = new QVBoxLayout(header);
    layout->setContentsMargins(standardMargin, standardMargin, standardMargin, standardMargin);
    layout->setSpacing(10);

    QLabel *title = plainLabel(QStringLiteral("Restore from Backup"));
    title->setFont(scaledFont(font(), 1.4, QFont::DemiBold));
    layout->addWidget(title);

    QLabel *subtitleLabel = plainLabel(subtitle(m_mainFileURL));
    subtitleLabel->setObjectName(QStringLiteral("subtitle"));
    subtitleLabel->setWordWrap(true);
    setSecondary(subtitleLabel);
    layout->addWidget(subtitleLabel);

    // Where this system really keeps backups: the library copy and the per-document snapshot
    // folder, both in the application-support folder.
    const auto library = m_manager.backupsFolder();
    const QString libraryPath
        = library ? homeRelative(library.value()) : QStringLiteral("Unavailable");
    // Starts with a placeholder for the document's folder; the real folder name replaces it when
    // the library folder is known and a document is open.
    QString snapshotsPath = libraryPath + QStringLiteral("/<document name>");
    if (library && m_mainFileURL)
        snapshotsPath
            = libraryPath + QLatin1Char('/') + BackupManager::perDocumentFolderName(*m_mainFileURL);

    QFrame *box = panel(palette().color(QPalette::Button), 0.55, 8, QStringLiteral("storageBox"));
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(12, 12, 12, 12);
    boxLayout->setSpacing(6);
    QLabel *heading = plainLabel(QStringLiteral("Where backups are stored"));
    heading->setFont(scaledFont(font(), 0.85, QFont::DemiBold));
    setSecondary(heading);
    boxLayout->addWidget(heading);

    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    const std::pair<QString, QString> places[] = {
        {QStringLiteral("App backup library"), libraryPath},
        {QStringLiteral("Snapshots before each save"), snapshotsPath},
    };
    for (const auto &[name, path] : places) {
        auto *entry = new QVBoxLayout;
        entry->setSpacing(2);
        QLabel *nameLabel = plainLabel(name);
        nameLabel->setFont(scaledFont(font(), 0.85, QFont::Medium));
        QLabel *pathLabel = plainLabel(path);
        pathLabel->setObjectName(QStringLiteral("storagePath"));
        pathLabel->setFont(scaledFont(font(), 0.78, QFont::Normal));
        pathLabel->setWordWrap(true);
        setSecondary(pathLabel);
        entry->addWidget(nameLabel);
        entry->addWidget(pathLabel);
        entry->addStretch();
        // Equal stretch gives the two places the same width, so a long path wraps inside its own
        // half.
        row->addLayout(entry, 1);
    }
    boxLayout->addLayout(row);
    layout->addWidget(box);
    return header;
}

// Builds the scanning, empty and list pages and creates m_table. refreshContent() later chooses
// which page shows.
QWidget *RestoreFromBackupView::makeContent()
{
    m_content = new QStackedWidget;

    auto *scanning = new QWidget;
    auto *scanningLayout = new QVBoxLayout(scanning);
    scanningLayout->setContentsMargins(standardMargin, standardMargin, standardMargin,
                                       standardMargin);
    auto *progress = new QProgressBar;
    // An empty range makes the bar a busy indicator, as the length of a scan is not known.
    progress->setRange(0, 0);
    progress->setMaximumWidth(240);
    QLabel *scanningLabel = plainLabel(QStringLiteral("Scanning backups…"));
    scanningLabel->setAlignment(Qt::AlignHCenter);
    scanningLayout->addWidget(progress, 0, Qt::AlignHCenter);
    scanningLayout->addWidget(scanningLabel);
    scanningLayout->addStretch();
    m_content->insertWidget(scanningPage, scanning);

    auto *empty = new QWidget;
    auto *emptyLayout = new QVBoxLayout(empty);
    emptyLayout->setContentsMargins(standardMargin, standardMargin, standardMargin, standardMargin);
    emptyLayout->setSpacing(12);
    emptyLayout->addStretch();
    auto *tray = new QLabel;
    tray->setPixmap(
        tintedSymbol(QStringLiteral("tray.fill"), secondaryColor(this), 48, devicePixelRatioF()));
    tray->setAlignment(Qt::AlignHCenter);
    QLabel *emptyTitle = plainLabel(QStringLiteral("No backups found"));
    emptyTitle->setFont(scaledFont(font(), 1.0, QFont::Bold));
    emptyTitle->setAlignment(Qt::AlignHCenter);
    QLabel *emptyText = plainLabel(emptyMessage(m_mainFileURL));
    emptyText->setObjectName(QStringLiteral("emptyMessage"));
    emptyText->setWordWrap(true);
    emptyText->setAlignment(Qt::AlignHCenter);
    emptyText->setFixedWidth(420);
    setSecondary(emptyText);
    emptyLayout->addWidget(tray);
    emptyLayout->addWidget(emptyTitle);
    // Centred by the stretches around it, at a width of its own: an alignment in the column
    // would hold the wrapping label to its one-line size-hint height and cut the message.
    auto *emptyTextRow = new QHBoxLayout;
    emptyTextRow->addStretch();
    emptyTextRow->addWidget(emptyText);
    emptyTextRow->addStretch();
    emptyLayout->addLayout(emptyTextRow);
    emptyLayout->addStretch();
    m_content->insertWidget(emptyPage, empty);

    auto *list = new QWidget;
    auto *listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    m_table = new QTreeWidget;
    m_table->setColumnCount(5);
    m_table->setHeaderLabels({QStringLiteral("Saved"), QStringLiteral("Where"),
                              QStringLiteral("Backup File"), QStringLiteral("Size"),
                              QStringLiteral("Status")});
    m_table->setRootIsDecorated(false);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows differ in height: the Where cell holds two lines and may wrap to more, and uniform
    // heights would size each row after the first.
    m_table->setUniformRowHeights(false);
    m_table->setWordWrap(true);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    m_table->header()->setMinimumSectionSize(70);
    // A stretched last section would ignore the width set below for the Status column.
    m_table->header()->setStretchLastSection(false);
    // The widths add up to 870 pixels, which fits the starting width of 900; at the minimum width
    // of 820 the table has to scroll sideways.
    const int idealWidths[] = {190, 260, 220, 80, 120};
    for (int column = 0; column < 5; ++column)
        m_table->setColumnWidth(column, idealWidths[column]);
    connect(m_table, &QTreeWidget::itemSelectionChanged, this,
            &RestoreFromBackupView::selectionChangedInTable);
    connect(m_table, &QWidget::customContextMenuRequested, this,
            &RestoreFromBackupView::showContextMenu);
    listLayout->addWidget(m_table, 1);
    listLayout->addWidget(divider());
    listLayout->addWidget(makeDetailPane());
    m_content->insertWidget(listPage, list);
    return m_content;
}

// Creates the labels that refreshDetail() fills. They start empty on a page that is shown only
// while a snapshot is selected.
QWidget *RestoreFromBackupView::makeDetailPane()
{
    QFrame *pane = panel(palette().color(QPalette::Button), 0.35, 0, QStringLiteral("detailPane"));
    pane->setMinimumHeight(150);
    auto *paneLayout = new QVBoxLayout(pane);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    m_detail = new QStackedWidget;
    paneLayout->addWidget(m_detail);

    auto *none = new QWidget;
    auto *noneLayout = new QVBoxLayout(none);
    noneLayout->setContentsMargins(16, 16, 16, 16);
    QLabel *hint = plainLabel(QStringLiteral("Select a backup above to see its full path and "
                                             "location."));
    setSecondary(hint);
    noneLayout->addWidget(hint);
    noneLayout->addStretch();
    m_detail->insertWidget(noSelectionPage, none);

    auto *chosen = new QWidget;
    auto *layout = new QVBoxLayout(chosen);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);

    auto *top = new QHBoxLayout;
    auto *names = new QVBoxLayout;
    names->setSpacing(4);
    m_detailName = plainLabel({});
    m_detailName->setFont(scaledFont(font(), 1.0, QFont::Bold));
    m_detailLocation = plainLabel({});
    setSecondary(m_detailLocation);
    names->addWidget(m_detailName);
    names->addWidget(m_detailLocation);
    top->addLayout(names);
    top->addStretch();
    auto *reveal = new QPushButton(QStringLiteral("Reveal in ") + PlatformWords::fileManager());
    auto *copy = new QPushButton(QStringLiteral("Copy Path"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and one with the focus
    // would then take Return away from the footer's restore button.
    for (QPushButton *button : {reveal, copy})
        button->setAutoDefault(false);
    // The snapshot is looked up at click time, so the button acts on the current selection and not
    // on the one present when the pane was built.
    connect(reveal, &QPushButton::clicked, this, [this] {
        if (m_selected)
            revealInFinder(*m_selected);
    });
    connect(copy, &QPushButton::clicked, this, [this] {
        if (m_selected)
            copyPath(*m_selected);
    });
    top->addWidget(reveal, 0, Qt::AlignTop);
    top->addWidget(copy, 0, Qt::AlignTop);
    layout->addLayout(top);

    m_detailDescription = plainLabel({});
    m_detailDescription->setWordWrap(true);
    setSecondary(m_detailDescription);
    layout->addWidget(m_detailDescription);

    auto *pathBlock = new QVBoxLayout;
    pathBlock->setSpacing(6);
    QLabel *pathHeading = plainLabel(QStringLiteral("Full path"));
    pathHeading->setFont(scaledFont(font(), 0.85, QFont::DemiBold));
    setSecondary(pathHeading);
    pathBlock->addWidget(pathHeading);
    auto *pathBox = new QFrame;
    pathBox->setObjectName(QStringLiteral("pathBox"));
    QColor stroke = secondaryColor(this);
    stroke.setAlphaF(0.2f);
    const QColor base = palette().color(QPalette::Base);
    // Bound to the object name for the same reason as in panel(): the path label inside is a
    // QFrame too and would get a border of its own. The stroke's opacity of 0.2 is written as 51
    // of 255.
    pathBox->setStyleSheet(QStringLiteral("QFrame#pathBox { background-color: %1; border: 1px "
                                          "solid rgba(%2, %3, %4, %5); border-radius: 8px; }")
                               .arg(base.name())
                               .arg(stroke.red())
                               .arg(stroke.green())
                               .arg(stroke.blue())
                               .arg(stroke.alpha()));
    auto *pathLayout = new QVBoxLayout(pathBox);
    pathLayout->setContentsMargins(10, 10, 10, 10);
    m_detailPath = plainLabel({});
    m_detailPath->setFont(monospaced(font()));
    m_detailPath->setWordWrap(true);
    // Lets the user mark part of the path, while the Copy Path button takes the whole of it.
    m_detailPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pathLayout->addWidget(m_detailPath);
    pathBlock->addWidget(pathBox);
    layout->addLayout(pathBlock);
    layout->addStretch();
    m_detail->insertWidget(selectionPage, chosen);
    return pane;
}

QWidget *RestoreFromBackupView::makeFooter()
{
    auto *footer = new QWidget;
    auto *layout = new QHBoxLayout(footer);
    layout->setContentsMargins(standardMargin, standardMargin, standardMargin, standardMargin);

    m_includeToggle = new QCheckBox(QStringLiteral("Include backups of other documents"));
    m_includeToggle->setToolTip(QStringLiteral("Lists every backup in ")
                                + PlatformWords::dataFolder()
                                + QStringLiteral(", not just the current document."));
    // toggled fires for clicks and for setChecked() alike, which is why setIncludeOtherDocuments()
    // blocks it when it updates the checkbox itself.
    connect(m_includeToggle, &QCheckBox::toggled, this,
            &RestoreFromBackupView::setIncludeOtherDocuments);
    layout->addWidget(m_includeToggle);
    layout->addStretch();

    m_revealFolderButton = new QPushButton(QStringLiteral("Reveal Backups Folder"));
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"));
    m_restoreButton = new QPushButton(QStringLiteral("Restore Selected…"));
    // Return goes to "Restore Selected…" alone; Escape cancels through reject().
    m_revealFolderButton->setAutoDefault(false);
    m_cancelButton->setAutoDefault(false);
    m_restoreButton->setDefault(true);
    // Stays off until refreshDetail() finds a selected snapshot that is valid.
    m_restoreButton->setEnabled(false);
    connect(m_revealFolderButton, &QPushButton::clicked, this,
            &RestoreFromBackupView::revealBackupsFolder);
    connect(m_cancelButton, &QPushButton::clicked, this, &RestoreFromBackupView::reject);
    connect(m_restoreButton, &QPushButton::clicked, this, &RestoreFromBackupView::requestRestore);
    layout->addWidget(m_revealFolderButton);
    layout->addWidget(m_cancelButton);
    layout->addWidget(m_restoreButton);
    return footer;
}

void RestoreFromBackupView::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // scan() sets the flag, so hiding and showing the dialog again keeps the listing, and a scan
    // already started through setIncludeOtherDocuments() is not repeated here.
    if (!m_hasScanned)
        scan();
}

// Serves both the checkbox and callers in code. Each real change of scope starts a new scan, even
// before the dialog is shown; setting the present value again does nothing.
void RestoreFromBackupView::setIncludeOtherDocuments(bool include)
{
    if (m_includeOtherDocuments == include)
        return;
    m_includeOtherDocuments = include;
    if (m_includeToggle->isChecked() != include) {
        // After a click the checkbox already matches and this branch is skipped. It runs for a
        // change made in code, where the signal would call this method a second time.
        const QSignalBlocker blocker(m_includeToggle);
        m_includeToggle->setChecked(include);
    }
    scan();
}

// Starts a listing and returns; the answer arrives through the callback. The old rows stay in
// m_snapshots until then, hidden behind the scanning page.
void RestoreFromBackupView::scan()
{
    m_hasScanned = true;
    // Numbers this request. If the checkbox is ticked and unticked quickly, requests 2 and 3 may
    // both be running: the answer to 2 finds the counter at 3 and is dropped, so only the answer
    // to 3 fills the table and ends the loading state.
    const quint64 generation = ++m_scanGeneration;
    // Set before the lister is called, so that a lister answering at once has its
    // setLoading(false) come last and the dialog does not stay on the scanning page.
    setLoading(true);
    refreshContent();
    m_lister(m_includeOtherDocuments, this,
             [this, generation](const QList<BackupManager::Snapshot> &snapshots) {
                 // A listing for a scope the toggle has left since must not land last.
                 if (generation != m_scanGeneration)
                     return;
                 takeListing(snapshots);
             });
}

// Emits only on a real change, so a second scan started during the first sends no further signal.
void RestoreFromBackupView::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}

// Replaces the whole listing. The order of the snapshots is kept as delivered, and the first one
// becomes the selection.
void RestoreFromBackupView::takeListing(const QList<BackupManager::Snapshot> &snapshots)
{
    m_snapshots = snapshots;
    // Clearing the table can change its selection. The flag makes selectionChangedInTable() ignore
    // that, so the old selection is not briefly reported as gone.
    m_fillingTable = true;
    m_table->clear();
    const qreal ratio = devicePixelRatioF();
    for (const BackupManager::Snapshot &snapshot : std::as_const(m_snapshots)) {
        auto *item = new QTreeWidgetItem;
        // The id, not the row number, links the row to its snapshot.
        item->setData(savedColumn, idRole, snapshot.id);
        item->setText(savedColumn, formatDate(snapshot.date));
        item->setFont(savedColumn, monospaced(font()));
        // The line break puts the folder under the location name; the tooltip gives the folder
        // again for when the column is too narrow.
        item->setText(whereColumn,
                      snapshot.locationLabel() + QLatin1Char('\n') + snapshot.displayFolder());
        item->setToolTip(whereColumn, snapshot.displayFolder());
        item->setText(fileColumn, fileNameOf(snapshot));
        item->setToolTip(fileColumn, snapshot.displayPath());
        item->setText(sizeColumn, formatByteCount(snapshot.byteCount));
        item->setForeground(sizeColumn, secondaryColor(this));
        item->setText(statusColumn, statusWord(snapshot));
        item->setIcon(
            statusColumn,
            QIcon(tintedSymbol(statusSymbol(snapshot), statusColor(snapshot), 14, ratio)));
        item->setTextAlignment(statusColumn, Qt::AlignCenter);
        m_table->addTopLevelItem(item);
    }
    m_fillingTable = false;
    Q_EMIT snapshotsChanged();

    // The newest backup starts selected.
    if (!m_snapshots.isEmpty())
        m_table->setCurrentItem(m_table->topLevelItem(0));
    // Selecting the row above normally arrives here through the table's signal already, but an
    // empty listing selects no row and the old choice must still be cleared. The call also stores
    // the fresh copy when the same id comes back from a rescan.
    setSelected(m_snapshots.isEmpty()
                    ? std::nullopt
                    : std::optional<BackupManager::Snapshot>(m_snapshots.first()));
    // Has to precede refreshContent(), which shows the scanning page for as long as m_isLoading is
    // set.
    setLoading(false);
    refreshContent();
}

// The pointer leads into m_snapshots and is good only until the next listing replaces that list,
// so callers copy the snapshot before keeping it. An unknown id gives nullptr; of two equal ids
// the first wins.
const BackupManager::Snapshot *RestoreFromBackupView::snapshotWithId(const QString &id) const
{
    for (const BackupManager::Snapshot &snapshot : m_snapshots) {
        if (snapshot.id == id)
            return &snapshot;
    }
    return nullptr;
}

// Turns the selected row into a snapshot by its stored id. No selected row, or an id that is not
// in the list, clears the selection.
void RestoreFromBackupView::selectionChangedInTable()
{
    if (m_fillingTable)
        return;
    const QList<QTreeWidgetItem *> items = m_table->selectedItems();
    const BackupManager::Snapshot *snapshot = items.isEmpty()
        ? nullptr
        : snapshotWithId(items.first()->data(savedColumn, idRole).toString());
    setSelected(snapshot ? std::optional<BackupManager::Snapshot>(*snapshot) : std::nullopt);
}

// The snapshot is stored and the pane redrawn on each call, but selectedChanged is sent only when
// the id differs or a selection appears or disappears.
void RestoreFromBackupView::setSelected(const std::optional<BackupManager::Snapshot> &snapshot)
{
    // The ids are compared only after the first test has shown that both sides agree on having a
    // value, so m_selected is not dereferenced while empty.
    const bool changed = m_selected.has_value() != snapshot.has_value()
        || (snapshot && m_selected->id != snapshot->id);
    m_selected = snapshot;
    refreshDetail();
    if (changed)
        Q_EMIT selectedChanged();
}

// Loading takes precedence over the content, so a rescan hides rows of the previous scope instead
// of showing them as current.
void RestoreFromBackupView::refreshContent()
{
    if (m_isLoading)
        m_content->setCurrentIndex(scanningPage);
    else
        m_content->setCurrentIndex(m_snapshots.isEmpty() ? emptyPage : listPage);
}

void RestoreFromBackupView::refreshDetail()
{
    // An invalid backup can still be selected, revealed and have its path copied; it just cannot
    // be restored.
    m_restoreButton->setEnabled(m_selected && m_selected->isValid);
    // The labels keep their old texts here, which does not matter because the other page covers
    // them until the next selection fills them again.
    if (!m_selected) {
        m_detail->setCurrentIndex(noSelectionPage);
        return;
    }
    m_detailName->setText(fileNameOf(*m_selected));
    m_detailLocation->setText(m_selected->locationLabel());
    m_detailDescription->setText(m_selected->locationDescription());
    m_detailPath->setText(m_selected->displayPath());
    m_detail->setCurrentIndex(selectionPage);
}

// The position is in viewport coordinates, as itemAt() expects, and is mapped through the viewport
// again to place the menu. A click beside the rows opens none.
void RestoreFromBackupView::showContextMenu(const QPoint &position)
{
    QTreeWidgetItem *item = m_table->itemAt(position);
    const BackupManager::Snapshot *found
        = item ? snapshotWithId(item->data(savedColumn, idRole).toString()) : nullptr;
    if (!found)
        return;
    // popup() returns at once and a scan may replace m_snapshots while the menu is open. The
    // actions therefore hold their own copy and not the pointer.
    const BackupManager::Snapshot snapshot = *found;
    auto *menu = new QMenu(this);
    // Each request makes a new menu, which would otherwise pile up as children of the dialog until
    // it is destroyed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Reveal in ") + PlatformWords::fileManager(), this,
                    [this, snapshot] { revealInFinder(snapshot); });
    menu->addAction(QStringLiteral("Copy Path"), this, [this, snapshot] { copyPath(snapshot); });
    menu->popup(m_table->viewport()->mapToGlobal(position));
}

// Asks before restoring. The box is opened without blocking, and the answer comes back through its
// finished signal.
void RestoreFromBackupView::requestRestore()
{
    // m_confirmation is set while a box is open, so a second request cannot stack another one on
    // top.
    if (!m_selected || m_confirmation)
        return;
    auto *box
        = new QMessageBox(QMessageBox::Warning, QStringLiteral("Restore this backup?"),
                          QStringLiteral("Restore this backup?"), QMessageBox::NoButton, this);
    box->setTextFormat(Qt::PlainText);
    // Comes before the loop below because the informative text has a label of its own that exists
    // only once the text is set; setTextFormat() above covers the main text alone.
    box->setInformativeText(confirmationMessage(m_selected));
    // The message names a file; never read it as markup.
    for (QLabel *label : box->findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    QPushButton *restore = box->addButton(QStringLiteral("Restore"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    // Return and Escape both lead to Cancel, so replacing the current document takes a deliberate
    // choice of Restore.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    box->setWindowModality(Qt::WindowModal);
    m_confirmation = box;
    connect(box, &QMessageBox::finished, this, [this, box, restore] {
        const bool chosen = box->clickedButton() == restore;
        // The box is still sending this signal, so it may only be deleted once control is back in
        // the event loop.
        box->deleteLater();
        confirmationClosed(chosen);
    });
    box->open();
}

// Passes on the location of the selected snapshot and leaves this dialog open; closing it is a
// separate step through dismiss().
void RestoreFromBackupView::confirmationClosed(bool restore)
{
    // Cleared before the callback and also after Cancel, so that requestRestore() accepts a new
    // request.
    m_confirmation = nullptr;
    if (restore && m_selected && m_onRestore)
        m_onRestore(m_selected->url);
}

// The manager picks the folder to show for the open document; when it has none to offer, nothing
// happens.
void RestoreFromBackupView::revealBackupsFolder()
{
    const std::optional<QString> target = m_manager.revealTarget(m_mainFileURL);
    if (target && m_revealer)
        m_revealer(*target);
}

void RestoreFromBackupView::revealInFinder(const BackupManager::Snapshot &snapshot)
{
    if (m_revealer)
        m_revealer(snapshot.url);
}

// Copies the same text that the detail pane shows as the full path, whereas revealing goes by the
// snapshot's url.
void RestoreFromBackupView::copyPath(const BackupManager::Snapshot &snapshot)
{
    QApplication::clipboard()->setText(snapshot.displayPath());
}

// Calls the base class directly and so goes around reject(): the dialog closes without running the
// cancel callback.
void RestoreFromBackupView::dismiss()
{
    QDialog::done(QDialog::Rejected);
}

// The Cancel button, Escape and closing the window all end up here. With a cancel callback set,
// the dialog does not close itself; the callback has to see to that, for example with dismiss().
// Without one it closes as a plain QDialog.
void RestoreFromBackupView::reject()
{
    if (m_onCancel)
        m_onCancel();
    else
        QDialog::reject();
}

// Uses decimal units, 1000 bytes to the kilobyte. Negative counts read the same as zero.
QString RestoreFromBackupView::formatByteCount(qint64 byteCount)
{
    if (byteCount <= 0)
        return QStringLiteral("Zero KB");
    // 400 bytes round to 0 and are raised to "1 KB"; 999,499 bytes give "999 KB". From 999,500 the
    // rounding reaches 1000, so the value falls through and reads "1 MB" instead of "1000 KB".
    if (byteCount < 1000000) {
        // Whole kilobytes; anything above nothing is at least one.
        const qint64 kilobytes = std::max<qint64>(1, qint64(std::llround(byteCount / 1000.0)));
        if (kilobytes < 1000)
            return QString::number(kilobytes) + QStringLiteral(" KB");
    }
    // Rounds to tenths of a megabyte: 1,250,000 bytes are 12.5 tenths, rounded to 13 and shown as
    // "1.3 MB". A whole number loses its ".0" below, so 2,000,000 bytes read "2 MB".
    const double megabytes = std::round(byteCount / 100000.0) / 10.0;
    QString text = QString::number(megabytes, 'f', 1);
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return text + QStringLiteral(" MB");
}

// Edits the system locale's own format patterns instead of using a fixed one, so the order of day,
// month and year stays the local one.
QString RestoreFromBackupView::formatDate(const QDateTime &date)
{
    const QLocale locale = QLocale::system();
    // The locale's long date without the weekday and with short month names ("Jan 5, 2024"),
    // and its short time with seconds.
    QString dateFormat = locale.dateFormat(QLocale::LongFormat);
    // Takes out the weekday with the comma or full stop and the spaces after it: "dddd, MMMM d,
    // yyyy" becomes "MMMM d, yyyy". A weekday at the end can leave a space before it, which
    // trimmed() removes later.
    dateFormat.remove(QRegularExpression(QStringLiteral("d{4}[,.]?\\s*")));
    dateFormat.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
    // Adds seconds behind the minutes, turning "h:mm AP" into "h:mm:ss AP", so that backups made
    // within one minute can be told apart.
    if (!timeFormat.contains(QLatin1Char('s')))
        timeFormat.replace(QStringLiteral("mm"), QStringLiteral("mm:ss"));
    const QDateTime local = date.toLocalTime();
    return locale.toString(local.date(), dateFormat.trimmed()) + QStringLiteral(", ")
        + locale.toString(local.time(), timeFormat);
}

// Validity is tested first, so a bad file is never called verified. A manifest result that is
// absent and one that is false both read "OK".
QString RestoreFromBackupView::statusWord(const BackupManager::Snapshot &snapshot)
{
    if (!snapshot.isValid)
        return QStringLiteral("Bad file");
    if (snapshot.manifestVerified.value_or(false))
        return QStringLiteral("Verified");
    return QStringLiteral("OK");
}

// Gives the symbol for the same three cases in the same order as statusWord().
QString RestoreFromBackupView::statusSymbol(const BackupManager::Snapshot &snapshot)
{
    if (!snapshot.isValid)
        return QStringLiteral("exclamationmark.triangle.fill");
    if (snapshot.manifestVerified.value_or(false))
        return QStringLiteral("checkmark.seal.fill");
    return QStringLiteral("checkmark.circle.fill");
}

QString
RestoreFromBackupView::confirmationMessage(const std::optional<BackupManager::Snapshot> &snapshot)
{
    if (!snapshot)
        return QStringLiteral("Pick a backup to restore.");
    // The location label is written as a heading elsewhere and is put in lower case to sit inside
    // the sentence.
    return QStringLiteral("Your current document will be saved to a recovery file first. Then ")
        + fileNameOf(*snapshot) + QStringLiteral(" (saved ") + formatDate(snapshot->date)
        + QStringLiteral(") will be loaded from ") + snapshot->locationLabel().toLower()
        + QLatin1Char('.');
}

// Shows the file name without its folder. With no document open the text speaks of the library
// instead.
QString RestoreFromBackupView::subtitle(const std::optional<QString> &mainFileURL)
{
    if (!mainFileURL)
        return QStringLiteral("No document is currently open. Showing backups from Brevant's "
                              "library.");
    return QStringLiteral("Backups of ") + QFileInfo(*mainFileURL).fileName()
        + QStringLiteral(", newest first. Brevant keeps the latest copy in its backup library "
                         "and a snapshot of the previous version at every save. Older backup "
                         "locations are shown for restore only.");
}

// Without a document the text points to the folder where backups would be; with one it explains
// that backups come from saving.
QString RestoreFromBackupView::emptyMessage(const std::optional<QString> &mainFileURL)
{
    if (!mainFileURL)
        return QStringLiteral("Open a document first to see its backups, or check ")
            + PlatformWords::dataFolderPlace({QStringLiteral("Brevant"), QStringLiteral("Backups")})
            + QStringLiteral(" in ") + PlatformWords::fileManagerInSentence() + u'.';
    return QStringLiteral("Brevant creates backup files automatically every time you save. If "
                          "you've never saved this document, there are no backups yet.");
}
