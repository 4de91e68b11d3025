// SPDX-License-Identifier: Apache-2.0
#ifndef DEVICEBYTES_H
#define DEVICEBYTES_H

#include <QtGlobal>

#include <mutex>

class QIODevice;

// A device's bytes by offset, for several readers on several threads. A file
// on a system with positional reads is read in place without a lock; any
// other device one reader at a time.
class DeviceBytes
{
public:
    // Flushes what was written to a file first; false when that fails.
    explicit DeviceBytes(QIODevice *device);

    bool isValid() const { return valid; }
    qint64 size() const { return bytes; }
    // Up to `max` bytes from `offset`; -1 when the device refuses.
    qint64 readAt(qint64 offset, char *to, qint64 max);

private:
    QIODevice *device;
    qint64 bytes = 0;
    int handle = -1;   // the file's descriptor, for positional reads
    bool valid = true;
    std::mutex lock;
};

#endif // DEVICEBYTES_H
