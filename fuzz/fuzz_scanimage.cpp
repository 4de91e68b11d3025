// SPDX-License-Identifier: Apache-2.0
// The print check's scan reader on any bytes: PNG, JPEG, TIFF or PDF by
// their head, every page read (the first few) as grey.
#include "fuzzinput.h"
#include "fuzzscan.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzQtSetup(argc, argv, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzInputFile input;
    readAllPages(input.hold(data, size));
    return 0;
}
