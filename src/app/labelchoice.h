// SPDX-License-Identifier: Apache-2.0
#ifndef LABELCHOICE_H
#define LABELCHOICE_H

#include <QObject>
#include <QStringList>

#include <optional>

#include "core/label/labelgrid.h"

class QCheckBox;
class QComboBox;
struct OutputRequest;

// The label printer beside the save boxes: the "ZPL" box, which makes a save
// write a label per marker, and the printer's resolution, which only counts
// (and can only be chosen) while the box is ticked.
class LabelChoice : public QObject
{
    Q_OBJECT

public:
    LabelChoice(QCheckBox *box, QComboBox *dpiCombo, QObject *parent);

    bool isChosen() const;
    // The chosen printer's grid on the 60 mm label; none while ZPL is not ticked.
    std::optional<LabelGrid> grid() const;
    // The labels file of a save into `dir` with its stamp, when chosen.
    void addTo(OutputRequest &request, const QString &dir, const QString &stamp) const;
    // The tool's options for the same file, when chosen.
    QStringList commandLineArguments(const QString &stamp) const;
    // The entries' texts in the operator's language.
    void retranslate();

private:
    void applyEnabling();

    QCheckBox *box;
    QComboBox *dpiCombo;
};

#endif // LABELCHOICE_H
