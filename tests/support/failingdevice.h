// SPDX-License-Identifier: Apache-2.0
#ifndef FAILINGDEVICE_H
#define FAILINGDEVICE_H

#include <QBuffer>

// A device that takes `capacity` bytes and then refuses every write, as a
// full disk does: what fits is kept, the rest of a write is lost.
class FailingDevice : public QBuffer
{
public:
    explicit FailingDevice(qint64 capacity) : capacity(capacity) {}

    // Room again, as when another program frees space on the disk.
    void setCapacity(qint64 bytes) { capacity = bytes; }

protected:
    qint64 writeData(const char *data, qint64 len) override
    {
        const qint64 room = std::max<qint64>(0, capacity - pos());
        if (len > room)
            setErrorString(QStringLiteral("No space left on device"));
        if (room == 0)
            return -1;
        return QBuffer::writeData(data, std::min(len, room));
    }

private:
    qint64 capacity;
};

#endif // FAILINGDEVICE_H
