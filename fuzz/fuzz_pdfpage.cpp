// SPDX-License-Identifier: Apache-2.0
// The PDF page source (PdfScanPage::read) through the scan reader: inputs
// without the PDF header get one, so every mutation stays on the PDF path.
#include "fuzzinput.h"
#include "fuzzscan.h"

#include <QByteArray>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzQtSetup(argc, argv, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzInputFile input;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    // The reader looks for the header in the first 1024 bytes.
    if (bytes.left(1024).contains("%PDF-"))
        readAllPages(input.hold(data, size));
    else
        readAllPages(input.hold(QByteArray("%PDF-1.4\n") + bytes));
    return 0;
}
