// SPDX-License-Identifier: Apache-2.0
// The install tree as `cmake --install` lays it out under a DESTDIR with the
// prefix /usr, as the package holds it: the files a Debian desktop expects,
// passed by their own validators; manual pages that render without a warning
// and have an entry for every option and mode the programs' --help names;
// bash completion that offers them; and a window, started from the tree (so
// from a moved prefix), that finds its English translation there.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

#include "cli/clioptiontable.h"
#include "cli/clitokens.h"
#include "installedprograms.h"
#include "testmain.h"

namespace {

const QString cliName = QStringLiteral("qira-dmcode-cli");
const QString windowName = QStringLiteral("qira-dmcode");
const QString windowTitleSource = QStringLiteral("QIRA二维码生成器");
// The AppStream id, which names the menu entry, the metadata and the icons.
const QString appId = QStringLiteral("io.github.qira_dmcode.QiraDmcode");

const char installHint[] = "bash scripts/install-deps.sh --tests installs it";

QString completionScript()
{
    // Calls the function the file registers as bash itself would, and prints
    // what it offers, one a line.
    return QStringLiteral(
        "source \"$1\"; shift\n"
        "f=$(complete -p qira-dmcode-cli | sed -n 's/.* -F \\([^ ]*\\) .*/\\1/p')\n"
        "[ -n \"$f\" ] || exit 3\n"
        "COMP_WORDS=(\"$@\"); COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 ))\n"
        "\"$f\" qira-dmcode-cli \"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD-1]}\"\n"
        "printf '%s\\n' \"${COMPREPLY[@]}\"\n");
}

QStringList tableNames()
{
    QStringList names;
    for (const CliOptionTable::Option &o : CliOptionTable::options())
        names << QLatin1String(o.name);
    std::sort(names.begin(), names.end());
    return names;
}

// The options a rendered manual page has an entry for under its "... OPTIONS"
// headings, each entry's first line by option name.
QHash<QString, QString> manOptionEntries(const QString &page)
{
    static const QRegularExpression heading(QStringLiteral("^[A-Z][A-Z ]*$"));
    static const QRegularExpression entry(QStringLiteral("^ {7}(--[a-z][a-z0-9-]*)"));
    QHash<QString, QString> entries;
    bool options = false;
    for (const QString &line : page.split(QLatin1Char('\n'))) {
        if (heading.match(line).hasMatch()) {
            options = line.endsWith(QLatin1String("OPTIONS"));
            continue;
        }
        const QRegularExpressionMatch m = entry.match(line);
        if (options && m.hasMatch() && !entries.contains(m.captured(1)))
            entries.insert(m.captured(1), line.trimmed());
    }
    return entries;
}

} // namespace

class TestInstallTree : public QObject
{
    Q_OBJECT

    QTemporaryDir destDir;
    QString usr;   // <DESTDIR>/usr
    QString cliHelp, windowHelp;
    QHash<QString, ToolRun> manPages;   // program name -> `man -l` of its page

    QString installed(const QString &relative) const { return usr + QLatin1Char('/') + relative; }

    QString manPage(const QString &program) const
    {
        return installed(QStringLiteral("share/man/man1/%1.1.gz").arg(program));
    }

    ToolRun offered(const QStringList &words) const
    {
        return runTool(QStringLiteral("bash"),
                       QStringList{QStringLiteral("-c"), completionScript(), QStringLiteral("bash"),
                                   installed(QStringLiteral("share/bash-completion/completions/")
                                             + cliName),
                                   cliName}
                           + words);
    }

