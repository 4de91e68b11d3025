// SPDX-License-Identifier: Apache-2.0
// The read-back of a document's page tree, shared out over threads, finds
// every page and refuses a tree that is damaged in any share of it.
#include "testmain.h"

#include <QBuffer>
#include <QTemporaryFile>

#include <stdexcept>

#include "core/output/devicebytes.h"
#include "core/output/markerpdf.h"
#include "core/output/pdfpagetree.h"

namespace {

// A document of bare pages, as hand-written as the damage it is given.
// Objects: 1 the catalog, 2 the root of the page tree, then the pages (and
// the middle nodes of a two-level tree), then what damage adds.
class TreeDocument
{
public:
    TreeDocument(int pages, int perNode) : pages(pages), perNode(perNode) {}

    // Kid `index` of the root replaced by `reference`.
    void replaceKid(int index, const QByteArray &reference) { kidOverride = {index, reference}; }
    // Object `number` written with this body instead.
    void replaceObject(int number, const QByteArray &body) { objectOverride = {number, body}; }
    // The cross-reference entry of object `number` off by `bytes`.
    void shiftOffset(int number, int bytes) { offsetShift = {number, bytes}; }

    int pageObject(int page) const { return firstPage() + page; }

    QByteArray bytes() const
    {
        QByteArray out = "%PDF-1.4\n";
        QVector<qint64> offsets(objectCount() + 1, 0);
        const auto object = [&](int number, const QByteArray &body) {
            offsets[number] = out.size();
            const QByteArray written = objectOverride.first == number ? objectOverride.second : body;
            out += QByteArray::number(number) + " 0 obj\n" + written + "\nendobj\n";
        };
        object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        QList<QByteArray> rootKids;
        if (perNode == 0) {
            for (int p = 0; p < pages; ++p)
                rootKids << reference(pageObject(p));
        } else {
            for (int n = 0; n < nodes(); ++n)
                rootKids << reference(nodeObject(n));
        }
        if (kidOverride.first >= 0)
            rootKids[kidOverride.first] = kidOverride.second;
        object(2, "<< /Type /Pages /Count " + QByteArray::number(pages) + " /Kids [" + rootKids.join(' ')
                      + "] >>");
        for (int n = 0; n < nodes(); ++n) {
            QList<QByteArray> kids;
            for (int p = n * perNode; p < qMin(pages, (n + 1) * perNode); ++p)
                kids << reference(pageObject(p));
            object(nodeObject(n), "<< /Type /Pages /Parent 2 0 R /Count " + QByteArray::number(kids.size())
                                      + " /Kids [" + kids.join(' ') + "] >>");
        }
        for (int p = 0; p < pages; ++p) {
            const int parent = perNode == 0 ? 2 : nodeObject(p / perNode);
            object(pageObject(p), "<< /Type /Page /Parent " + reference(parent) + " /MediaBox [0 0 170 170] >>");
        }
        object(objectCount(), "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        if (offsetShift.first > 0)
            offsets[offsetShift.first] += offsetShift.second;
        const qint64 xref = out.size();
        out += "xref\n0 " + QByteArray::number(objectCount() + 1) + "\n0000000000 65535 f \n";
        for (int i = 1; i <= objectCount(); ++i)
            out += QByteArray::number(offsets[i]).rightJustified(10, '0') + " 00000 n \n";
        out += "trailer\n<< /Size " + QByteArray::number(objectCount() + 1) + " /Root 1 0 R >>\nstartxref\n"
            + QByteArray::number(xref) + "\n%%EOF\n";
        return out;
    }

    // An object that is no page: a font.
    int fontObject() const { return objectCount(); }

    static QByteArray reference(int number) { return QByteArray::number(number) + " 0 R"; }

private:
    int nodes() const { return perNode == 0 ? 0 : (pages + perNode - 1) / perNode; }
    int nodeObject(int node) const { return 3 + node; }
    int firstPage() const { return 3 + nodes(); }
    int objectCount() const { return firstPage() + pages; }

    int pages;
    int perNode;   // 0: every page a kid of the root
    QPair<int, QByteArray> kidOverride{-1, {}};
    QPair<int, QByteArray> objectOverride{-1, {}};
    QPair<int, int> offsetShift{-1, 0};
};

} // namespace

class TestPdfPageTree : public QObject
{
    Q_OBJECT

private slots:
    // Damage near the end lands in the last thread's share, near the start
    // in the calling thread's; both must fail the whole count.
    void sharesOfTheTreeAreAllRead_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("perNode");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("sound");

