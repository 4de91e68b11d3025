// SPDX-License-Identifier: Apache-2.0
// The run size bound from the machine's memory and the run's own style, and
// what a failed allocation turns into.

#include <QThreadPool>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

#include "core/stream/renderstream.h"
#include "core/render/markerimagelist.h"
#include "core/render/markerrenderer.h"
#include "core/system/physicalmemory.h"
#include "core/stream/runsize.h"
#include "testmain.h"

namespace {

constexpr qint64 GiB = 1024LL * 1024 * 1024;
constexpr qint64 KiB = 1024;

// The busiest style: a 132x132 symbol in 9-pixel modules.
CodeParam busiestStyle()
{
    CodeParam param = CodeParam::groundDefaults();
    param.encodeFormat = 22;
    param.moduleSize = 9;
    return param;
}

// A canvas no allocation can give: 200,000 pixels square.
MarkerCanvas impossibleCanvas()
{
    MarkerCanvas canvas;
    canvas.width = canvas.height = 200000;
    canvas.centerX = canvas.centerY = 100000;
    return canvas;
}

} // namespace

class TestRunSize : public QObject
{
    Q_OBJECT
private slots:
    void capacityFromMemoryAndStyle_data()
    {
        QTest::addColumn<qint64>("physical");
        QTest::addColumn<qint64>("measured");
        QTest::addColumn<qint64>("heldBytes");
        QTest::addColumn<qint64>("heldMarkers");
        QTest::addColumn<qint64>("capacity");

        QTest::newRow("memory unknown: the fixed bound")
            << qint64(0) << 24 * KiB << qint64(0) << qint64(0) << maxImageSetMarkers;
        // Half of 16 GiB over 1.5 x 24 KiB + 256 bytes.
        QTest::newRow("16 GiB, ground defaults")
            << 16 * GiB << 24 * KiB << qint64(0) << qint64(0)
            << 8 * GiB / (36 * KiB + markerEntryOverhead);
        QTest::newRow("16 GiB, busiest style")
            << 16 * GiB << 85 * KiB << qint64(0) << qint64(0)
            << 8 * GiB / (85 * KiB + 85 * KiB / 2 + markerEntryOverhead);
        QTest::newRow("16 GiB, style not measured")
            << 16 * GiB << qint64(0) << qint64(0) << qint64(0)
            << 8 * GiB / (markerImageBytes + markerEntryOverhead);
        QTest::newRow("64 GiB, busiest style")
            << 64 * GiB << 85 * KiB << qint64(0) << qint64(0)
            << 32 * GiB / (85 * KiB + 85 * KiB / 2 + markerEntryOverhead);
        QTest::newRow("held markers take their bytes")
            << 16 * GiB << 24 * KiB << 4 * GiB << qint64(1000)
            << 1000 + (4 * GiB - 1000 * markerEntryOverhead) / (36 * KiB + markerEntryOverhead);
        QTest::newRow("set already over the budget")
            << 16 * GiB << 24 * KiB << 9 * GiB << qint64(5000) << qint64(5000);
        QTest::newRow("tiny machine") << 64 * 1024 * KiB << 24 * KiB << qint64(0) << qint64(0)
                                      << 32 * 1024 * KiB / (36 * KiB + markerEntryOverhead);
    }
    void capacityFromMemoryAndStyle()
    {
        QFETCH(qint64, physical);
        QFETCH(qint64, measured);
        QFETCH(qint64, heldBytes);
        QFETCH(qint64, heldMarkers);
        QFETCH(qint64, capacity);
        QCOMPARE(imageSetCapacity(imageSetBudget(physical), heldBytes, heldMarkers,
                                  markerCost(measured)),
                 capacity);
    }

    // The run the old bound admitted with the busiest style (about 44 GB)
    // is refused on a 16 GiB desktop and still fits a machine that has it.
    void busiestRunNeedsTheMemory()
    {
        const qint64 cost = markerCost(85 * KiB);
        const qint64 on16 = imageSetCapacity(imageSetBudget(16 * GiB), 0, 0, cost);
        QCOMPARE(runSizeVerdict(maxImageSetMarkers, 0, on16), RunSizeVerdict::Refuse);
        QCOMPARE(runSizeVerdict(on16, 0, on16), RunSizeVerdict::Confirm);
        QCOMPARE(runSizeVerdict(on16 + 1, 0, on16), RunSizeVerdict::Refuse);
        const qint64 on128 = imageSetCapacity(imageSetBudget(128 * GiB), 0, 0, cost);
        QCOMPARE(runSizeVerdict(maxImageSetMarkers, 0, on128), RunSizeVerdict::Confirm);
    }

    void measuresTheStyle()
    {
        const MarkerCanvas canvas;
        const QStringList codes{QStringLiteral("0AB0"), QStringLiteral("1000AB0"),
                                QStringLiteral("1000AB1000"), QStringLiteral("not sampled")};
        const qint64 defaults = measurePackedMarkerBytes(codes, CodeParam::groundDefaults(), canvas);
        qint64 largest = 0;
        MarkerRenderer renderer(CodeParam::groundDefaults(), canvas);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(renderer.render(codes.at(i)).ok());
            largest = std::max(largest, qint64(renderer.png().size()));
        }
        QCOMPARE(defaults, largest);
        const qint64 busiest = measurePackedMarkerBytes(codes, busiestStyle(), canvas);
        // A 132x132 symbol of small modules packs clearly larger.
        QVERIFY2(busiest > defaults * 5 / 4, qPrintable(QStringLiteral("%1 %2").arg(busiest).arg(defaults)));
        QVERIFY(markerCost(busiest) <= markerCost(0));   // the unmeasured bound is an upper one
        // Nothing that renders: nothing measured.
        QCOMPARE(measurePackedMarkerBytes({QString()}, CodeParam::groundDefaults(), canvas), qint64(0));
        QCOMPARE(measurePackedMarkerBytes({}, CodeParam::groundDefaults(), canvas), qint64(0));
    }

    void physicalMemoryKnown()
    {
#ifdef Q_OS_LINUX
        const qint64 expected = qint64(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
        const qint64 total = PhysicalMemory::totalBytes();
        // /proc/meminfo leaves out what the kernel keeps for itself.
        QVERIFY2(total > expected * 9 / 10 && total <= expected,
                 qPrintable(QStringLiteral("%1 %2").arg(total).arg(expected)));
#else
        QVERIFY(PhysicalMemory::totalBytes() >= 0);
#endif
    }

    // A canvas that cannot be allocated is memory running out, not a code
    // that failed to encode, on the renderer and in a batch.
    void failedAllocationIsOutOfMemory()
    {
        const MarkerResult single = renderMarker(QStringLiteral("0AB0"), CodeParam::groundDefaults(),
                                                 impossibleCanvas());
        QCOMPARE(single.status, MarkerStatus::OutOfMemory);
        QVERIFY(single.image.isNull());

        RenderStream stream(CodeParam::groundDefaults(), impossibleCanvas(), {});
        for (const QString &code : {QStringLiteral("1"), QStringLiteral("2"), QString()}) {
            MarkerPlacement value;
            value.value = code;
            stream.push(value);
        }
        for (int i = 0; i < 2; ++i) {
            const RenderStream::Item out = stream.takeFront();
            QCOMPARE(out.result.status, MarkerStatus::OutOfMemory);
            QVERIFY(out.marker.png.isEmpty());
        }
        QCOMPARE(stream.takeFront().result.status, MarkerStatus::EmptyText);
    }
};

QIRA_TEST_MAIN(TestRunSize)
#include "tst_runsize.moc"
