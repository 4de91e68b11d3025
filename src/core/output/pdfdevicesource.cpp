#include "pdfdevicesource.h"

#include <QIODevice>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

PdfDeviceSource::PdfDeviceSource(QIODevice *device) : device(device) {}

qpdf_offset_t PdfDeviceSource::findAndSkipNextEOL()
{
    char buf[256];
    for (;;) {
        const qpdf_offset_t start = tell();
        const size_t len = read(buf, sizeof buf);
        if (len == 0)
            return tell();
        const char *end = buf + len;
        const char *eol = std::find_if(static_cast<const char *>(buf), end,
                                       [](char c) { return c == '\r' || c == '\n'; });
        if (eol == end)
            continue;
        const qpdf_offset_t result = start + (eol - buf);
        seek(result + 1, SEEK_SET);
        char c;
        while (read(&c, 1) == 1) {
            if (c != '\r' && c != '\n') {
                unreadCh(c);
                break;
            }
        }
        return result;
    }
}

std::string const &PdfDeviceSource::getName() const
{
    return name;
}

qpdf_offset_t PdfDeviceSource::tell()
{
    return device->pos();
}

void PdfDeviceSource::seek(qpdf_offset_t offset, int whence)
{
    const qint64 base = whence == SEEK_END ? device->size() : whence == SEEK_CUR ? device->pos() : 0;
    if (!device->seek(base + offset))
        throw std::runtime_error("seek failed");
}

void PdfDeviceSource::rewind()
{
    seek(0, SEEK_SET);
}

size_t PdfDeviceSource::read(char *buffer, size_t length)
{
    last_offset = tell();
    const qint64 n = device->read(buffer, qint64(length));
    if (n < 0)
        throw std::runtime_error("read failed");
    return size_t(n);
}

void PdfDeviceSource::unreadCh(char)
{
    seek(-1, SEEK_CUR);
}