        QTest::newRow("flat, one thread") << 40 << 0 << QString() << true;
        QTest::newRow("flat, four threads") << 5000 << 0 << QString() << true;
        QTest::newRow("two levels") << 5000 << 50 << QString() << true;
        QTest::newRow("last share: a kid that is a font") << 5000 << 0 << "font kid" << false;
        QTest::newRow("first share: a kid that is a font") << 5000 << 0 << "font kid first" << false;
        QTest::newRow("last share: a kid that is no object of its own") << 5000 << 0 << "direct kid" << false;
        QTest::newRow("last share: a kid that does not exist") << 5000 << 0 << "missing kid" << false;
        QTest::newRow("a page listed in two shares") << 5000 << 0 << "twice" << false;
        QTest::newRow("last share: a page off its offset") << 5000 << 0 << "shifted page" << false;
        QTest::newRow("last share: a page that does not parse") << 5000 << 0 << "broken page" << false;
        QTest::newRow("two levels: a node that holds the root") << 5000 << 50 << "loop" << false;
        QTest::newRow("two levels: a node that holds itself") << 5000 << 50 << "self loop" << false;
    }
    void sharesOfTheTreeAreAllRead()
    {
        QFETCH(int, pages);
        QFETCH(int, perNode);
        QFETCH(QString, damage);
        QFETCH(bool, sound);

        TreeDocument doc(pages, perNode);
        const int last = pages - 3;
        if (damage == "font kid")
            doc.replaceKid(last, TreeDocument::reference(doc.fontObject()));
        else if (damage == "font kid first")
            doc.replaceKid(1, TreeDocument::reference(doc.fontObject()));
        else if (damage == "direct kid")
            doc.replaceKid(last, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 170 170] >>");
        else if (damage == "missing kid")
            doc.replaceKid(last, TreeDocument::reference(pages + 9000));
        else if (damage == "twice")
            doc.replaceKid(last, TreeDocument::reference(doc.pageObject(2)));
        else if (damage == "shifted page")
            doc.shiftOffset(doc.pageObject(last), 7);
        else if (damage == "broken page")
            doc.replaceObject(doc.pageObject(last), "<< /Type /Page /MediaBox [0 0 170 170");
        else if (damage == "loop")
            doc.replaceObject(doc.pageObject(0) - 1, "<< /Type /Pages /Parent 2 0 R /Count 1 /Kids [2 0 R] >>");
        else if (damage == "self loop")
            doc.replaceObject(3, "<< /Type /Pages /Parent 2 0 R /Count 1 /Kids [3 0 R] >>");
        const QByteArray bytes = doc.bytes();

        // A plain file is read in place by every thread, anything else in turn.
        QTemporaryFile file;
        QVERIFY(file.open());
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
        QBuffer buffer;
        buffer.setData(bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        for (QIODevice *device : {static_cast<QIODevice *>(&file), static_cast<QIODevice *>(&buffer)}) {
            QString error;
            QCOMPARE(MarkerPdf::pageCount(device, &error), sound ? pages : -1);
            QCOMPARE(error.isEmpty(), sound);
            DeviceBytes shared(device);
            if (sound) {
                QCOMPARE(PdfPageTree::countPages(shared, 4), pages);
            } else {
                bool thrown = false;
                try {
                    PdfPageTree::countPages(shared, 4);
                } catch (const std::exception &) {
                    thrown = true;
                }
                QVERIFY(thrown);
            }
        }
    }

    // What was written and not yet flushed is part of what is read back.
    void unflushedWritesAreRead()
    {
        const QByteArray bytes = TreeDocument(3000, 0).bytes();
        QTemporaryFile file;
        QVERIFY(file.open());
        QCOMPARE(file.write(bytes.left(bytes.size() - 200)), qint64(bytes.size() - 200));
        QVERIFY(file.flush());
        QCOMPARE(file.write(bytes.mid(bytes.size() - 200)), qint64(200));
        QCOMPARE(MarkerPdf::pageCount(&file), 3000);
    }
};

QIRA_TEST_MAIN(TestPdfPageTree)
#include "tst_pdfpagetree.moc"
