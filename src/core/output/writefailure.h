// SPDX-License-Identifier: Apache-2.0
#ifndef WRITEFAILURE_H
#define WRITEFAILURE_H

#include <QString>

class QFileDevice;
class QIODevice;

// Why a file of a save was not written, in the operator's language. The
// texts belong to the window's translation context, since that is where the
// operator reads them (the save's warning box); they are made on the worker
// that failed, with whatever translator is installed.
namespace WriteFailure {

enum Reason {
    CannotPrepare,     // the directory could not be set up for the save
    CannotCreate,      // the temporary file could not be created
    WriteFailed,       // a write or flush fell short
    CloseFailed,       // closing the file reported an error
    SizeMismatch,      // the file on disk is not as long as what was written
    CannotPlace,       // the complete file could not be given its name
    NoFreeName,        // every numbered name is taken
    EncodeFailed,      // the marker's image could not be made into a PNG
    PdfFailed,         // the PDF library refused the document
    PdfUnreadable,     // the PDF written cannot be read back
    PdfPageCount,      // the PDF read back has the wrong number of pages
    LabelCount,        // the label file read back has the wrong number of labels
    LabelRefused,      // one marker's label does not read back at the printer's dots
    NotWritten,        // the writer never got to it
};

// Why a file's last operation failed, as the system says it. Qt's buffered
// writes can lose the system's reason ("Unknown error"): a volume with no
// room left is then said as such; empty when no reason is known.
QString reason(const QFileDevice &file);

// The reason's text; `detail` fills its %1 (a system message, a count).
QString text(Reason reason, const QString &detail = QString(),
             const QString &detail2 = QString());

// Writes all of `data`, false with the WriteFailed text on failure. A write
// that stops short (a disk filling up) sets no error; the next one fails and
// says why, so short writes are followed up until one does.
bool writeAll(QIODevice *device, const QByteArray &data, QString *error);

} // namespace WriteFailure

#endif // WRITEFAILURE_H
