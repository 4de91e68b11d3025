// SPDX-License-Identifier: Apache-2.0
// Translation files checked before the translator sees them: the built file
// is accepted and translates, damaged ones are refused, and whatever is
// accepted can be used by QTranslator without reading outside its bytes.

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtEndian>

#include <vector>

#include "testmain.h"
#include "core/i18n/translationfile.h"

namespace {

struct Section
{
    uchar tag;
    int header;   // offset of the tag byte
    int data;     // offset of the first data byte
    int size;
};

// The test's own reading of the layout, to aim the damage.
QVector<Section> sections(const QByteArray &qm)
{
    QVector<Section> list;
    int at = 16;
    while (at + 5 <= qm.size()) {
        const uchar tag = uchar(qm.at(at));
        const int size = int(qFromBigEndian<quint32>(qm.constData() + at + 1));
        list.append({tag, at, at + 5, size});
        at += 5 + size;
    }
    return list;
}

Section section(const QByteArray &qm, uchar tag)
{
    for (const Section &s : sections(qm))
        if (s.tag == tag)
            return s;
    return {0, -1, -1, 0};
}

void put32(QByteArray &qm, int at, quint32 value)
{
    qToBigEndian<quint32>(value, qm.data() + at);
}

quint32 get32(const QByteArray &qm, int at)
{
    return qFromBigEndian<quint32>(qm.constData() + at);
}

enum : uchar { Contexts = 0x2f, Hashes = 0x42, Messages = 0x69, Numerus = 0x88,
               Dependencies = 0x96 };

struct Message
{
    QByteArray context;
    QByteArray source;
};

// Every text the file could be asked for.
QVector<Message> sourceTexts()
{
    QVector<Message> list;
#ifdef QIRA_TS_FILE
    QFile file(QStringLiteral(QIRA_TS_FILE));
    if (!file.open(QIODevice::ReadOnly))
        return list;
    QXmlStreamReader xml(&file);
    QByteArray context;
    while (!xml.atEnd()) {
        if (!xml.readNextStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText().toUtf8();
        else if (xml.name() == QLatin1String("source"))
            list.append({context, xml.readElementText().toUtf8()});
    }
#endif
    return list;
}

// Loads from an allocation of exactly the file's size, so that a read past
// its end is a sanitizer report, and asks for every text.
int translateAll(const QByteArray &qm, const QVector<Message> &texts)
{
    std::vector<uchar> bytes(qm.begin(), qm.end());
    QTranslator translator;
    if (!translator.load(bytes.data(), int(bytes.size())))
        return -1;
    int translated = 0;
    for (const Message &m : texts) {
        if (!translator.translate(m.context.constData(), m.source.constData()).isEmpty())
            ++translated;
        translator.translate(m.context.constData(), m.source.constData(), nullptr, 2);
    }
    translator.translate("Widget", "no such text");
    return translated;
}

} // namespace

class TestTranslationFile : public QObject
{
    Q_OBJECT

    QByteArray built;
    QVector<Message> texts;

private slots:
    void initTestCase()
    {
#ifndef QIRA_QM_FILE
        QSKIP("The translation paths are only passed in with CMake 3.19 or newer");
#else
        QFile file(QStringLiteral(QIRA_QM_FILE));
        QVERIFY2(file.open(QIODevice::ReadOnly), QIRA_QM_FILE);
        built = file.readAll();
        texts = sourceTexts();
        QVERIFY(texts.size() > 50);
        // What the damage below aims at.
        QVERIFY(section(built, Hashes).size >= 16);
        QVERIFY(section(built, Messages).size > 0);
        QVERIFY(section(built, Numerus).size > 0);
#endif
    }

    void builtFileIsSoundAndTranslates()
    {
        QVERIFY(TranslationFile::isSound(built));
        QVERIFY(translateAll(built, texts) > 50);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("en_tr.qm"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(built) == built.size());
        file.close();
        QCOMPARE(TranslationFile::read(path), built);
        QVERIFY(TranslationFile::read(dir.filePath(QStringLiteral("missing.qm"))).isEmpty());
    }

