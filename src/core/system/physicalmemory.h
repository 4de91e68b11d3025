// SPDX-License-Identifier: Apache-2.0
#ifndef PHYSICALMEMORY_H
#define PHYSICALMEMORY_H

#include <QtGlobal>

// The machine's physical memory, for bounding what a run may hold.
class PhysicalMemory
{
public:
    // Total physical memory in bytes; 0 where the system does not say.
    static qint64 totalBytes();
};

#endif // PHYSICALMEMORY_H
