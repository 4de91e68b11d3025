#ifndef SYMBOLSIZEROWS_H
#define SYMBOLSIZEROWS_H

#include <QTest>

#include "codeparam.h"

// Columns encodeFormat and backgroundColor, one row per symbol size and
// colour scheme: the table of every style a marker can take its size from.
inline void addSymbolSizeSchemeRows()
{
    QTest::addColumn<int>("encodeFormat");
    QTest::addColumn<int>("backgroundColor");
    for (const SymbolSizeEntry &entry : symbolSizeList()) {
        for (int scheme : {0, 1}) {
            QTest::addRow("%s %s", qPrintable(entry.text), scheme ? "black ground" : "white ground")
                << entry.sizeNumber << scheme;
        }
    }
}

#endif // SYMBOLSIZEROWS_H
