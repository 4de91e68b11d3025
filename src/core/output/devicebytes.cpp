// SPDX-License-Identifier: Apache-2.0
#include "core/output/devicebytes.h"

#include <QFileDevice>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

DeviceBytes::DeviceBytes(QIODevice *device) : device(device)
{
    if (auto *file = qobject_cast<QFileDevice *>(device)) {
        // A positional read sees only what has reached the descriptor.
        valid = file->flush();
#ifdef Q_OS_UNIX
        handle = file->handle();
#endif
    }
    bytes = device->size();
}

qint64 DeviceBytes::readAt(qint64 offset, char *to, qint64 max)
{
#ifdef Q_OS_UNIX
    if (handle >= 0) {
        qint64 done = 0;
        while (done < max) {
            const ssize_t n = ::pread(handle, to + done, size_t(max - done), off_t(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return -1;
            if (n == 0)
                break;
            done += n;
        }
        return done;
    }
#endif
    const std::lock_guard<std::mutex> hold(lock);
    if (!device->seek(offset))
        return -1;
    return device->read(to, max);
}
