// Figures for the CDD row list over 1,000 rows with pictures: laying the rows out, and one step
// of the live cue (restyling the rows whose state changed, with and without the repaint that
// follows). Reports times; asserts no timings.
#include "showview/ui/CDDRowArea.h"
#include "showview/ui/ShowViewPictureCache.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int rowCount = 1000;

CDDRowArea::Content makeContent(const QString &folder)
{
    QList<CDDItem> items;
    for (int i = 0; i < rowCount; ++i) {
        CDDItem item;
        item.id = i;
        if (i % 25 == 0) {
            item.kind = CDDItem::Kind::section;
            item.title = QStringLiteral("Section %1").arg(i / 25);
        } else {
            item.kind = i % 97 == 0 ? CDDItem::Kind::backpocket : CDDItem::Kind::slide;
            item.title = QStringLiteral("Slide %1: the product roadmap for next year").arg(i);
            item.speaker = QStringLiteral("Dana Ruiz");
            item.detail = QStringLiteral("Walk to centre stage, hold for applause");
            item.listenFor
                = QStringLiteral("Cue %1: \"let me show you\" Cue %2: lights").arg(i).arg(i + 1);
            item.notes = {{QStringLiteral("Camera"), QStringLiteral("wide on the stage")},
                          {QStringLiteral("Lights"), QStringLiteral("dim the house")}};
            item.image = QStringLiteral("row-%1.jpg").arg(i);
        }
        items.append(item);
    }
    CDDRowArea::Content content;
    content.document
        = CDDDocument {QStringLiteral("Bench"), items, QDateTime::currentDateTimeUtc()};
    content.cddFolder = folder;
    return content;
}

} // namespace

class BenchCDDRowList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void layOutAllRows();
    void stepRestyle();
    void stepRestyleAndRepaint();

private:
    QTemporaryDir m_folder;
    CDDRowArea::Content m_content;
};

void BenchCDDRowList::initTestCase()
{
    QImage picture(640, 360, QImage::Format_RGB32);
    for (int i = 0; i < rowCount; ++i) {
        picture.fill(QColor::fromHsv(i % 360, 160, 200));
        QVERIFY(picture.save(m_folder.filePath(QStringLiteral("row-%1.jpg").arg(i)), "JPEG", 80));
    }
    m_content = makeContent(m_folder.path());
}

void BenchCDDRowList::layOutAllRows()
{
    ShowViewPictureCache pictures;
    CDDRowArea area(pictures);
    area.resize(1280, 820);
    QBENCHMARK
    {
        area.setContent(CDDRowArea::Content {});
        area.setContent(m_content);
    }
    QCOMPARE(area.itemCount(), rowCount);
}

void BenchCDDRowList::stepRestyle()
{
    ShowViewPictureCache pictures;
    CDDRowArea area(pictures);
    area.resize(1280, 820);
    area.setContent(m_content);
    qint64 live = 1;
    int restyled = 0;
    int steps = 0;
    QBENCHMARK
    {
        live = live % (rowCount - 1) + 1;
        area.setNowRowID(live);
        restyled += area.lastRestyledCount();
        ++steps;
    }
    static bool reported = false; // QBENCHMARK runs the function more than once
    if (!reported)
        qInfo("rows restyled per step: %.2f of %d", double(restyled) / steps, rowCount);
    reported = true;
}

void BenchCDDRowList::stepRestyleAndRepaint()
{
    ShowViewPictureCache pictures;
    CDDRowArea area(pictures);
    area.resize(1280, 820);
    area.setContent(m_content);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    qint64 live = 1;
    QBENCHMARK
    {
        live = live % (rowCount - 1) + 1;
        area.setNowRowID(live);
        area.viewport()->repaint();
    }
}

QTEST_MAIN(BenchCDDRowList)
#include "bench_CDDRowList.moc"
