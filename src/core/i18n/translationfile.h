// SPDX-License-Identifier: Apache-2.0
#ifndef TRANSLATIONFILE_H
#define TRANSLATIONFILE_H

#include <QByteArray>
#include <QString>

// A compiled Qt translation (.qm) held in the program's own memory. QTranslator
// trusts every offset and length in such a file, and a file it maps can shrink
// under it, so the window reads the file here, checks that everything the
// translator will follow stays inside the bytes, and hands the translator only
// a sound copy (QTranslator::load(const uchar *, int) keeps a pointer to it,
// so the caller keeps the copy alive as long as the translator is loaded).
class TranslationFile
{
public:
    // Files above this are not a translation of this program's few texts.
    static constexpr qint64 maxFileBytes = 16 * 1024 * 1024;

    // The file's bytes when it exists, can be read and is sound; empty otherwise.
    static QByteArray read(const QString &path);

    // Whether `data` is a translation the translator can use without reading
    // outside it: the magic, sections that exactly tile the file, a hash table
    // sorted and pointing at message records, records whose tags and lengths
    // stay inside the messages, a well-formed context table and plural rules,
    // and no dependency on other files.
    static bool isSound(const QByteArray &data);
};

#endif // TRANSLATIONFILE_H
