// SPDX-License-Identifier: Apache-2.0
#ifndef PDFVECTORFORMS_H
#define PDFVECTORFORMS_H

#include <QByteArray>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

#include "core/output/vectorstyles.h"

class PdfWriter;

// Vector markers in one PDF: each style's shapes a form, written at its
// first marker and drawn by every page that shows that style, and each
// marker's value a small form of its own.
class PdfVectorForms
{
public:
    struct Form
    {
        QByteArray name;   // the style form's resource name, "/V0", ...
        int object = 0;    // 0: it could not be written
    };

    // The form of `marker`'s style, written now if it is new; object 0 with
    // the reason for a document that takes no more writes or a marker that
    // cannot be drawn.
    Form styleForm(PdfWriter &pdf, const VectorMarker &marker, QString *error);
    // The marker's value as a form, written now; 0 with the reason when the
    // write fails.
    static int valueForm(PdfWriter &pdf, const VectorMarker &marker, QString *error);

    // Forms `style` and `value` (resource names) drawn with the canvas's
    // bottom left corner at (x, y) in page space, `width` x `height` points.
    static QByteArray drawing(const QByteArray &style, const QByteArray &value, QSize canvas, double x, double y,
                              double width, double height);

private:
    std::vector<std::pair<std::shared_ptr<const MarkerStyleVector>, Form>> forms;
};

#endif // PDFVECTORFORMS_H
