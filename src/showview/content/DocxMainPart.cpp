/*
 * Streams through the XML of a Word document once and collects its paragraphs and tables. Parser
 * keeps stacks of the open tables, paragraphs and runs: start() reserves places in the result,
 * text gathers in the innermost run or paragraph, and end() writes the finished text into the
 * reserved places. An element depth counter, kept in step by start() and end(), tells a run's
 * direct children from deeper elements of the same name. A document type, too deep nesting or an
 * XML error gives up the whole result.
 */
#include "showview/content/DocxMainPart.h"

#include <QUtf8StringView>
#include <QXmlStreamReader>

namespace {

// Transitional and strict forms of the two namespaces a script's markup comes from.
const QString kWordMain
    = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString kWordStrict = QStringLiteral("http://purl.oclc.org/ooxml/wordprocessingml/main");
const QString kRelationships
    = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kRelationshipsStrict
    = QStringLiteral("http://purl.oclc.org/ooxml/officeDocument/relationships");
const QString kMarkupCompatibility
    = QStringLiteral("http://schemas.openxmlformats.org/markup-compatibility/2006");

// Each paragraph keeps a slot in every open cell around it, so the cost of a document grows with
// the square of its nesting; no real script nests tables this deep.
constexpr qsizetype maxNestedTables = 64;

bool isWord(const QXmlStreamReader &xml)
{
    const QStringView ns = xml.namespaceUri();
    return ns == kWordMain || ns == kWordStrict;
}

// On/off values of a run property: absent or "1", "true", "on" switch it on.
bool switchedOn(const QXmlStreamReader &xml)
{
    // A bare strike element counts as on, and so does one with val "1"; "0", "false" or another
    // value leaves the run in.
    const QXmlStreamAttributes attributes = xml.attributes();
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (attribute.name() == QLatin1String("val")
            && (attribute.namespaceUri() == kWordMain || attribute.namespaceUri() == kWordStrict)) {
            const QStringView value = attribute.value();
            return value == QLatin1String("1") || value == QLatin1String("true")
                || value == QLatin1String("on");
        }
    }
    return true;
}

class Parser
{
public:
    explicit Parser(const QByteArray &bytes) : m_xml(bytes) { }

    std::optional<DocxMainPart> run()
    {
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::DTD:
                // Word never writes a document type; one here can only declare entities.
                return std::nullopt;
            case QXmlStreamReader::StartElement:
                start();
                if (m_tooDeep)
                    return std::nullopt;
                break;
            case QXmlStreamReader::EndElement:
                end();
                break;
            case QXmlStreamReader::Characters:
                // Only characters inside a "t" element count, which keeps out the white space
                // between elements and texts held elsewhere, such as field instructions.
                if (m_inText && !m_paragraphs.isEmpty())
                    appendText(m_xml.text());
                break;
            default:
                break;
            }
        }
        // A document that is cut off also ends the loop, with an error set, so what was collected
        // up to then is dropped and not passed off as complete.
        if (m_xml.hasError())
            return std::nullopt;
        return m_part;
    }

