// SPDX-License-Identifier: Apache-2.0
#ifndef PDFXHEAD_H
#define PDFXHEAD_H

#include <QByteArray>
#include <QDateTime>
#include <QString>

class PdfWriter;

// What makes one of our documents PDF/X-4 (ISO 15930-7) ahead of its pages:
// the document information and the XMP metadata saying the same, the output
// intent with its embedded printer profile, and the file identifier. Our
// marks are pure black and white DeviceGray, so the output intent is a grey
// printer profile: PDF/X-4 takes a grey, RGB, CMYK or n-colour one, and a
// grey one leaves every mark as it is (DeviceGray is then the output's own
// colour space, nothing is converted).
namespace PdfXHead {

struct Document
{
    QString title;
    QDateTime created;     // also the modification date: written once
    QString keywords;      // empty: none
};

// The version both the information and the metadata name.
inline constexpr char version[] = "PDF/X-4";

// The grey printer profile ('prtr', ICC v2, gamma 2.2 over D50), made once
// with LittleCMS; empty when it cannot be made.
const QByteArray &greyOutputProfile();

// The 16 bytes of the trailer's /ID and the metadata's document id: a digest
// of what tells one save's document from another's.
QByteArray fileId(const Document &doc);

// The /Info dictionary: title, producer, dates, trapping, version and the
// keywords when there are any.
QByteArray info(const Document &doc);

// The XMP packet agreeing with info().
QByteArray metadata(const Document &doc);

// Writes the head into a writer not begun yet: header, catalogue (with the
// metadata and the output intent), information, metadata and profile. False
// with the reason as the writer gives it.
bool begin(PdfWriter &pdf, const Document &doc, QString *error);

} // namespace PdfXHead

#endif // PDFXHEAD_H
