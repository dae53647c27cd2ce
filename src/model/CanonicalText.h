#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <type_traits>

// Texts of a show file are equal when they are canonically equivalent Unicode, so a name typed
// with a decomposed accent equals the same name precomposed. The plain comparison runs first:
// equal texts (the usual case when snapshots are compared) never pay for normalisation.
bool canonicallyEqual(const QString &a, const QString &b);

bool canonicallyEqual(const QList<QString> &a, const QList<QString> &b);

// Maps keyed by text: equal key sets (up to canonical equivalence) with equal values.
// Values are compared with their own operator== (records compare their texts canonically),
// or canonically when they are texts themselves.
template<typename V> bool canonicallyEqual(const QMap<QString, V> &a, const QMap<QString, V> &b)
{
    if (a == b)
        return true;
    if (a.size() != b.size())
        return false;
    QMap<QString, V> normalisedB;
    for (auto it = b.cbegin(); it != b.cend(); ++it)
        normalisedB.insert(it.key().normalized(QString::NormalizationForm_C), it.value());
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        const auto found = normalisedB.constFind(it.key().normalized(QString::NormalizationForm_C));
        if (found == normalisedB.cend())
            return false;
        if constexpr (std::is_same_v<V, QString>) {
            if (!canonicallyEqual(it.value(), found.value()))
                return false;
        } else {
            if (!(it.value() == found.value()))
                return false;
        }
    }
    return true;
}
