// SPDX-License-Identifier: Apache-2.0
#include "core/output/pdfdevicesource.h"

#include "core/output/devicebytes.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr qint64 blockSize = 16 * 1024;

} // namespace

PdfDeviceSource::PdfDeviceSource(DeviceBytes &bytes) : bytes(bytes) {}

void PdfDeviceSource::fill(qint64 at)
{
    if (at >= blockStart && at < blockStart + qint64(block.size()))
        return;
    // Blocks on a fixed grid: a step back (qpdf takes many) stays in the block.
    at -= at % blockSize;
    block.resize(size_t(blockSize));
    const qint64 n = bytes.readAt(at, &block[0], blockSize);
    if (n < 0)
        throw std::runtime_error("read failed");
    block.resize(size_t(n));
    blockStart = at;
}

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
    return position;
}

void PdfDeviceSource::seek(qpdf_offset_t offset, int whence)
{
    const qint64 base = whence == SEEK_END ? bytes.size() : whence == SEEK_CUR ? position : 0;
    if (base + offset < 0)
        throw std::runtime_error("seek failed");
    position = base + offset;
}

void PdfDeviceSource::rewind()
{
    seek(0, SEEK_SET);
}

size_t PdfDeviceSource::read(char *buffer, size_t length)
{
    last_offset = position;
    size_t done = 0;
    while (done < length) {
        fill(position);
        const qint64 inBlock = blockStart + qint64(block.size()) - position;
        if (inBlock <= 0)
            break;   // the end of the device
        const size_t n = std::min(length - done, size_t(inBlock));
        std::copy_n(block.data() + (position - blockStart), n, buffer + done);
        done += n;
        position += qint64(n);
    }
    return done;
}

void PdfDeviceSource::unreadCh(char)
{
    seek(-1, SEEK_CUR);
}
