#pragma once

#include "platform/Result.h"
#include "showview/content/DeckLineup.h"

#include <QString>
#include <QUuid>

// Why keeping a deck's slides failed. Nothing of the previous deck is lost by a failure.
struct DeckFolderError
{
    enum class Kind {
        createCacheFolder, // the Show View cache folder could not be made
        encodeLineup, // the lineup cannot be written as JSON
        copySlides, // the slide folder could neither be moved nor copied
        placeFolder, // the new deck folder could not be put in place
        writeLineup, // the deck file could not be written or did not read back
    };
    Kind kind;
    QString path;
    QString detail;

    QString description() const;
};

// Keeps a reviewed deck: moves (or, across file systems, copies) the slide folder into the cache
// as the stack's deck folder and writes the lineup as the stack's deck file. The previous deck
// folder is set aside until the new one and its file are in place and is put back on any
// failure; a moved source folder is moved back too.
Status<DeckFolderError> writeDeckFolder(const DeckLineup &lineup, const QString &sourceFolder,
                                        const QUuid &stackID, const QString &cacheFolder);