    ToolRun windowTitleFromTree() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return runTool(installed(QStringLiteral("bin/qira_translationprobe")), {}, env);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(destDir.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DESTDIR"), destDir.path());
        const ToolRun install = runTool(QStringLiteral(QIRA_CMAKE_COMMAND),
                                        {QStringLiteral("--install"), QStringLiteral(QIRA_BUILD_DIR),
                                         QStringLiteral("--prefix"), QStringLiteral("/usr")},
                                        env);
        QVERIFY2(install.status == 0, qPrintable(install.out + install.err));
        usr = destDir.filePath(QStringLiteral("usr"));

        const ToolRun cli = runTool(installed(QStringLiteral("bin/") + cliName), {QStringLiteral("--help")});
        QVERIFY2(cli.status == 0, qPrintable(cli.err));
        cliHelp = cli.out;
        const ToolRun window = runTool(installed(QStringLiteral("bin/") + windowName),
                                       {QStringLiteral("--help")});
        QVERIFY2(window.status == 0, qPrintable(window.err));
        windowHelp = window.out;
        QVERIFY(helpOptions(cliHelp).contains(QStringLiteral("--pdf")));
        QVERIFY(helpModes(cliHelp).contains(QStringLiteral("grid")));

        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("MANPAGER"), QStringLiteral("cat"));
        env.remove(QStringLiteral("MAN_KEEP_FORMATTING"));
        for (const QString &program : {cliName, windowName}) {
            manPages.insert(program, runTool(QStringLiteral("man"),
                                             {QStringLiteral("--warnings"), QStringLiteral("-l"),
                                              manPage(program)},
                                             env));
        }
    }

    void layout_data()
    {
        QTest::addColumn<QString>("path");
        for (const char *path : {"bin/qira-dmcode", "bin/qira-dmcode-cli",
                                 "share/qira-dmcode/translator/en_tr.qm",
                                 "share/applications/io.github.qira_dmcode.QiraDmcode.desktop",
                                 "share/metainfo/io.github.qira_dmcode.QiraDmcode.metainfo.xml",
                                 "share/icons/hicolor/scalable/apps/io.github.qira_dmcode.QiraDmcode.svg",
                                 "share/icons/hicolor/256x256/apps/io.github.qira_dmcode.QiraDmcode.png",
                                 "share/man/man1/qira-dmcode.1.gz",
                                 "share/man/man1/qira-dmcode-cli.1.gz",
                                 "share/bash-completion/completions/qira-dmcode-cli",
                                 "share/doc/qira-dmcode/copyright",
                                 "share/doc/qira-dmcode/NOTICE",
                                 "share/doc/qira-dmcode/changelog.gz"})
            QTest::newRow(path) << QString::fromLatin1(path);
    }

    void layout()
    {
        QFETCH(QString, path);
        const QFileInfo file(installed(path));
        QVERIFY2(file.isFile(), qPrintable(file.filePath()));
        QVERIFY(file.size() > 0);
        QCOMPARE(file.isExecutable(), path.startsWith(QLatin1String("bin/")));
    }

    // Only a build tree (and Windows) keeps the translation beside the programs.
    void nothingElseBesideThePrograms()
    {
        QCOMPARE(QDir(installed(QStringLiteral("bin"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({windowName, cliName}));
    }

    void versions_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("window") << windowName;
        QTest::newRow("command line") << cliName;
    }

    void versions()
    {
        QFETCH(QString, program);
        const ToolRun run = runTool(installed(QStringLiteral("bin/") + program), {QStringLiteral("--version")});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, program + QStringLiteral(" " QIRA_VERSION "\n"));
        // The manual page's footer names the same version.
        QVERIFY(manPages.value(program).out.contains(QStringLiteral("qira-dmcode " QIRA_VERSION " ")));
    }

    // A new version in CMakeLists.txt needs its changelog entry and release.
    void newestEntryIsTheVersion()
    {
        const ToolRun changelog = runTool(QStringLiteral("gzip"),
            {QStringLiteral("-dc"), installed(QStringLiteral("share/doc/qira-dmcode/changelog.gz"))});
        QCOMPARE(changelog.status, 0);
        QVERIFY2(changelog.out.startsWith(QStringLiteral("qira-dmcode (" QIRA_VERSION ") ")),
                 qPrintable(changelog.out.section(QLatin1Char('\n'), 0, 0)));

        QFile metainfo(installed(QStringLiteral("share/metainfo/io.github.qira_dmcode.QiraDmcode.metainfo.xml")));
        QVERIFY(metainfo.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&metainfo);
        QString newestRelease;
        while (!xml.atEnd() && newestRelease.isEmpty()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("release"))
                newestRelease = xml.attributes().value(QLatin1String("version")).toString();
        }
        QCOMPARE(newestRelease, QStringLiteral(QIRA_VERSION));
    }

    void desktopEntryValidates()
    {
        const ToolRun run = runTool(QStringLiteral("desktop-file-validate"),
            {installed(QStringLiteral("share/applications/io.github.qira_dmcode.QiraDmcode.desktop"))});
        QVERIFY2(run.status != -1, installHint);
        // Hints (two main categories, as intended) are no findings.
        QVERIFY2(run.status == 0 && !run.out.contains(QLatin1String("error:"))
                     && !run.out.contains(QLatin1String("warning:")),
                 qPrintable(run.out + run.err));
    }

    void desktopEntryNamesInstalledFiles()
    {
        QFile desktop(installed(QStringLiteral("share/applications/io.github.qira_dmcode.QiraDmcode.desktop")));
        QVERIFY(desktop.open(QIODevice::ReadOnly | QIODevice::Text));
        QString exec, icon;
        for (const QString &line : QString::fromUtf8(desktop.readAll()).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("Exec=")))
                exec = line.mid(5).section(QLatin1Char(' '), 0, 0);
            else if (line.startsWith(QLatin1String("Icon=")))
                icon = line.mid(5);
        }
        QCOMPARE(exec, windowName);
        QCOMPARE(icon, appId);
        QVERIFY(QFileInfo(installed(QStringLiteral("bin/") + exec)).isExecutable());
        QVERIFY(QFileInfo::exists(installed(QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(icon))));
        QVERIFY(QFileInfo::exists(installed(QStringLiteral("share/icons/hicolor/256x256/apps/%1.png").arg(icon))));
    }

    // --strict: a note, a warning or an error fails; only the pedantic remark
    // on the capitals of the id (a reverse domain name as AppStream asks) stays.
    void metainfoValidates_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("target");
        QTest::newRow("file") << QStringLiteral("validate")
                              << QStringLiteral("share/metainfo/io.github.qira_dmcode.QiraDmcode.metainfo.xml");
        // The tree: the desktop file it launches is there too.
        QTest::newRow("tree") << QStringLiteral("validate-tree") << QString();
    }

    void metainfoValidates()
    {
        QFETCH(QString, command);
        QFETCH(QString, target);
        const ToolRun run = runTool(QStringLiteral("appstreamcli"),
            {command, QStringLiteral("--no-net"), QStringLiteral("--strict"),
             target.isEmpty() ? destDir.path() : installed(target)});
        QVERIFY2(run.status != -1, installHint);
        QVERIFY2(run.status == 0, qPrintable(run.out + run.err));
    }

    void metainfoIdIsTheDesktopFile()
    {
        QFile metainfo(installed(QStringLiteral("share/metainfo/io.github.qira_dmcode.QiraDmcode.metainfo.xml")));
        QVERIFY(metainfo.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&metainfo);
        QString id, launchable;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("id"))
                id = xml.readElementText();
            else if (xml.name() == QLatin1String("launchable"))
                launchable = xml.readElementText();
        }
        QCOMPARE(id, appId);
        QCOMPARE(launchable, id + QStringLiteral(".desktop"));
        QVERIFY(QFileInfo::exists(installed(QStringLiteral("share/applications/") + launchable)));
    }

    // The PNG is the SVG drawn at 256 px (rsvg-convert); a changed SVG needs it
    // made again.
    void pngIconIsTheSvg()
    {
        const QImage png(installed(QStringLiteral("share/icons/hicolor/256x256/apps/io.github.qira_dmcode.QiraDmcode.png")));
        QCOMPARE(png.size(), QSize(256, 256));
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString drawn = scratch.filePath(QStringLiteral("drawn.png"));
        const ToolRun run = runTool(QStringLiteral("rsvg-convert"),
            {QStringLiteral("-w"), QStringLiteral("256"), QStringLiteral("-h"), QStringLiteral("256"),
             installed(QStringLiteral("share/icons/hicolor/scalable/apps/io.github.qira_dmcode.QiraDmcode.svg")),
             QStringLiteral("-o"), drawn});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QImage a = png.convertToFormat(QImage::Format_ARGB32);
        const QImage b = QImage(drawn).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(b.size(), a.size());
        // Another renderer version may smooth the circle's edge a little differently.
        double difference = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                difference += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)))
                              + std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y)));
        QVERIFY2(difference / (a.width() * a.height()) < 2.0, qPrintable(QString::number(difference)));
    }

    void manPageRenders_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("window") << windowName;
        QTest::newRow("command line") << cliName;
    }

    void manPageRenders()
    {
        QFETCH(QString, program);
        const ToolRun &man = manPages[program];
        QVERIFY2(man.status != -1, installHint);
        QVERIFY2(man.status == 0, qPrintable(man.err));
        QVERIFY2(man.err.isEmpty(), qPrintable(man.err));
        for (const char *heading : {"NAME", "SYNOPSIS", "DESCRIPTION", "EXIT STATUS", "EXAMPLES", "SEE ALSO"})
            QVERIFY2(!manSection(man.out, QLatin1String(heading)).trimmed().isEmpty(), heading);
        QVERIFY(manSection(man.out, QStringLiteral("NAME")).contains(program + QStringLiteral(" - ")));
    }

    // Parsed from the programs' own --help, so a new option without a manual
    // entry fails here.
    void manPageHasEntryForOption_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("option");
        for (const QString &option : helpOptions(cliHelp))
            QTest::addRow("%s %s", qPrintable(cliName), qPrintable(option)) << cliName << option;
        for (const QString &option : helpOptions(windowHelp))
            QTest::addRow("%s %s", qPrintable(windowName), qPrintable(option)) << windowName << option;
    }

    void manPageHasEntryForOption()
    {
        QFETCH(QString, program);
        QFETCH(QString, option);
        QVERIFY2(hasEntryFor(manPages.value(program).out, option),
                 qPrintable(QStringLiteral("no entry for %1 in %2(1)").arg(option, program)));
    }

    void manPageHasModeAndExample_data()
    {
        QTest::addColumn<QString>("mode");
        for (const QString &mode : helpModes(cliHelp))
            QTest::newRow(qPrintable(mode)) << mode;
    }

    void manPageHasModeAndExample()
    {
        QFETCH(QString, mode);
        const QString page = manPages.value(cliName).out;
        QVERIFY2(hasEntryFor(manSection(page, QStringLiteral("MODES")), mode), "no entry under MODES");
        QVERIFY2(manSection(page, QStringLiteral("EXAMPLES")).contains(cliName + QLatin1Char(' ') + mode
                                                                       + QLatin1Char(' ')),
                 "no example");
    }

    void completionOffersEveryOptionAndMode_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("expected");
        for (const QString &option : helpOptions(cliHelp))
            QTest::newRow(qPrintable(option)) << QStringLiteral("--") << option;
        for (const QString &mode : helpModes(cliHelp))
            QTest::newRow(qPrintable(mode)) << QString() << mode;
    }

    void completionOffersEveryOptionAndMode()
    {
        QFETCH(QString, word);
        QFETCH(QString, expected);
        const ToolRun run = offered({word});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY2(run.out.split(QLatin1Char('\n')).contains(expected), qPrintable(run.out));
    }

    void completionFollowsTheMode_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QStringList>("notOffered");
        QTest::newRow("grid options") << QStringList{"grid", "--"}
                                      << QStringList{"--rotate", "--pivot", "--png", "--letters"}
                                      << QStringList{"--profile", "--expect", "--center"};
        QTest::newRow("calibrate options") << QStringList{"calibrate", "scan.png", "--"}
                                           << QStringList{"--profile", "--name", "--dpi"}
                                           << QStringList{"--png", "--map", "--kind"};
        QTest::newRow("verify options") << QStringList{"verify", "--"}
                                        << QStringList{"--map", "--expect", "--min-grade", "--annotate"}
                                        << QStringList{"--png", "--out", "--profile"};
        QTest::newRow("kind") << QStringList{"--kind", ""} << QStringList{"ground", "rack"}
                              << QStringList{"grid"};
        QTest::newRow("pivot") << QStringList{"grid", "--pivot", ""}
                               << QStringList{"start", "center"} << QStringList{"--x"};
        QTest::newRow("grade") << QStringList{"verify", "--min-grade", "="}
                               << QStringList{"A", "B", "C", "D", "F"} << QStringList{"E"};
        QTest::newRow("style field") << QStringList{"--set", "mod"}
                                     << QStringList{"moduleSize="} << QStringList{"codeType="};
    }

    void completionFollowsTheMode()
    {
        QFETCH(QStringList, words);
        QFETCH(QStringList, offered);
        QFETCH(QStringList, notOffered);
        const ToolRun run = this->offered(words);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QStringList got = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &word : offered)
            QVERIFY2(got.contains(word), qPrintable(word + QStringLiteral(" missing: ") + got.join(' ')));
        for (const QString &word : notOffered)
            QVERIFY2(!got.contains(word), qPrintable(word + QStringLiteral(" offered")));
    }

    // The manual's option entries are the option table's, each with the value
    // name the table gives it and its short spelling.
    void manPageListsExactlyTheTableOptions()
    {
        const ToolRun &man = manPages[cliName];
        QVERIFY2(man.status == 0, installHint);
        const QHash<QString, QString> entries = manOptionEntries(man.out);
        QStringList listed = entries.keys();
        std::sort(listed.begin(), listed.end());
        QCOMPARE(listed, tableNames());
        for (const CliOptionTable::Option &o : CliOptionTable::options()) {
            const QString line = entries.value(QLatin1String(o.name));
            if (o.valueName)
                QVERIFY2(line.startsWith(QStringLiteral("%1 %2").arg(QLatin1String(o.name), QLatin1String(o.valueName))),
                         qPrintable(line));
            if (o.alias && o.alias[1] != '-')
                QVERIFY2(line.contains(QStringLiteral(", ") + QLatin1String(o.alias)), qPrintable(line));
        }
    }

    // After "MODE --" the completion offers exactly the options the table
    // says that mode takes; with no mode yet, every option.
    void completionOffersExactlyTheModesOptions_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("mode");
        QTest::newRow("no mode") << QStringList{QStringLiteral("--")} << int(CliOptions::Mode::None);
        for (int m = int(CliOptions::Mode::Values); m <= int(CliOptions::Mode::Calibrate); ++m) {
            const QString name = CliTokens::modeName(CliOptions::Mode(m));
            QTest::newRow(qPrintable(name)) << QStringList{name, QStringLiteral("a"), QStringLiteral("--")} << m;
        }
    }

    void completionOffersExactlyTheModesOptions()
    {
        QFETCH(QStringList, words);
        QFETCH(int, mode);
        // "a" is a value, a CSV file or a scan; grid, rack, cross and oblique take none.
        if (mode >= int(CliOptions::Mode::Grid) && mode <= int(CliOptions::Mode::Oblique))
            words.removeAt(1);
        const ToolRun run = offered(words);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QStringList got = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        std::sort(got.begin(), got.end());
        QStringList expected;
        for (const CliOptionTable::Option &o : CliOptionTable::options()) {
            if (mode == int(CliOptions::Mode::None) || CliOptionTable::takes(o, CliOptions::Mode(mode)))
                expected << QLatin1String(o.name);
        }
        std::sort(expected.begin(), expected.end());
        QCOMPARE(got, expected);
    }

    // The completion knows which options take a value: after one it offers
    // no mode, after a switch it goes on with the modes.
    void completionKnowsWhichOptionsTakeAValue_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("takesValue");
        for (const CliOptionTable::Option &o : CliOptionTable::options())
            QTest::newRow(o.name) << QString::fromLatin1(o.name) << (o.valueName != nullptr);
    }

    void completionKnowsWhichOptionsTakeAValue()
    {
        QFETCH(QString, option);
        QFETCH(bool, takesValue);
        const ToolRun run = offered({option, QString()});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QStringList got = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(got.contains(QStringLiteral("calibrate")) && got.contains(QStringLiteral("values")),
                 !takesValue);
    }

    // The window, started from the tree, opens in English with the installed
    // translation, and in Chinese once that file is gone.
    void windowFindsInstalledTranslation()
    {
        const QString qm = installed(QStringLiteral("share/qira-dmcode/translator/en_tr.qm"));
        QTranslator english;
        QVERIFY(english.load(qm));
        const QString englishTitle = english.translate("Widget", "QIRA二维码生成器");
        QVERIFY(!englishTitle.isEmpty() && englishTitle != windowTitleSource);

        const QString probe = installed(QStringLiteral("bin/qira_translationprobe"));
        QVERIFY(QFile::copy(QStringLiteral(QIRA_TRANSLATION_PROBE), probe));
        ToolRun run = windowTitleFromTree();
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QCOMPARE(run.out, englishTitle + QLatin1Char('\n'));

        const QString away = qm + QStringLiteral(".away");
        QVERIFY(QFile::rename(qm, away));
        run = windowTitleFromTree();
        QVERIFY(QFile::rename(away, qm));
        QFile::remove(probe);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QCOMPARE(run.out, windowTitleSource + QLatin1Char('\n'));
    }
};

QIRA_TEST_MAIN(TestInstallTree)
#include "tst_installtree.moc"
