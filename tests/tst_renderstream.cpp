// SPDX-License-Identifier: Apache-2.0
// The render stream: the same verdicts, names and pixels as rendering the
// values one after the other, taken back in run order, never more than the
// look-ahead in flight, and a cancel that stops drawing.
#include "testmain.h"

#include <QMutex>
#include <QSet>
#include <QThread>
#include <QThreadPool>

#include <atomic>

#include "core/stream/renderstream.h"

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

MarkerPlacement valueOf(const QString &code)
{
    MarkerPlacement p;
    p.value = code;
    return p;
}

} // namespace

class TestRenderStream : public QObject
{
    Q_OBJECT

private slots:
    void streamEqualsSequentialRender_data()
    {
        QTest::addColumn<int>("threads");
        QTest::addColumn<int>("lookAhead");
        QTest::newRow("one thread, one ahead") << 1 << 1;
        QTest::newRow("six threads, three ahead") << 6 << 3;
        QTest::newRow("six threads, default") << 6 << 0;
    }
    void streamEqualsSequentialRender()
    {
        QFETCH(int, threads);
        QFETCH(int, lookAhead);
        const QStringList codes = mixedRun();
        CodeParam param = CodeParam::groundDefaults();
        param.backgroundColor = 1;
        QThreadPool pool;
        pool.setMaxThreadCount(threads);
        RenderStream stream(param, MarkerCanvas(), {lookAhead, &pool, ReadBackMode::On, std::nullopt, true});
        QList<RenderStream::Item> got;
        int mostInFlight = 0;
        for (const QString &code : codes) {
            stream.pushConsuming(valueOf(code), [&](RenderStream::Item &item) { got << item; });
            mostInFlight = std::max(mostInFlight, int(stream.pushed() - got.size()));
        }
        stream.drain([&](RenderStream::Item &item) { got << item; });
        QVERIFY(mostInFlight <= stream.lookAhead());
        QCOMPARE(got.size(), codes.size());

        for (int i = 0; i < codes.size(); ++i) {
            const MarkerResult expected = renderMarker(codes.at(i), param);
            const RenderStream::Item &item = got.at(i);
            QCOMPARE(item.index, qint64(i));
            QCOMPARE(item.code(), codes.at(i));
            QVERIFY(item.rendered);
            QCOMPARE(int(item.result.status), int(expected.status));
            QCOMPARE(item.result.name, expected.name);
            QCOMPARE(item.result.estimate, expected.estimate);
            QCOMPARE(item.result.symbolWidth, expected.symbolWidth);
            QVERIFY(item.result.image.isNull());   // only the packed copy is kept
            MarkerImageList set;
            set.append(item.marker);
            QCOMPARE(set.wasReadBack(0), expected.ok());   // kept only once read back
            if (expected.ok())
                QVERIFY2(set.at(0) == expected.image, qPrintable(codes.at(i)));
            else
                QVERIFY(set.at(0).isNull());
        }
        QCOMPARE(int(got.at(3).result.status), int(MarkerStatus::EmptyText));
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
        RenderStream stream(param, MarkerCanvas(), {});
        for (const QString &code : codes)
            stream.push(valueOf(code));
        QStringList kept;
        while (!stream.isEmpty()) {
            const RenderStream::Item got = stream.takeFront();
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

    // The placement pushed comes back with its item, whatever the renderer said.
    void placementsTravelWithTheirValues()
    {
        RenderStream stream(CodeParam::rackDefaults(), MarkerCanvas(), {2, nullptr, ReadBackMode::Off, std::nullopt, true});
        for (int i = 0; i < 5; ++i) {
            MarkerPlacement p = valueOf(i == 2 ? QString() : QString::number(i));
            p.xMm = i * 100;
            p.mode = PlacementMode::RackRow;
            stream.pushConsuming(p, [&](RenderStream::Item &item) {
                QCOMPARE(item.placement.xMm.value_or(-1), item.index * 100);
            });
        }
        int taken = 0;
        stream.drain([&](RenderStream::Item &item) {
            QCOMPARE(item.placement.xMm.value_or(-1), item.index * 100);
            QCOMPARE(int(item.placement.mode), int(PlacementMode::RackRow));
            ++taken;
        });
        QVERIFY(taken > 0);
    }

    void cancelStopsDrawing()
    {
        QThreadPool pool;
        pool.setMaxThreadCount(2);
        RenderStream stream(CodeParam::rackDefaults(), MarkerCanvas(), {400, &pool, ReadBackMode::On, std::nullopt, true});
        for (int i = 0; i < 400; ++i)
            stream.push(valueOf(QString::number(i)));
        const RenderStream::Item first = stream.takeFront();
        QVERIFY(first.rendered && first.result.ok());
        stream.cancel();
        stream.wait();
        int rendered = 0, taken = 0;
        stream.drain([&](RenderStream::Item &item) {
            rendered += item.rendered;
            ++taken;
            // A value left undrawn comes back empty, never as a marker.
            if (!item.rendered)
                QVERIFY(item.marker.png.isEmpty());
        });
        QCOMPARE(taken, 399);
        QVERIFY2(rendered < taken / 2, qPrintable(QString::number(rendered)));
    }

    // The notifier hears of every finished value, from the workers.
    void notifierHearsEveryValue()
    {
        RenderStream stream(CodeParam::groundDefaults(), MarkerCanvas(), {});
        std::atomic<int> heard{0};
        stream.setReadyNotifier([&] { ++heard; });
        for (int i = 0; i < 6; ++i)
            stream.push(valueOf(QStringLiteral("%1AB0").arg(i)));
        stream.wait();
        QCOMPARE(heard.load(), 6);
        QVERIFY(stream.frontReady());
    }

    // The thread that takes only waits: with one worker every marker is drawn
    // there, none on the taker, even when it waits for values not started.
    void takerDrawsNothingItself()
    {
        QThreadPool pool;
        pool.setMaxThreadCount(1);
        RenderStream stream(CodeParam::groundDefaults(), MarkerCanvas(), {40, &pool, ReadBackMode::On, std::nullopt, true});
        QMutex mutex;
        QSet<QThread *> drawers;
        stream.setReadyNotifier([&] {
            QMutexLocker lock(&mutex);
            drawers.insert(QThread::currentThread());
        });
        for (int i = 0; i < 12; ++i)
            stream.push(valueOf(QStringLiteral("%1AB7").arg(i)));
        int ok = 0;
        stream.drain([&](RenderStream::Item &item) { ok += item.result.ok(); });
        stream.wait();
        QCOMPARE(ok, 12);
        QCOMPARE(drawers.size(), 1);
        QVERIFY(!drawers.contains(QThread::currentThread()));
    }

    void emptyStreamHasNothingToTake()
    {
        RenderStream stream(CodeParam::groundDefaults(), MarkerCanvas(), {});
        QVERIFY(stream.isEmpty());
        QVERIFY(!stream.frontReady());
        int taken = 0;
        stream.drain([&](RenderStream::Item &) { ++taken; });
        QCOMPARE(taken, 0);
    }
};

QIRA_TEST_MAIN(TestRenderStream)
#include "tst_renderstream.moc"
