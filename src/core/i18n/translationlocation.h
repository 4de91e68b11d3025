// SPDX-License-Identifier: Apache-2.0
#ifndef TRANSLATIONLOCATION_H
#define TRANSLATIONLOCATION_H

#include <QString>
#include <QStringList>

// Where the window's English translation (en_tr.qm) is looked for, in order:
// the translator/ directory beside the executable (a build tree; the only
// place on Windows), then the installed data directory, reached from the
// executable's own directory so that a moved install prefix still works.
class TranslationLocation
{
public:
    static QStringList candidates(const QString &applicationDir);

    // The first candidate that is a file; empty when none is.
    static QString find(const QString &applicationDir);
};

#endif // TRANSLATIONLOCATION_H
