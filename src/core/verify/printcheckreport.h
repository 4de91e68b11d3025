// SPDX-License-Identifier: Apache-2.0
#ifndef PRINTCHECKREPORT_H
#define PRINTCHECKREPORT_H

#include <QByteArray>
#include <QImage>
#include <QString>

#include "core/verify/printcheckresult.h"

// The print check's findings as files: the report as JSON and each image
// annotated.
namespace PrintCheckFiles {

// The report as UTF-8 JSON: verdict "pass" or "fail", problems, expected,
// found, missing, unreadable (seen, not decoded: value and cell where
// known), not_seen (a partial check's markers on no image), unexpected,
// duplicates, set_ids (the expected set's),
// notes and images (each with file, page, dpi, scale_x, scale_y,
// rotation_deg, sheet (its layout found), set_id and set_page (from its
// footer code, null when none was read), notes, perspective and its
// markers: read (false: seen, not decoded; then value is null and
// expected_value what the layout puts there, or null), value, center_mm,
// angle_deg, symbol_side_mm, module_mm, scale_x, scale_y, print_growth,
// bit_errors, grades, grade, sheet, cell, passed, problems). Unknown figures
// are null.
QByteArray json(const PrintCheckReport &report);

// `image` in colour with every marker of `findings` outlined (green passed,
// red failed, orange seen but unreadable) and labelled with its value and
// grade.
QImage annotated(const QImage &image, const ImageFindings &findings);

// The annotated image's file name for an image: "<base>-check.png", with the
// page number for a PDF page ("<base>-p3-check.png").
QString annotatedName(const ImageFindings &findings);

} // namespace PrintCheckFiles

#endif // PRINTCHECKREPORT_H
