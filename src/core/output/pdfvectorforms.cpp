// SPDX-License-Identifier: Apache-2.0
#include "core/output/pdfvectorforms.h"

#include "core/vector/markervectorwriters.h"
#include "core/output/pdfparts.h"
#include "core/output/pdfwriter.h"
#include "core/output/writefailure.h"

namespace {

// Puts vector markers into a PDF as form XObjects. styleForm() writes a style's shapes once and
// remembers the object, valueForm() writes a new form at each call, and drawing() returns the page
// content that paints the value over the style. Both forms have the canvas in pixels as their
// BBox, so one matrix places them together.
QByteArray formDict(QSize canvas)
{
    return "/Type /XObject /Subtype /Form /BBox [ 0 0 " + QByteArray::number(canvas.width()) + ' '
        + QByteArray::number(canvas.height()) + " ] /Resources << >> /Filter /FlateDecode";
}

} // namespace

PdfVectorForms::Form PdfVectorForms::styleForm(PdfWriter &pdf, const VectorMarker &marker, QString *error)
{
    if (!pdf.ready(error))
        return Form();
    if (marker.isNull()) {
        if (error)
            *error = WriteFailure::text(WriteFailure::EncodeFailed);
        return Form();
    }
    // Styles are matched by pointer, not by content. The list shares ownership, so a stored
    // address cannot be reused by another style.
    for (const auto &f : forms)
        if (f.first == marker.style)
            return f.second;
    Form made;
    made.name = "/V" + QByteArray::number(qulonglong(forms.size()));
    const int object = pdf.reserve();
    // On failure the form is not remembered and its object stays 0.
    if (!pdf.stream(object, formDict(marker.style->canvas), PdfParts::deflate(pdfContent(*marker.style)), error))
        return made;
    made.object = object;
    forms.emplace_back(marker.style, made);
    return made;
}

int PdfVectorForms::valueForm(PdfWriter &pdf, const VectorMarker &marker, QString *error)
{
    const int object = pdf.reserve();
    return pdf.stream(object, formDict(marker.style->canvas), marker.valueForm, error) ? object : 0;
}

QByteArray PdfVectorForms::drawing(const QByteArray &style, const QByteArray &value, QSize canvas, double x,
                                   double y, double width, double height)
{
    // Canvas pixels, y down, onto the target, y up; six decimals keep a
    // pixel's place to a millionth of a point over the canvas.
    const auto fine = [](double v) { return QByteArray::number(v, 'f', 6); };
    // A 100 x 100 canvas drawn 50 x 50 at (10, 20) gives "0.5 0 0 -0.5 10 70": canvas y 0 lands at
    // 70, y 100 at 20. The q and Q pair keeps the matrix from what follows.
    return "q " + fine(width / canvas.width()) + " 0 0 " + fine(-height / canvas.height()) + ' ' + fine(x) + ' '
        + fine(y + height) + " cm\n" + style + " Do\n" + value + " Do\nQ\n";
}
