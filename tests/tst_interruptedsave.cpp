// SPDX-License-Identifier: Apache-2.0
// A save killed in the middle of a phase leaves no incomplete file under a
// final name, and the next save into the directory removes what it left.
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/output/markerpdf.h"
#include "core/output/outputnames.h"
#include "core/output/stagingarea.h"

class TestInterruptedSave : public QObject
{
    Q_OBJECT

private slots:
    void killedSaveLeavesOnlyCompleteFiles_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<int>("count");
        QTest::newRow("PNG and SVG files") << "images" << 1000;
        QTest::newRow("PDF") << "pdf" << 4000;
    }
    void killedSaveLeavesOnlyCompleteFiles()
    {
        QFETCH(QString, phase);
        QFETCH(int, count);
        QTemporaryDir tmp;
        QProcess child;
        child.start(QStringLiteral(QIRA_SAVECHILD), {tmp.path(), phase, QString::number(count)});
        QVERIFY(child.waitForStarted());
        QByteArray said;
        while (!said.contains("running") && child.state() == QProcess::Running) {
            child.waitForReadyRead(100);
            said += child.readAllStandardOutput();
        }
        QVERIFY2(said.contains("running"), said.constData());
        child.kill();
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        const QRegularExpression temporary(QStringLiteral("^qira-save-[0-9a-f]{8}(-[A-Za-z0-9]{6}\\.tmp|\\.lock)$"));
        int finals = 0;
        const QStringList names = QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        for (const QString &name : names) {
            QFile file(tmp.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            if (name.endsWith(".png")) {
                QVERIFY2(!QImage::fromData(file.readAll(), "PNG").isNull(), qPrintable(name));
            } else if (name.endsWith(".svg")) {
                const QByteArray svg = file.readAll();
                QVERIFY2(svg.endsWith("</svg>"), qPrintable(name));
                const int start = svg.indexOf("base64,") + 7;
                const QByteArray png = QByteArray::fromBase64(svg.mid(start, svg.indexOf('"', start) - start));
                QVERIFY2(!QImage::fromData(png, "PNG").isNull(), qPrintable(name));
            } else if (name.endsWith(".pdf")) {
                QCOMPARE(MarkerPdf::pageCount(&file), count);
            } else {
                QVERIFY2(temporary.match(name).hasMatch(), qPrintable(name));
                continue;
            }
            ++finals;
        }
        // The kill landed in the phase: it was not finished.
        QVERIFY2(phase == "pdf" ? finals == 0 : finals < 2 * count, qPrintable(names.join(' ')));

        // The next save's staging removes the leftovers, and only them.
        { const StagingArea next(tmp.path()); QVERIFY(next.isValid()); }
        const QStringList after = QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        QCOMPARE(after.size(), finals);
        for (const QString &name : after)
            QVERIFY2(!temporary.match(name).hasMatch(), qPrintable(name));
    }
};

QIRA_TEST_MAIN(TestInterruptedSave)
#include "tst_interruptedsave.moc"
