// SPDX-License-Identifier: Apache-2.0
#include "pdfvectorforms.h"

#include "markervectorwriters.h"
#include "pdfparts.h"
#include "pdfwriter.h"

PdfVectorForms::Form PdfVectorForms::form(PdfWriter &pdf, const VectorMarker &marker, QString *error)
{
    for (const auto &f : forms)
        if (f.first == marker.style)
            return f.second;
    Form made;
    made.name = "/V" + QByteArray::number(qulonglong(forms.size()));
    const int object = pdf.reserve();
    const QSize canvas = marker.style->canvas;
    const QByteArray dict = "/Type /XObject /Subtype /Form /BBox [ 0 0 " + QByteArray::number(canvas.width()) + ' '
        + QByteArray::number(canvas.height()) + " ] /Resources << >> /Filter /FlateDecode";
    if (!pdf.stream(object, dict, PdfParts::deflate(pdfContent(*marker.style)), error))
        return made;
    made.object = object;
    forms.emplace_back(marker.style, made);
    return made;
}

QByteArray PdfVectorForms::drawing(const Form &form, const VectorMarker &marker, double x, double y, double width,
                                   double height)
{
    // Canvas pixels, y down, onto the target, y up; six decimals keep a
    // pixel's place to a millionth of a point over the canvas.
    const QSize canvas = marker.style->canvas;
    const auto fine = [](double v) { return QByteArray::number(v, 'f', 6); };
    return "q " + fine(width / canvas.width()) + " 0 0 " + fine(-height / canvas.height()) + ' ' + fine(x) + ' '
        + fine(y + height) + " cm\n" + form.name + " Do\n" + pdfContent(marker.value) + "Q\n";
}
