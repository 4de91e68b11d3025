// SPDX-License-Identifier: Apache-2.0
#ifndef MARKERFITMESSAGE_H
#define MARKERFITMESSAGE_H

#include <QCoreApplication>
#include <QString>

#include "core/render/markerfit.h"

// The operator's words for layout findings: what is wrong and what size
// would fit. Shared by the window's refusals and the parameter dialog's live
// line, so both say the same; translated in the window's context.
class MarkerFitMessage
{
    Q_DECLARE_TR_FUNCTIONS(Widget)

public:
    // Every finding, then the sizes that fit; empty when all fits and the
    // marker was not found unreadable. `unreadable` covers a marker that
    // fits yet does not read back.
    static QString reason(const MarkerFit &fit, bool unreadable = false);
};

#endif // MARKERFITMESSAGE_H