    void damagedFileRefused_data()
    {
        QTest::addColumn<QByteArray>("qm");
        const QByteArray &qm = built;
        const Section hashes = section(qm, Hashes);
        const Section messages = section(qm, Messages);
        const Section numerus = section(qm, Numerus);
        auto row = [](const char *name, const QByteArray &bytes) {
            QTest::newRow(name) << bytes;
        };
        auto changed = [&qm](int at, char value) {
            QByteArray b = qm;
            b[at] = value;
            return b;
        };
        auto length = [&qm](const Section &s, quint32 value) {
            QByteArray b = qm;
            put32(b, s.header + 1, value);
            return b;
        };
        // Offset of the message record that the first hash entry names.
        const quint32 firstRecord = get32(qm, hashes.data + 4);
        const int firstTag = messages.data + int(firstRecord);

        row("empty file", QByteArray());
        row("magic only", qm.left(16));
        row("magic cut", qm.left(9));
        row("magic flipped", changed(3, char(qm.at(3) ^ 0x20)));
        row("cut in a section header", qm.left(hashes.header + 3));
        row("cut in the hash table", qm.left(hashes.data + hashes.size / 2));
        row("cut in the messages", qm.left(messages.data + messages.size / 2));
        row("last byte missing", qm.left(qm.size() - 1));
        row("byte appended", qm + '\x01');
        row("hash section longer than the file", length(hashes, 0x7fffffff));
        row("message section one byte past the end", length(messages, quint32(messages.size + 1)));
        row("section length zero", length(hashes, 0));
        row("section tag zero", changed(hashes.header, 0));
        row("unknown section", changed(numerus.header, char(0x77)));
        {
            QByteArray b = qm;
            put32(b, hashes.data + 4, 0xfffffff0u);
            row("hash entry points past the messages", b);
        }
        {
            QByteArray b = qm;
            put32(b, hashes.data + 4, firstRecord + 1);
            row("hash entry points inside a record", b);
        }
        {
            QByteArray b = qm;
            put32(b, hashes.data, get32(qm, hashes.data + 8) + 1);
            row("hash table out of order", b);
        }
        row("hash table not whole entries", length(hashes, quint32(hashes.size - 2)).left(
                                                hashes.data + hashes.size - 2)
                                                + qm.mid(hashes.data + hashes.size));
        row("unknown message tag", changed(firstTag, char(0x02)));
        {
            // The first field of the record is its translation: length, then text.
            QByteArray b = qm;
            QCOMPARE(int(uchar(qm.at(firstTag))), 3);
            put32(b, firstTag + 1, 0xffffff00u);
            row("translation longer than the messages", b);
            put32(b, firstTag + 1, get32(qm, firstTag + 1) + 1);
            row("translation of odd length", b);
        }
        {
            QByteArray b = qm;
            b[messages.data + messages.size - 1] = char(0x06);
            row("last record without its end", b);
        }
        row("plural rule with no operation", changed(numerus.data, 0));
        row("plural rule cut", length(numerus, 1).left(numerus.data + 1)
                                   + qm.mid(numerus.data + numerus.size));
        {
            QByteArray dep("\x96\0\0\0\x04\0\0\0\0", 9);
            row("depends on another file", qm + dep);
        }
        {
            // A context table of zero slots would divide by zero.
            QByteArray ctx("\x2f\0\0\0\x02\0\0", 7);
            row("context table without slots", qm + ctx);
            QByteArray far("\x2f\0\0\0\x04\0\x01\x7f\xff", 9);
            row("context slot past the table", qm + far);
        }
        QRandomGenerator random(13);
        QByteArray noise(4096, '\0');
        for (char &c : noise)
            c = char(random.bounded(256));
        row("random bytes", noise);
        row("random bytes after the magic", qm.left(16) + noise);
    }

    void damagedFileRefused()
    {
        QFETCH(QByteArray, qm);
        QVERIFY(!TranslationFile::isSound(qm));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("en_tr.qm"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(qm), qint64(qm.size()));
        file.close();
        QVERIFY(TranslationFile::read(path).isEmpty());
    }

    // Every single-byte change and every cut of the built file: refused, or
    // usable by the translator for every text without a read outside it.
    void singleDamagesNeverReachOutside()
    {
        int accepted = 0;
        int refused = 0;
        auto probe = [&](const QByteArray &qm) {
            if (!TranslationFile::isSound(qm)) {
                ++refused;
                return;
            }
            ++accepted;
            QVERIFY(translateAll(qm, texts) >= 0);
        };
        for (int at = 0; at < built.size(); ++at) {
            for (uchar mask : {uchar(0x01), uchar(0x80), uchar(0xff)}) {
                QByteArray qm = built;
                qm[at] = char(uchar(qm.at(at)) ^ mask);
                probe(qm);
            }
            probe(built.left(at));
        }
        qInfo("%d variants accepted, %d refused", accepted, refused);
        QVERIFY(refused > 0);
        QVERIFY(accepted > 0);
    }
};

QIRA_TEST_MAIN(TestTranslationFile)
#include "tst_translationfile.moc"
