/*
 * Checks two independent helpers for showing rows: one maps a note's label to a symbol name, the
 * other breaks a long text into one part per cue. Both are plain functions from text to result,
 * fed from tables. The order in which labels are matched and the exact limits of a marker are what
 * the tables pin down.
 */
#include "showview/content/CDDCueMarkers.h"
#include "showview/content/CDDNoteIcons.h"

#include <QtTest>

// What the CDD rows show: a symbol per note label, and long texts broken at their cue markers.
class TestCDDRowTexts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void noteIcons_data();
    void noteIcons();
    void containsAnyOf();
    void cueMarkers_data();
    void cueMarkers();
};

void TestCDDRowTexts::noteIcons_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("symbol");
    const auto add = [](const char *label, const char *symbol) {
        // The label doubles as the name of the table row, so a failure reports the label itself.
        QTest::newRow(label) << QString::fromUtf8(label) << QString::fromUtf8(symbol);
    };
    add("LX", "lightbulb");
    add("Lighting cue", "lightbulb");
    add("Countdown", "clock");
    add("Mic 2", "mic");
    add("Walk-up", "music.note");
    add("VOG", "speaker.wave.2");
    add("Cam", "video");
    add("Camera", "video");
    add("L3", "captions.bubble");
    add("Bcast", "antenna.radiowaves.left.and.right");
    // Also contains "camera", which alone gives "video"; the broadcast match has to be tried
    // first. "Stream demo" is the same case against "Demo".
    add("Broadcast camera", "antenna.radiowaves.left.and.right");
    add("Stream demo", "antenna.radiowaves.left.and.right");
    add("Demo", "laptopcomputer");
    add("Posters", "photo.on.rectangle");
    add("Screen left", "photo.on.rectangle");
    add("IMAG", "tv");
    // The plural gives another symbol than "Screen left", so matching on "screen" alone would mix
    // the two up.
    add("Screens", "tv");
    add("VT", "film");
    add("Stage", "figure.walk");
    add("Notes", "note.text");
    add("gfx-12", "photo");
    // Labels that match nothing, the empty one included, fall back to the general symbol.
    add("A1", "info.circle");
    add("", "info.circle");
}

void TestCDDRowTexts::noteIcons()
{
    QFETCH(QString, label);
    QFETCH(QString, symbol);
    QCOMPARE(noteIconName(label), symbol);
}

void TestCDDRowTexts::containsAnyOf()
{
    // The leading :: is needed because the test slot of the same name hides the free function
    // inside the class.
    QVERIFY(::containsAnyOf(QStringLiteral("lower third"),
                            {QStringLiteral("x"), QStringLiteral("third")}));
    QVERIFY(!::containsAnyOf(QStringLiteral("lower third"), {}));
    // The comparison is case-sensitive, so callers have to bring text and words to the same case.
    QVERIFY(!::containsAnyOf(QStringLiteral("lower third"), {QStringLiteral("Third")}));
}

void TestCDDRowTexts::cueMarkers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("two cues") << QStringLiteral("Cue 12: lights up Cue 13: house out")
                              << QStringList {QStringLiteral("Cue 12: lights up"),
                                              QStringLiteral("Cue 13: house out")};
    QTest::newRow("text before the first marker")
        << QStringLiteral("Walk-in music. Video cue B: roll package")
        << QStringList {QStringLiteral("Walk-in music."),
                        QStringLiteral("Video cue B: roll package")};
    QTest::newRow("cue after a letter")
        << QStringLiteral("Rescue: the dog") << QStringList {QStringLiteral("Rescue: the dog")};
    // A marker with nothing before the next one is dropped rather than shown as an empty part.
    QTest::newRow("marker without text")
        << QStringLiteral("Cue 3: Cue 4: go") << QStringList {QStringLiteral("Cue 4: go")};
    QTest::newRow("more than forty characters before the colon")
        << QStringLiteral("Cue with a very long description that runs on for more than forty "
                          "characters: go")
        << QStringList {QStringLiteral("Cue with a very long description that runs on for more "
                                       "than forty characters: go")};
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("blank") << QStringLiteral(" \n\t ") << QStringList();
    // Line breaks and spaces in the text around markers shrink to one space, but the marker keeps
    // its own spelling, double space included.
    QTest::newRow("lower case, across lines, marker kept as written")
        << QStringLiteral("  SLIDE CUE 4:\nbuild two\ncamera  cue:  wide \n")
        << QStringList {QStringLiteral("SLIDE CUE 4: build two"),
                        QStringLiteral("camera  cue: wide")};
    // A marker may not run across a line end, so "Cue 5" and the later colon do not belong
    // together. With no marker found, the text keeps its line break.
    QTest::newRow("marker stops at a line end")
        << QStringLiteral("Cue 5\nhold: now") << QStringList {QStringLiteral("Cue 5\nhold: now")};
    // A letter before "cue" prevents a match, as in "Rescue", but a digit does not, so the text is
    // cut between "2" and "cue".
    QTest::newRow("after a digit") << QStringLiteral("2cue: go")
                                   << QStringList {QStringLiteral("2"), QStringLiteral("cue: go")};
    QTest::newRow("not a whole word")
        << QStringLiteral("Cues: many") << QStringList {QStringLiteral("Cues: many")};
}

void TestCDDRowTexts::cueMarkers()
{
    QFETCH(QString, text);
    QFETCH(QStringList, parts);
    // Confirms that the pattern is available before the split that is meant to use it.
    QVERIFY(cueMarkerRegex());
    QCOMPARE(splitAtCueMarkers(text), parts);
}

QTEST_GUILESS_MAIN(TestCDDRowTexts)
#include "tst_CDDRowTexts.moc"
