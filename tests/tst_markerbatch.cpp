// Batch rendering on the thread pool: the same verdicts, names and pixels as
// rendering the values one after the other, in run order.
#include "testmain.h"

#include <QElapsedTimer>
#include <QThreadPool>

#include "markerbatch.h"

namespace {

// Ground codes with refusals in between: an empty value and one over the
// capacity of the 14x14 symbol.
QStringList mixedRun()
{
    QStringList codes;
    for (int i = 0; i < 30; ++i)
        codes << QStringLiteral("%1AB%2").arg(i * 1000).arg(29000 - i * 1000);
    codes.insert(3, QString());
    codes.insert(17, QStringLiteral("123456789012345678901234567890"));
    codes.insert(18, QStringLiteral("1000AB0"));   // a repeat keeps its own entry
    return codes;
}

bool waitAll(const MarkerBatch &batch, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < batch.size(); ++i) {
        while (!batch.isReady(i)) {
            if (clock.elapsed() > timeoutMs)
                return false;
            QThread::msleep(1);
        }
    }
    return true;
}

} // namespace

class TestMarkerBatch : public QObject
{
    Q_OBJECT

private slots:
    void batchEqualsSequentialRender()
    {
        const QStringList codes = mixedRun();
        CodeParam param = CodeParam::groundDefaults();
        param.backgroundColor = 1;
        MarkerBatch batch(codes, param, MarkerCanvas());
        QThreadPool pool;
        pool.setMaxThreadCount(6);
        batch.start(&pool);
        QVERIFY(waitAll(batch, 60000));

        for (int i = 0; i < codes.size(); ++i) {
            const MarkerResult expected = renderMarker(codes.at(i), param);
            const MarkerBatch::Outcome got = batch.take(i);
            QCOMPARE(batch.code(i), codes.at(i));
            QCOMPARE(int(got.result.status), int(expected.status));
            QCOMPARE(got.result.name, expected.name);
            QCOMPARE(got.result.estimate, expected.estimate);
            QCOMPARE(got.result.symbolWidth, expected.symbolWidth);
            QVERIFY(got.result.image.isNull());   // only the packed copy is kept
            MarkerImageList set;
            set.append(got.marker);
            QCOMPARE(set.wasReadBack(0), expected.ok());   // kept only once read back
            if (expected.ok())
                QVERIFY2(set.at(0) == expected.image, qPrintable(codes.at(i)));
            else
                QVERIFY(set.at(0).isNull());
        }
        QCOMPARE(int(batch.take(3).result.status), int(MarkerStatus::EmptyText));
    }

    // Values whose caption would be cut come back refused in their place;
    // the others are kept in run order.
    void refusedCaptionsKeepTheRunInOrder()
    {
        CodeParam param = CodeParam::groundDefaults();
        param.textFontSize = 70;
        param.printAxis = false;
        const QStringList codes = {QStringLiteral("12"), QStringLiteral("1234567890123456"),
                                   QStringLiteral("34"), QStringLiteral("5678901234567890"),
                                   QStringLiteral("56")};
        MarkerBatch batch(codes, param, MarkerCanvas());
        batch.start();
        QVERIFY(waitAll(batch, 60000));
        QStringList kept;
        for (int i = 0; i < codes.size(); ++i) {
            const MarkerBatch::Outcome got = batch.take(i);
            if (got.result.ok()) {
                QVERIFY(got.marker.readBack);
                kept << got.result.name;
            } else {
                QCOMPARE(int(got.result.status), int(MarkerStatus::CaptionNotWhole));
                QVERIFY(got.result.fit.has(MarkerFit::CaptionCut));
            }
        }
        QCOMPARE(kept, QStringList({"D12-W504-L504", "D34-W504-L504", "D56-W504-L504"}));
    }

    void cancelStopsHandingOutValues()
    {
        QStringList codes;
        for (int i = 0; i < 400; ++i)
            codes << QString::number(i);
        QThreadPool pool;
        pool.setMaxThreadCount(2);
        MarkerBatch batch(codes, CodeParam::rackDefaults(), MarkerCanvas());
        batch.start(&pool);
        while (!batch.isReady(0))
            QThread::msleep(1);
        batch.cancel();
        batch.wait();
        int ready = 0;
        for (int i = 0; i < codes.size(); ++i)
            ready += batch.isReady(i);
        QVERIFY2(ready < codes.size() / 2, qPrintable(QString::number(ready)));
        QVERIFY(batch.take(0).result.ok());
    }

    void emptyRunNeedsNoWorkers()
    {
        MarkerBatch batch(QStringList(), CodeParam::groundDefaults(), MarkerCanvas());
        batch.start();
        batch.wait();
        QCOMPARE(batch.size(), 0);
    }
};

QIRA_TEST_MAIN(TestMarkerBatch)
#include "tst_markerbatch.moc"
