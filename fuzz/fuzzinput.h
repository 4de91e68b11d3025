// SPDX-License-Identifier: Apache-2.0
#ifndef FUZZINPUT_H
#define FUZZINPUT_H

#include <QByteArray>
#include <QString>

// The readers under test take a path, so each input is written to one
// in-memory file (memfd) and handed over as /proc/self/fd/N: no disk I/O per
// run, nothing left behind. Linux only, as libFuzzer is here.
class FuzzInputFile
{
public:
    FuzzInputFile();
    // The file now holds exactly these bytes; its path is returned.
    QString hold(const uint8_t *data, size_t size);
    QString hold(const QByteArray &bytes);

private:
    int fd = -1;
    QString path;
};

// A Qt application for the image plug-ins (their path comes from it) and
// the offscreen platform; Qt's warnings about broken files silenced so the
// fuzzer's own output stays readable.
void fuzzQtSetup(int *argc, char ***argv, bool gui);

#endif // FUZZINPUT_H
