// SPDX-License-Identifier: Apache-2.0
#ifndef WINDOWSEAMS_H
#define WINDOWSEAMS_H

#include <QGroupBox>
#include <QTest>

#include <utility>

#include "app/modechoice.h"
#include "app/widget.h"
#include "operatorclicks.h"
#include "windowfield.h"

// What an operator does to the window and what it shows, by the form's names.

enum class ModeTab { Ground, Rack };

// A tab's mode boxes in ModeChoice's order: single, CSV, step.
template <class Window>
QGroupBox *modeBox(Window &&w, ModeTab tab, ModeChoice::Mode mode)
{
    static const char *const ground[] = {nullptr, "gBoxSingleGCode", "gBoxFileWayBatchGCode",
                                         "gBoxStepWayBatchGCode"};
    static const char *const rack[] = {nullptr, "gBoxSingleRCode", "gBoxFileWayBatchRCode",
                                       "gBoxStepWayBatchRCode"};
    const char *name = (tab == ModeTab::Ground ? ground : rack)[mode];
    if (!name)
        qFatal("modeBox: no mode has no box");
    return field<QGroupBox>(std::forward<Window>(w), name);
}

// The mode the tab's boxes show: the one checked box's mode, NoMode when none
// is checked, -1 when more than one is.
template <class Window>
int shownMode(Window &&w, ModeTab tab)
{
    int shown = ModeChoice::NoMode;
    for (ModeChoice::Mode mode : {ModeChoice::Single, ModeChoice::Csv, ModeChoice::Step}) {
        if (modeBox(w, tab, mode)->isChecked())
            shown = shown == ModeChoice::NoMode ? int(mode) : -1;
    }
    return shown;
}

// Clicks the title checks an operator clicks to leave `mode` alone checked
// (NoMode: a checked box's, leaving none): a click on a checked box's title
// unchecks them all, so a box checked beside another takes two. Stops the
// test if the boxes then show another mode.
template <class Window>
void chooseMode(Window &&w, ModeTab tab, ModeChoice::Mode mode)
{
    for (int click = 0; click < 2 && shownMode(w, tab) != int(mode); ++click) {
        if (mode != ModeChoice::NoMode) {
            clickGroupBoxTitle(modeBox(w, tab, mode));
            continue;
        }
        for (ModeChoice::Mode checked : {ModeChoice::Single, ModeChoice::Csv, ModeChoice::Step}) {
            if (modeBox(w, tab, checked)->isChecked()) {
                clickGroupBoxTitle(modeBox(w, tab, checked));
                break;
            }
        }
    }
    if (shownMode(w, tab) != int(mode))
        qFatal("chooseMode: the boxes show mode %d after choosing %d", shownMode(w, tab), int(mode));
}

// Generation runs and saves end on the event loop; this lets it turn (modal
// boxes are answered meanwhile) until the window is idle again.
template <class Window>
bool settle(Window &&window, int timeoutMs = 60000)
{
    auto *w = qobject_cast<Widget *>(&windowfield::windowOf(std::forward<Window>(window)));
    if (!w)
        qFatal("settle: not the main window");
    return QTest::qWaitFor([w] { return !w->runInProgress(); }, timeoutMs);
}

#endif // WINDOWSEAMS_H
