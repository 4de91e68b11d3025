// SPDX-License-Identifier: Apache-2.0
// The print check on full A4 sheets: how long a 600 dpi page takes against
// rendering it, how close its figures come to a known truth, and what it
// makes of sheets as they come back from a site (photographed at a slant,
// in uneven light, blurred, noised, scratched) against what a plain reader
// reads in the same cells.
//
// Not part of the test suite. Usage: qira_verify_bench
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QBuffer>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTranslator>

#include <algorithm>
#include <cmath>
#include <functional>

#include "bilevelpdf.h"
#include "core/verify/expectedset.h"
#include "fieldfaults.h"
#include "core/i18n/fontsetup.h"
#include "plainreader.h"
#include "core/verify/printcheck.h"
#include "scanfixtures.h"
#include "core/verify/scanimage.h"
#include "core/output/sheetpdf.h"
#include "sheetset.h"
#include "syntheticscan.h"

namespace {

QTextStream out(stdout);

double medianOf(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

bool run(const QString &program, const QStringList &args, const QString &dir)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(program, args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The spread of the markers' own figures on one page.
struct Spread
{
    double scaleX[2] = {1e9, -1e9}, scaleY[2] = {1e9, -1e9}, growth[2] = {1e9, -1e9}, angle[2] = {1e9, -1e9};
    int bitErrors = 0;
    QString grades;
};

Spread spreadOf(const ImageFindings &image)
{
    Spread s;
    for (const MarkerFinding &m : image.markers) {
        const auto widen = [](double range[2], double v) {
            range[0] = std::min(range[0], v);
            range[1] = std::max(range[1], v);
        };
        widen(s.scaleX, m.scaleX);
        widen(s.scaleY, m.scaleY);
        widen(s.growth, m.printGrowth);
        widen(s.angle, m.angleDeg);
        s.bitErrors += std::max(0, m.bitErrors);
        if (m.grades.overall && !s.grades.contains(QChar(m.grades.overall)))
            s.grades += QChar(m.grades.overall);
    }
    return s;
}

void printFindings(const QString &what, const ImageFindings &image, const PrintCheckReport &report)
{
    const Spread s = spreadOf(image);
    out << QStringLiteral("%1: %2 of 12 found; page scale X %3 Y %4, rotation %5 deg; markers scale X %6..%7, "
                          "Y %8..%9, angle %10..%11 deg, growth %12..%13, bit errors %14, grades %15; %16")
               .arg(what)
               .arg(image.markers.size())
               .arg(image.scaleX, 0, 'f', 5)
               .arg(image.scaleY, 0, 'f', 5)
               .arg(image.rotationDeg, 0, 'f', 3)
               .arg(s.scaleX[0], 0, 'f', 5)
               .arg(s.scaleX[1], 0, 'f', 5)
               .arg(s.scaleY[0], 0, 'f', 5)
               .arg(s.scaleY[1], 0, 'f', 5)
               .arg(s.angle[0], 0, 'f', 3)
               .arg(s.angle[1], 0, 'f', 3)
               .arg(s.growth[0], 0, 'f', 3)
               .arg(s.growth[1], 0, 'f', 3)
               .arg(s.bitErrors)
               .arg(s.grades)
               .arg(report.passed ? QStringLiteral("pass")
                                  : QStringLiteral("fail (%1)").arg(report.problems.join(QStringLiteral("; "))))
        << "\n";
    out.flush();
}

// One page to check as a site gives it back, with its truth: which value
// each cell holds (empty: none) and where the cell lies on the image.
struct FieldInput
{
    ScanImage scan;
    QStringList truth;             // per cell, index = cell - 1
    QVector<QPolygonF> cells;      // px
};

// A case is one row: what it is and how its page is made.
struct FieldCase
{
    QString what;
    std::function<FieldInput()> make;
};

// A synthetic sheet of twelve at `dpi`, then the faults `set` asks for.
std::function<FieldInput()> fieldSheetOf(double dpi, const std::function<void(ScanTruth &, FieldFaults &)> &set)
{
    return [dpi, set] {
        ScanTruth truth;
        truth.dpi = dpi;
        FieldFaults faults;
        set(truth, faults);
        const FieldScan field = fieldSheet(sheetValues(), CodeParam::groundDefaults(), truth, faults);
        FieldInput in;
        in.scan.image = field.image;
        in.scan.dpiX = in.scan.dpiY = faults.statesResolution ? field.dpi : 0;
        in.cells = field.cells;
        in.truth = sheetValues();
        if (truth.blankCell > 0)
            in.truth[truth.blankCell - 1].clear();
        if (truth.foreignCell > 0)
            in.truth[truth.foreignCell - 1] = truth.foreignValue;
        return in;
    };
}

// Whether the check saw the marker of `value` in `cell` but could not decode
// it: an unread finding that the layout names, or that lies in that cell.
bool seenUnreadable(const ImageFindings &image, const QString &value, int cell)
{
    return std::any_of(image.markers.cbegin(), image.markers.cend(), [&](const MarkerFinding &m) {
        return !m.read && (m.expectedValue == value || (m.expectedValue.isEmpty() && m.cell == cell));
    });
}

// The sheet at `dpi` as an office scanner's black-and-white PDF (CCITT G4),
// read back as the check reads any PDF.
std::function<FieldInput()> bilevelSheetOf(double dpi, const QString &dir)
{
    return [dpi, dir] {
        ScanTruth truth;
        truth.dpi = dpi;
        FieldInput in;
        in.truth = sheetValues();
        QString error;
        const QByteArray pdf = bilevelPdf(syntheticSheet(in.truth, CodeParam::groundDefaults(), truth), dpi, &error);
        const QString path = dir + QStringLiteral("/bilevel.pdf");
        QFile file(path);
        if (pdf.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
            out << "  (no B/W PDF: " << error << ")\n";
            return in;
        }
        file.close();
        ScanSource source(path);
        if (source.open(&error))
            in.scan = source.page(0, &error);
        for (int cell = 1; cell <= SheetPdf::perSheet; ++cell)
            in.cells << syntheticCellPx(cell, truth);
        return in;
    };
}

// A file that lies about itself or is cut short, given to the command line
// as a user would: exit status, time and peak memory (GNU time's).
void runInputCase(const QString &what, const QString &cli, const QString &file, const QString &map)
{
    QProcess p;
    const bool timed = QFileInfo::exists(QStringLiteral("/usr/bin/time"));
    const QStringList args{"verify", file, "--map", map};
    QElapsedTimer t;
    t.start();
    if (timed)
        p.start(QStringLiteral("/usr/bin/time"), QStringList{"-f", "peak %M kB"} + QStringList{cli} + args);
    else
        p.start(cli, args);
    p.waitForFinished(-1);
    const double seconds = t.elapsed() / 1000.0;
    const QStringList said = QString::fromLocal8Bit(p.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    QString peak = QStringLiteral("peak n/a");
    QString first;
    for (const QString &line : said) {
        if (line.startsWith(QLatin1String("peak ")))
            peak = QStringLiteral("peak %1 MiB").arg(line.mid(5).split(' ').first().toDouble() / 1024, 0, 'f', 0);
        // GNU time's own words and Qt's about a runtime directory are not the tool's.
        else if (first.isEmpty() && !line.startsWith(QLatin1String("Command exited"))
                 && !line.contains(QLatin1String("XDG_RUNTIME_DIR")))
            first = line;
    }
    // The verdict and why.
    const QStringList lines = QString::fromLocal8Bit(p.readAllStandardOutput()).split('\n');
    QString verdict = lines.value(0);
    for (const QString &line : lines)
        if (line.startsWith(QLatin1String("problem:")) && line.contains(QLatin1String("damaged"))) {
            verdict += QStringLiteral("; ") + line;
            break;
        }
    out << QStringLiteral("  %1 (%2 KB): exit %3 in %4 s, %5: %6\n")
               .arg(what)
               .arg(QFileInfo(file).size() / 1024)
               .arg(p.exitCode())
               .arg(seconds, 0, 'f', 2)
               .arg(peak)
               .arg(p.exitCode() == 2 && !first.isEmpty() ? first : verdict);
    out.flush();
}

void runFieldCase(const FieldCase &c, const PrintCheck &check)
{
    QElapsedTimer t;
    t.start();
    FieldInput in = c.make();
    in.scan.file = c.what;
    const double made = t.restart() / 1000.0;
    const ImageFindings found = check.checkImage(in.scan);
    const double checked = t.elapsed() / 1000.0;
    const PrintCheckReport report = check.report({found});

    QSet<QString> decoded;
    for (const MarkerFinding &m : found.markers)
        if (m.read)
            decoded.insert(m.value);
    int present = 0, read = 0, unreadable = 0, plain = 0, falseMissing = 0;
    for (int i = 0; i < in.truth.size(); ++i) {
        const QString &value = in.truth[i];
        if (value.isEmpty())
            continue;
        ++present;
        const bool byCheck = decoded.contains(value);
        if (byCheck)
            ++read;
        else if (seenUnreadable(found, value, i + 1))
            ++unreadable;
        // The yardstick: what a plain reader reads in the cell, the check must read.
        if (i < in.cells.size() && plainRead(in.scan.image, in.cells[i]) == value) {
            ++plain;
            if (!byCheck)
                ++falseMissing;
        }
    }
    int others = 0;
    for (const MarkerFinding &m : found.markers)
        others += !m.read || in.truth.contains(m.value) ? 0 : 1;
    const QString scale = found.dpiX <= 0 ? QStringLiteral("page scale unknown (no resolution)")
        : std::isnan(found.scaleX) || std::isnan(found.scaleY)
        ? QStringLiteral("page scale unknown")
        : QStringLiteral("page scale X %1 Y %2").arg(found.scaleX, 0, 'f', 5).arg(found.scaleY, 0, 'f', 5);
    out << QStringLiteral("  %1 (%2 x %3 px%4): read %5, unreadable %6, missing %7 of %8%9; plain reader %10, "
                          "false missing: %11; %12; %13; made %14 s, checked %15 s\n")
               .arg(c.what)
               .arg(in.scan.image.width())
               .arg(in.scan.image.height())
               .arg(in.scan.dpiX > 0 ? QStringLiteral(", %1 dpi").arg(in.scan.dpiX) : QStringLiteral(", no dpi"))
               .arg(read)
               .arg(unreadable)
               .arg(present - read - unreadable)
               .arg(present)
               .arg(others > 0 ? QStringLiteral(", %1 other").arg(others) : QString())
               .arg(plain)
               .arg(falseMissing)
               .arg(scale)
               .arg(report.passed ? QStringLiteral("pass")
                                  : QStringLiteral("fail (%1)").arg(report.problems.join(QStringLiteral("; "))))
               .arg(made, 0, 'f', 2)
               .arg(checked, 0, 'f', 2);
    out.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    // Fonts need a platform, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    registerFontSubstitutes();
    // The verdict's words in English, as the command line gives them.
    QTranslator english;
    if (english.load(QCoreApplication::applicationDirPath() + QStringLiteral("/translator/en_tr.qm")))
        app.installTranslator(&english);
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/qira-dmcode-cli");
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (!QFileInfo::exists(cli) || pdftoppm.isEmpty()) {
        out << "needs qira-dmcode-cli (built with the tests) and pdftoppm (poppler-utils)\n";
        return 1;
    }
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    out << "print check benchmark, work in " << dir << "\n";
    if (!run(cli, {"grid", "--x", "0:4:1000", "--y", "0:3:1000", "--letters", "AB", "--sheets", "sheets.pdf",
                   "--map", "map.csv", "--out", dir, "--quiet"},
             dir))
        return 1;

    // The page as a printer driver would rasterise it, timed three times.
    QVector<double> renders;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        if (!run(pdftoppm, {"-r", "600", "-gray", "-png", "-singlefile", "sheets.pdf", "page"}, dir))
            return 1;
        renders << t.elapsed() / 1000.0;
    }
    ExpectedSet set;
    QString error;
    if (!ExpectedSet::fromMapFile(dir + QStringLiteral("/map.csv"), &set, &error)) {
        out << "map: " << error << "\n";
        return 1;
    }
    const PrintCheck check(set, PrintCheckOptions());
    QVector<double> checks;
    ImageFindings image;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        ScanSource source(dir + QStringLiteral("/page.png"));
        if (!source.open(&error)) {
            out << "scan: " << error << "\n";
            return 1;
        }
        const ScanImage page = source.page(0, &error);
        image = check.checkImage(page);
        checks << t.elapsed() / 1000.0;
    }
    out << QStringLiteral("600 dpi A4 sheet (%1 x %2 px, %3 dpi stated): pdftoppm -r 600 %4 s, the check (reading "
                          "the PNG included) %5 s: %6 x (target at most 0.5)\n")
               .arg(image.width)
               .arg(image.height)
               .arg(image.dpiX)
               .arg(medianOf(renders), 0, 'f', 2)
               .arg(medianOf(checks), 0, 'f', 2)
               .arg(medianOf(checks) / medianOf(renders), 0, 'f', 2);
    printFindings(QStringLiteral("  rendered by pdftoppm, true to size"), image, check.report({image}));

    // Synthetic scans with a known truth.
    struct Case
    {
        const char *what;
        ScanTruth truth;
    };
    QVector<Case> cases;
    const auto add = [&cases](const char *what, const std::function<void(ScanTruth &)> &set) {
        ScanTruth t;
        t.dpi = 600;
        set(t);
        cases.append({what, t});
    };
    add("printer X 0.98, Y 1.01", [](ScanTruth &t) { t.scaleX = 0.98; t.scaleY = 1.01; });
    add("X 0.5 % short", [](ScanTruth &t) { t.scaleX = 0.995; });
    add("Y 0.5 % long", [](ScanTruth &t) { t.scaleY = 1.005; });
    add("turned 1 degree", [](ScanTruth &t) { t.rotationDeg = 1; });
    add("ink spread 2 px (growth 0.105)", [](ScanTruth &t) { t.inkSpreadPx = 2; });
    add("blurred 2 px, noise +-12", [](ScanTruth &t) { t.blurPx = 2; t.noise = 12; });
    add("cell 5 blank", [](ScanTruth &t) { t.blankCell = 5; });
    add("cell 8 of another set", [](ScanTruth &t) { t.foreignCell = 8; t.foreignValue = "9000AB9000"; });
    const CodeParam style = CodeParam::groundDefaults();
    for (const Case &c : cases) {
        ScanImage scan;
        scan.file = QString::fromLatin1(c.what);
        scan.image = syntheticSheet(sheetValues(), style, c.truth);
        scan.dpiX = scan.dpiY = c.truth.dpi;
        const ImageFindings found = check.checkImage(scan);
        printFindings(QStringLiteral("  %1").arg(QString::fromLatin1(c.what)), found, check.report({found}));
    }

    // Sheets as they come back from a site, 600 dpi unless stated.
    using Light = FieldFaults::Light;
    const QVector<FieldCase> field = {
        {"noise sigma 25", fieldSheetOf(600, [](ScanTruth &, FieldFaults &f) { f.noiseSigma = 25; })},
        {"light falling to 40 % across", fieldSheetOf(600, [](ScanTruth &, FieldFaults &f) {
             f.light = Light::Gradient;
             f.lightFloor = 0.4;
         })},
        {"light falling to 40 % at the corners", fieldSheetOf(600, [](ScanTruth &, FieldFaults &f) {
             f.light = Light::Vignette;
             f.lightFloor = 0.4;
         })},
        {"a shadow band at 40 %", fieldSheetOf(600, [](ScanTruth &, FieldFaults &f) {
             f.light = Light::ShadowBand;
             f.lightFloor = 0.4;
         })},
        {"light falling to 40 % across, defocus 2 px, noise sigma 12", fieldSheetOf(600, [](ScanTruth &, FieldFaults &f) {
             f.light = Light::Gradient;
             f.lightFloor = 0.4;
             f.gaussianBlurPx = 2;
             f.noiseSigma = 12;
         })},
        {"phone photo tilted 20 deg about a diagonal", fieldSheetOf(600, [](ScanTruth &, FieldFaults &f) {
             f.tiltDeg = 20;
             f.tiltAxisDeg = 45;
             f.statesResolution = false;
         })},
        {"tilted 10 deg about the vertical", fieldSheetOf(600, [](ScanTruth &, FieldFaults &f) { f.tiltDeg = 10; })},
        {"motion blur 12 px at 20 deg", fieldSheetOf(600, [](ScanTruth &, FieldFaults &f) {
             f.motionBlurPx = 12;
             f.motionBlurDeg = 20;
         })},
        {"200 dpi scan", fieldSheetOf(200, [](ScanTruth &, FieldFaults &) {})},
        {"cell 5 scratched", fieldSheetOf(600, [](ScanTruth &t, FieldFaults &) { t.scratchedCell = 5; })},
        {"B/W CCITT G4 PDF at 300 dpi", bilevelSheetOf(300, dir)},
    };
    out << "field sheets (read, unreadable and missing against the truth; the plain reader is ZXing alone "
           "around each cell):\n";
    for (const FieldCase &c : field)
        runFieldCase(c, check);

    // Files that lie about their size or are cut short.
    out << "lying and damaged files (the command line, each on its own):\n";
    const QString map = dir + QStringLiteral("/map.csv");
    const auto save = [&dir](const QString &name, const QByteArray &bytes) {
        QFile f(dir + QLatin1Char('/') + name);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() ? f.fileName() : QString();
    };
    QByteArray jpeg;
    {
        QImage small(64, 64, QImage::Format_Grayscale8);
        small.fill(200);
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        small.save(&buffer, "JPEG", 90);
    }
    // The frame header (SOF0, as Qt writes it) declaring 60000 x 60000.
    QByteArray liar = jpeg;
    const int sof = liar.indexOf("\xFF\xC0");
    if (sof > 0)
        liar.replace(sof + 5, 4, QByteArray("\xEA\x60\xEA\x60", 4));
    runInputCase(QStringLiteral("a JPEG declaring 60000 x 60000"), cli, save(QStringLiteral("liar.jpg"), liar), map);
    QVector<TiffFrame> frames(3000);
    for (TiffFrame &frame : frames)
        frame.grey = greyPattern(8, 8);
    runInputCase(QStringLiteral("a TIFF of 3000 frames"), cli, save(QStringLiteral("frames.tif"), tiffFile(frames)),
                 map);
    QByteArray pageJpeg;
    {
        QBuffer buffer(&pageJpeg);
        buffer.open(QIODevice::WriteOnly);
        QImage(dir + QStringLiteral("/page.png")).save(&buffer, "JPEG", 90);
    }
    for (const int cut : {1, 8})
        runInputCase(QStringLiteral("the 600 dpi page as JPEG, %1 % cut off").arg(cut), cli,
                     save(QStringLiteral("cut-%1.jpg").arg(cut), pageJpeg.left(pageJpeg.size() * (100 - cut) / 100)),
                     map);
    return 0;
}
