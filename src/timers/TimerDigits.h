#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// The digits of the timer bar's countdowns. Full form "HH:MM:SS" (hours as wide as they need);
// compact form "H:MM:SS" from an hour up, "M:SS" from a minute up and "00:SS" below a minute.
// Negative values get a leading "-".
QString formatTimerDigits(qint64 seconds, bool compact);

// A typed countdown length: the pieces between ":" that are an optional sign followed by ASCII
// digits, unreadable pieces dropped; exactly three must remain, taken as hours, minutes and
// seconds without range limits, each with its own sign ("-1:30:00" is -1800). A total that does
// not fit 64 bits reads as nothing.
std::optional<qint64> parseCountdownText(QStringView text);
