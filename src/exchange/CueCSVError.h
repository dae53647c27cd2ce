#pragma once

#include <QString>

// Why a cue-stack CSV file could not be read.
struct CueCSVError
{
    enum class Kind {
        rowFieldCountMismatch,
        emptyFile,
        missingHeader,
        missingCueStackColumn,
        invalidEncoding
    };

    Kind kind = Kind::emptyFile;
    // For rowFieldCountMismatch only: the row's number (counted over the tokenizer's rows from
    // 1) and the header's and the row's field counts.
    qint64 line = 0;
    qint64 expected = 0;
    qint64 found = 0;

    static CueCSVError rowFieldCountMismatch(qint64 line, qint64 expected, qint64 found);
    static CueCSVError of(Kind kind);

    QString description() const;
    bool operator==(const CueCSVError &other) const;
};
