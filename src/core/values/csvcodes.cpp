// SPDX-License-Identifier: Apache-2.0
#include "core/values/csvcodes.h"

#include <QFile>
#include <QTextCodec>
#include <QTextDecoder>

#include <functional>
#include <memory>

#include "core/workprogress.h"

namespace {

bool isControl(QChar c)
{
    const ushort u = c.unicode();
    return (u < 0x20 && u != '\t') || u == 0x7f;
}

using Sink = std::function<bool(const QString &)>;   // false: enough values

// The codec of a file from its first chunk: a byte-order mark, else UTF-16
// told by its zero bytes, else the locale's.
QTextCodec *codecFor(const QByteArray &chunk, qint64 fileSize)
{
    if (QTextCodec *codec = QTextCodec::codecForUtfText(chunk, nullptr))
        return codec;
    switch (CsvCodeReader::utf16ByteOrder(chunk.left(65536), fileSize)) {
    case 'L': return QTextCodec::codecForName("UTF-16LE");
    case 'B': return QTextCodec::codecForName("UTF-16BE");
    default: return QTextCodec::codecForLocale();
    }
}

// One pass over a file's lines, a chunk at a time.
class Scan
{
public:
    Scan(bool keep, const Sink &sink) : keep(keep), sink(sink) {}

    CsvCodeReader::Result run(const QString &path, WorkProgress *progress);

private:
    enum class Step { Go, Stop };

    // The chunk's characters into lines; Stop when the result is final.
    Step read(const QString &text);
    // Ends the current line; false when the scan must stop.
    bool endLine(bool atFileEnd);
    Step refuse(CsvCodeReader::Status status)
    {
        result.status = status;
        result.line = lineNumber;
        return Step::Stop;
    }
    bool collecting() const { return keep || result.firstValues.size() < CsvCodeReader::firstValueCount; }

    const bool keep;
    const Sink &sink;
    CsvCodeReader::Result result;
    QString line;          // the line being read; only filled when values are kept
    int lineLength = 0;    // its length so far, also when not kept
    qint64 lineNumber = 1;
    bool lineStarted = false;
    // A CR is only a line end when an LF follows, so it waits for the next char.
    bool pendingCr = false;
};

bool Scan::endLine(bool atFileEnd)
{
    if (atFileEnd && !lineStarted)
        return true;   // no value after the final line end
    if (collecting()) {
        QString value = line;
        value.remove(QLatin1Char('"'));
        if (result.firstValues.size() < CsvCodeReader::firstValueCount)
            result.firstValues.append(value);
        if (!sink(value)) {
            ++result.values;
            return false;
        }
    }
    ++result.values;
    ++lineNumber;
    line.clear();
    lineLength = 0;
    lineStarted = false;
    return true;
}

Scan::Step Scan::read(const QString &text)
{
    const bool collect = collecting();
    int from = 0;   // start of the part of `text` not yet added to `line`
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (pendingCr) {
            pendingCr = false;
            if (c != QLatin1Char('\n'))
                return refuse(CsvCodeReader::Status::ControlCharacter);
        }
        if (c == QLatin1Char('\n')) {
            if (collect)
                line.append(text.midRef(from, i - from));
            from = i + 1;
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            if (!endLine(false))
                return Step::Stop;
            continue;
        }
        lineStarted = true;
        if (c == QLatin1Char('\r')) {
            pendingCr = true;
            continue;
        }
        if (isControl(c))
            return refuse(CsvCodeReader::Status::ControlCharacter);
        if (++lineLength > CsvCodeReader::maxValueLength)
            return refuse(CsvCodeReader::Status::LineTooLong);
    }
    if (collect)
        line.append(text.midRef(from));
    return Step::Go;
}

CsvCodeReader::Result Scan::run(const QString &path, WorkProgress *progress)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        result.status = CsvCodeReader::Status::CannotOpen;
        if (!path.isEmpty())
            result.systemError = file.errorString();
        return result;
    }
    QByteArray chunk = file.read(CsvCodeReader::chunkBytes);
    // The decoder drops a leading byte-order mark and carries characters
    // split between chunks over to the next one.
    const std::unique_ptr<QTextDecoder> decoder(codecFor(chunk, file.size())->makeDecoder());
    qint64 bytesRead = 0;
    for (;;) {
        if (chunk.isEmpty()) {
            if (file.error() != QFileDevice::NoError) {
                result.status = CsvCodeReader::Status::ReadFailed;
                result.systemError = file.errorString();
                return result;
            }
            if (file.atEnd())
                break;
            chunk = file.read(CsvCodeReader::chunkBytes);
            if (chunk.isEmpty()) {
                result.status = CsvCodeReader::Status::ReadFailed;
                result.systemError = file.errorString();
                return result;
            }
        }
        bytesRead += chunk.size();
        const QString text = decoder->toUnicode(chunk);
        chunk.clear();
        if (read(text) == Step::Stop)
            return result;
        if (progress) {
            progress->done.store(int(bytesRead / 1024), std::memory_order_relaxed);
            if (progress->isCancelled()) {
                result.status = CsvCodeReader::Status::Cancelled;
                return result;
            }
        }
    }
    // A CR at the very end is the end of the last line.
    if (pendingCr && line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    endLine(true);
    return result;
}

CsvCodeReader::Result scan(const QString &path, WorkProgress *progress, bool keep, const Sink &sink)
{
    return Scan(keep, sink).run(path, progress);
}

} // namespace

CsvCodeReader::Result CsvCodeReader::count(const QString &path, WorkProgress *progress)
{
    return scan(path, progress, false, [](const QString &) { return true; });
}

CsvCodeReader::Result CsvCodeReader::read(const QString &path, QStringList &codes, qint64 limit,
                                          WorkProgress *progress)
{
    QStringList values;
    if (limit <= 0)
        return Result();
    const Result result = scan(path, progress, true, [&values, limit](const QString &value) {
        values.append(value);
        return values.size() < limit;
    });
    if (result.status == Status::Read)
        codes.append(values);
    return result;
}

CsvCodeReader::Result CsvCodeReader::forEach(const QString &path,
                                             const std::function<bool(const QString &)> &sink,
                                             WorkProgress *progress)
{
    return scan(path, progress, true, sink);
}

char CsvCodeReader::utf16ByteOrder(const QByteArray &head, qint64 fileSize)
{
    // Text in an 8-bit encoding has no NUL bytes; UTF-16 of code values, which
    // are mostly Latin, has one in most pairs, always on the same side. A pair
    // of two NULs is a U+0000 character, left for the value check to refuse.
    if (fileSize % 2 != 0)
        return 0;
    int pairs = 0;
    int nulFirst = 0;     // a big-endian unit below U+0100
    int nulSecond = 0;    // a little-endian unit below U+0100
    bool printableFirst = false;
    bool printableSecond = false;
    auto printable = [](char c) { return c >= 0x20 && c < 0x7f; };
    for (int i = 0; i + 1 < head.size(); i += 2, ++pairs) {
        const char a = head.at(i);
        const char b = head.at(i + 1);
        if (a == '\0' && b != '\0') {
            ++nulFirst;
            printableFirst = printableFirst || printable(b);
        } else if (b == '\0' && a != '\0') {
            ++nulSecond;
            printableSecond = printableSecond || printable(a);
        }
    }
    if (nulFirst == 0 && printableSecond && nulSecond * 8 >= pairs)
        return 'L';
    if (nulSecond == 0 && printableFirst && nulFirst * 8 >= pairs)
        return 'B';
    return 0;
}
