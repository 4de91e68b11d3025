// SPDX-License-Identifier: Apache-2.0
#ifndef CSVCODES_H
#define CSVCODES_H

#include <QString>
#include <QStringList>

#include <functional>
#include <limits>

struct WorkProgress;

// Reads one code value per line from a CSV file, streaming it in chunks so
// that a huge file costs a chunk to count and only the kept values to read.
// Decoding: a Unicode byte-order mark selects UTF-8, UTF-16 or UTF-32; a file
// of even size without one whose NUL bytes all fall on the same side of the
// byte pairs, next to printable ASCII in at least one pair of eight, is UTF-16
// of that byte order; anything else is the locale's encoding. Lines end
// at LF or CR LF; every '"' is removed and nothing else is touched: no split
// at commas, no trimming, empty lines kept, no value after the final line end.
// A value holding a control character (U+0000 to U+001F other than tab, or
// U+007F) cannot be a visible caption, so the file is refused at that line.
class CsvCodeReader
{
public:
    enum class Status
    {
        Read,
        CannotOpen,
        ReadFailed,          // the file could not be read to its end
        ControlCharacter,    // at `line`
        LineTooLong,         // at `line`: longer than any symbol could hold
        Cancelled,
    };

    struct Result
    {
        Status status = Status::Read;
        qint64 values = 0;          // values counted or read
        qint64 line = 0;            // 1-based line of a refusal
        QStringList firstValues;    // the first few values, also when counting
        QString systemError;        // CannotOpen, ReadFailed: why, as the system says it
    };

    // Values longer than this are refused: the largest symbol holds 3,116 digits.
    static constexpr int maxValueLength = 65536;
    // How many first values count() keeps, for sampling the run's style.
    static constexpr int firstValueCount = 3;
    // Bytes read at a time.
    static constexpr qint64 chunkBytes = 1 << 20;

    // Counts the values and checks them, holding none but the first few.
    // `progress->done` counts the KiB read; a cancel stops at the next chunk.
    static Result count(const QString &path, WorkProgress *progress = nullptr);

    // Appends at most `limit` values to `codes`, in file order; `codes` stays
    // unchanged unless the result is Read.
    static Result read(const QString &path, QStringList &codes,
                       qint64 limit = std::numeric_limits<qint64>::max(),
                       WorkProgress *progress = nullptr);

    // Hands every value to `sink` in file order, holding none: `sink`
    // returns false to stop early. The values handed over before a refusal
    // were valid; callers that want all or nothing count() first.
    static Result forEach(const QString &path, const std::function<bool(const QString &)> &sink,
                          WorkProgress *progress = nullptr);

    // 'L' or 'B' for UTF-16 without a byte-order mark, recognised from where
    // the NUL bytes of `head` (the start of a file of `fileSize` bytes) fall;
    // 0 otherwise.
    static char utf16ByteOrder(const QByteArray &head, qint64 fileSize);
};

#endif // CSVCODES_H
