// SPDX-License-Identifier: Apache-2.0
#ifndef FUZZSCAN_H
#define FUZZSCAN_H

#include <QString>

// Opens `path` as the print check does and reads its first pages, every
// pixel of each touched so that a short buffer shows.
void readAllPages(const QString &path);

#endif // FUZZSCAN_H
