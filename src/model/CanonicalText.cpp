/*
 * Compares texts, and lists of texts position by position, in composed Unicode form (NFC), so “e”
 * with a combining acute accent equals “é”.
 */
#include "model/CanonicalText.h"

bool canonicallyEqual(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    return a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

bool canonicallyEqual(const QList<QString> &a, const QList<QString> &b)
{
    if (a.size() != b.size())
        return false;
    if (a == b)
        return true;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!canonicallyEqual(a.at(i), b.at(i)))
            return false;
    }
    return true;
}