private:
    // Positions instead of a pointer, because the lists holding tables, rows and cells grow while
    // a cell is still open and may move their elements.
    struct CellRef
    {
        qsizetype table;
        qsizetype row;
        qsizetype cell;
    };
    struct OpenTable
    {
        qsizetype table;
        std::optional<CellRef> cell; // the cell being read, if any
    };
    struct OpenParagraph
    {
        QString text;
        qsizetype partIndex;
        // The cells open when the paragraph began, each with the position reserved for its text in
        // that cell's paragraphs.
        QList<QPair<CellRef, qsizetype>> cellSlots;
    };
    struct OpenRun
    {
        QString text;
        bool struck = false;
        int depth; // element depth of the run
        // Tells the run's own text from that of a paragraph opened inside it. A run begun with one
        // paragraph open no longer receives text while a text box paragraph makes it two.
        qsizetype paragraphLevel; // open paragraphs when the run began
    };

    DocxCell &cell(const CellRef &ref)
    {
        return m_part.tables[ref.table].rows[ref.row].cells[ref.cell];
    }

    // Text goes to the run being read, or straight to the paragraph outside any run.
    void appendText(QStringView text)
    {
        if (!m_runs.isEmpty() && m_runs.last().paragraphLevel == m_paragraphs.size())
            m_runs.last().text += text;
        else
            m_paragraphs.last().text += text;
    }

    void start()
    {
        // Counts elements of every namespace, since end() counts down for each of them before it
        // looks at the namespace.
        ++m_depth;
        // Comes before the namespace check below, because the elements that embed pictures belong
        // to the drawing markup and would be turned away there.
        recordEmbeds();
        if (m_xml.name() == QLatin1String("Fallback")
            && m_xml.namespaceUri() == kMarkupCompatibility) {
            // The same content again for older readers; the chosen form came before it.
            m_xml.skipCurrentElement();
            // skipCurrentElement() reads past the matching end tag, so end() never sees this
            // element and its level is taken back here.
            --m_depth;
            return;
        }
        if (!isWord(m_xml))
            return;
        const QStringView name = m_xml.name();
        if (name == QLatin1String("tbl")) {
            // With 64 tables open, the start of a 65th sets the flag, and run() stops right after
            // this call.
            if (m_tables.size() == maxNestedTables) {
                m_tooDeep = true;
                return;
            }
            // The size before the append is the index the new table gets. A nested table is thus a
            // table of its own in the part, while m_tables remembers which one is innermost.
            m_tables.append({m_part.tables.size(), std::nullopt});
            m_part.tables.append(DocxTable());
        } else if (name == QLatin1String("tr")) {
            if (!m_tables.isEmpty()) {
                m_part.tables[m_tables.last().table].rows.append(DocxRow());
                m_tables.last().cell.reset();
            }
        } else if (name == QLatin1String("tc")) {
            if (!m_tables.isEmpty()) {
                const qsizetype table = m_tables.last().table;
                QList<DocxRow> &rows = m_part.tables[table].rows;
                // A cell that comes before any row still needs one to stand in, as rows.last()
                // must not be called on an empty list.
                if (rows.isEmpty())
                    rows.append(DocxRow());
                rows.last().cells.append(DocxCell());
                m_tables.last().cell
                    = CellRef {table, rows.size() - 1, rows.last().cells.size() - 1};
            }
        } else if (name == QLatin1String("p")) {
            // The place is taken when the paragraph starts, not when it ends, to keep document
            // order. A paragraph at 5 with a text box paragraph at 6 inside it ends after the
            // inner one, yet stays before it.
            OpenParagraph paragraph {{}, m_part.paragraphs.size(), {}};
            m_part.paragraphs.append(QString());
            // Cells of the outer tables are open too, so a paragraph in a nested table gets a
            // place in each cell around it.
            for (const OpenTable &table : std::as_const(m_tables)) {
                if (table.cell) {
                    DocxCell &open = cell(*table.cell);
                    paragraph.cellSlots.append({*table.cell, open.paragraphs.size()});
                    open.paragraphs.append(QString());
                }
            }
            m_paragraphs.append(paragraph);
        } else if (name == QLatin1String("r")) {
            m_runs.append({{}, false, m_depth, m_paragraphs.size()});
        } else if (name == QLatin1String("strike") || name == QLatin1String("dstrike")) {
            // Only the run's own properties, two levels below the run.
            if (!m_runs.isEmpty() && m_depth == m_runs.last().depth + 2 && m_inRunProperties
                && switchedOn(m_xml))
                m_runs.last().struck = true;
        } else if (name == QLatin1String("rPr")) {
            // The properties must be a direct child of the run. Those of a paragraph mark, or
            // earlier ones kept inside a tracked change, sit elsewhere and do not strike the run.
            // With the run at depth 7, its properties are at 8 and a strike that counts is at 9.
            m_inRunProperties = !m_runs.isEmpty() && m_depth == m_runs.last().depth + 1;
        } else if (name == QLatin1String("t")) {
            m_inText = true;
        } else if (name == QLatin1String("tab") || name == QLatin1String("br")
                   || name == QLatin1String("cr")) {
            // The same element name also defines tab stops in paragraph properties; only a direct
            // child of a run stands for a gap in the text.
            if (!m_runs.isEmpty() && m_depth == m_runs.last().depth + 1 && !m_paragraphs.isEmpty())
                appendText(u" ");
        }
    }

    void end()
    {
        --m_depth;
        if (!isWord(m_xml))
            return;
        const QStringView name = m_xml.name();
        if (name == QLatin1String("tbl")) {
            if (!m_tables.isEmpty())
                m_tables.removeLast();
        } else if (name == QLatin1String("tc")) {
            if (!m_tables.isEmpty())
                m_tables.last().cell.reset();
        } else if (name == QLatin1String("p")) {
            if (m_paragraphs.isEmpty())
                return;
            // Taken off the stack before its text is stored, so the enclosing paragraph, if there
            // is one, is innermost again and receives the text that follows.
            const OpenParagraph paragraph = m_paragraphs.takeLast();
            const QString text = trimmed(paragraph.text);
            m_part.paragraphs[paragraph.partIndex] = text;
            for (const auto &[ref, index] : paragraph.cellSlots)
                cell(ref).paragraphs[index] = text;
        } else if (name == QLatin1String("r")) {
            if (m_runs.isEmpty())
                return;
            const OpenRun run = m_runs.takeLast();
            // A paragraph opened inside the run (a text box) has closed by now, so the run's
            // text belongs to the innermost open paragraph.
            if (!run.struck && !m_paragraphs.isEmpty())
                m_paragraphs.last().text += run.text;
        } else if (name == QLatin1String("rPr")) {
            m_inRunProperties = false;
        } else if (name == QLatin1String("t")) {
            m_inText = false;
        }
    }

    // Pictures count for every cell that is open, struck runs included.
    void recordEmbeds()
    {
        const QXmlStreamAttributes attributes = m_xml.attributes();
        for (const QXmlStreamAttribute &attribute : attributes) {
            if (attribute.name() != QLatin1String("embed")
                || (attribute.namespaceUri() != kRelationships
                    && attribute.namespaceUri() != kRelationshipsStrict))
                continue;
            // A picture in a nested table marks the outer cells as well, the same way paragraphs
            // are shared. Each cell keeps the first id it meets.
            for (const OpenTable &table : std::as_const(m_tables)) {
                if (!table.cell)
                    continue;
                DocxCell &open = cell(*table.cell);
                open.hasEmbeddedPart = true;
                if (open.firstEmbed.isEmpty())
                    open.firstEmbed = attribute.value().toString();
            }
        }
    }

    // Spaces and tabs only: other white space is the text's own.
    static QString trimmed(const QString &text)
    {
        qsizetype first = 0;
        qsizetype last = text.size();
        const auto blank = [](QChar c) {
            return c == u' ' || c == u'\t';
        };
        while (first < last && blank(text.at(first)))
            ++first;
        while (last > first && blank(text.at(last - 1)))
            --last;
        return text.sliced(first, last - first);
    }

    QXmlStreamReader m_xml;
    DocxMainPart m_part;
    QList<OpenTable> m_tables;
    QList<OpenParagraph> m_paragraphs;
    QList<OpenRun> m_runs;
    int m_depth = 0;
    bool m_inText = false;
    bool m_inRunProperties = false;
    bool m_tooDeep = false;
};

} // namespace

std::optional<DocxMainPart> DocxMainPart::parse(const QByteArray &xml)
{
    // Checked on the raw bytes, because the XML reader would otherwise follow whatever encoding
    // the document declares for itself.
    if (!QUtf8StringView(xml).isValidUtf8())
        return std::nullopt;
    return Parser(xml).run();
}
