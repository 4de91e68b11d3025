// SPDX-License-Identifier: Apache-2.0
#ifndef PDFVECTORFORMS_H
#define PDFVECTORFORMS_H

#include <QByteArray>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

#include "vectorstyles.h"

class PdfWriter;

// Vector markers in one PDF: each style's shapes a form, written at its
// first marker and drawn by every page that shows that style, so a page
// holds only its value's shapes.
class PdfVectorForms
{
public:
    struct Form
    {
        QByteArray name;   // its resource name, "/V0", ...
        int object = 0;    // 0: it could not be written
    };

    // The form of `marker`'s style, written now if it is new.
    Form form(PdfWriter &pdf, const VectorMarker &marker, QString *error);

    // The marker drawn with its bottom left corner at (x, y) in page space,
    // `width` x `height` points: the form, then the value on it.
    static QByteArray drawing(const Form &form, const VectorMarker &marker, double x, double y, double width,
                              double height);

private:
    std::vector<std::pair<std::shared_ptr<const MarkerStyleVector>, Form>> forms;
};

#endif // PDFVECTORFORMS_H
