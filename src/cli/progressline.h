// SPDX-License-Identifier: Apache-2.0
#ifndef PROGRESSLINE_H
#define PROGRESSLINE_H

#include <QElapsedTimer>
#include <QString>

// The one line of progress on a terminal: done / total, rate, time left,
// redrawn in place a few times a second on stderr. Silent when stderr is
// not a terminal, so logs and pipes get nothing extra.
class ProgressLine
{
public:
    ProgressLine(qint64 total, bool enabled);

    void advance(qint64 done);
    // Wipes the line so a message can take its place; the next update draws it again.
    void interrupt();
    // Draws the final state and ends the line (when anything was drawn).
    void finish(qint64 done);

    // The line's text, for `done` of `total` after `elapsedMs`.
    static QString lineText(qint64 done, qint64 total, qint64 elapsedMs);
    static bool stderrIsTerminal();

private:
    void draw(qint64 done);

    const qint64 total;
    const bool enabled;
    QElapsedTimer clock;
    qint64 lastDrawMs = -1;
    int lastWidth = 0;
};

#endif // PROGRESSLINE_H
