#include "exchange/CSVRows.h"

namespace {

bool hasText(const QStringList &fields)
{
    for (const QString &field : fields) {
        if (!field.isEmpty())
            return true;
    }
    return false;
}

} // namespace

QList<QStringList> parseCSVRows(const QString &text)
{
    // Walked by UTF-16 unit: the four characters that matter are single units, never part of a
    // surrogate pair, so a CR and an LF are seen apart and every other scalar is copied whole.
    QList<QStringList> rows;
    QStringList fields;
    QString field;
    bool inQuotes = false;

    const auto finishRow = [&]() {
        fields.append(field);
        field.clear();
        if (hasText(fields))
            rows.append(fields);
        fields.clear();
    };

    const QChar *const begin = text.constData();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = begin[i];
        if (inQuotes) {
            if (c == u'"') {
                if (i + 1 < size && begin[i + 1] == u'"') {
                    field.append(u'"');
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                field.append(c);
            }
            continue;
        }
        switch (c.unicode()) {
        case u'\r':
            if (i + 1 < size && begin[i + 1] == u'\n')
                ++i;
            finishRow();
            break;
        case u'\n':
            finishRow();
            break;
        case u'"':
            inQuotes = true;
            break;
        case u',':
            fields.append(field);
            field.clear();
            break;
        default:
            field.append(c);
            break;
        }
    }
    if (inQuotes || !field.isEmpty() || !fields.isEmpty())
        finishRow();
    return rows;
}
