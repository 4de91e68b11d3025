// SPDX-License-Identifier: Apache-2.0
#ifndef PDFDEVICESOURCE_H
#define PDFDEVICESOURCE_H

// We use none of qpdf's legacy PointerHolder API.
#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4
#endif
#include <qpdf/InputSource.hh>

#include <QtGlobal>

#include <string>

class DeviceBytes;

// A device's bytes as qpdf's input, for reading a written document back.
// Read and seek failures are thrown, as qpdf expects. qpdf moves back and
// forth a few bytes at a time; the bytes are read a block at a time, so
// that costs no system call. Several sources may share one device, each on
// its own thread.
class PdfDeviceSource : public InputSource
{
public:
    explicit PdfDeviceSource(DeviceBytes &bytes);

    qpdf_offset_t findAndSkipNextEOL() override;
    std::string const &getName() const override;
    qpdf_offset_t tell() override;
    void seek(qpdf_offset_t offset, int whence) override;
    void rewind() override;
    size_t read(char *buffer, size_t length) override;
    void unreadCh(char) override;

private:
    // Makes the block hold `at`, if the device has a byte there.
    void fill(qint64 at);

    DeviceBytes &bytes;
    std::string name = "written document";
    qint64 position = 0;
    qint64 blockStart = 0;
    std::string block;   // the device's bytes from blockStart on
};

#endif // PDFDEVICESOURCE_H
