// SPDX-License-Identifier: Apache-2.0
// The Debian package that `cpack -G DEB` makes of this build: its name, its
// control fields and dependencies, the files it holds (the install layout
// under /usr, owned by root, binaries stripped) and what lintian says of it.
// Without the packaging tools the whole program is skipped and says why.

#include <QDir>
#include <QFile>
#include <QHash>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include "installedprograms.h"
#include "testmain.h"

namespace {

// The package's layout; tst_installtree checks the same files in an install tree.
const char *const packagedFiles[] = {
    "usr/bin/qira-dmcode",
    "usr/bin/qira-dmcode-cli",
    "usr/share/qira-dmcode/translator/en_tr.qm",
    "usr/share/applications/io.github.qira_dmcode.QiraDmcode.desktop",
    "usr/share/metainfo/io.github.qira_dmcode.QiraDmcode.metainfo.xml",
    "usr/share/icons/hicolor/scalable/apps/io.github.qira_dmcode.QiraDmcode.svg",
    "usr/share/icons/hicolor/256x256/apps/io.github.qira_dmcode.QiraDmcode.png",
    "usr/share/man/man1/qira-dmcode.1.gz",
    "usr/share/man/man1/qira-dmcode-cli.1.gz",
    "usr/share/bash-completion/completions/qira-dmcode-cli",
    "usr/share/doc/qira-dmcode/copyright",
    "usr/share/doc/qira-dmcode/NOTICE",
    "usr/share/doc/qira-dmcode/changelog.gz",
};

// The fields of debian/control: the source paragraph's, then the binary
// package's over them. Continuation lines are kept as dpkg-deb -f prints them.
QHash<QString, QString> debianControlFields()
{
    // The path comes from the build. A file that cannot be opened gives an empty hash, which both
    // callers turn into a failure: one checks that the field is there, the other that it counted
    // at least one hand-named package.
    QFile file(QStringLiteral(QIRA_DEBIAN_CONTROL));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QHash<QString, QString> fields;
    // Holds the last field seen, so that continuation lines know where to go. Blank lines between
    // paragraphs do not reset it.
    QString name;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        // Comment lines go first, or one with a colon in it would be taken for a field.
        if (line.startsWith(QLatin1Char('#'))) {
            continue;
        } else if (line.startsWith(QLatin1Char(' ')) && !name.isEmpty()) {
            // The line break and the leading space stay, so "Description: short" followed by "
            // long" is stored as "short\n long", the form field() gets back from the package.
            fields[name] += QLatin1Char('\n') + line;
        } else if (line.contains(QLatin1Char(':'))) {
            // The name ends at the first colon, and the value is all that follows it, so the colon
            // inside a web address in Homepage survives. Plain assignment, not appending, is what
            // lets a later paragraph replace a field of an earlier one.
            name = line.section(QLatin1Char(':'), 0, 0);
            fields[name] = line.section(QLatin1Char(':'), 1).trimmed();
        }
    }
    return fields;
}

// One row of the dpkg-deb -c listing, kept as printed. The first letter of the mode tells a
// directory ("d") from a plain file ("-").
struct Entry
{
    QString mode;    // "-rw-r--r--"
    QString owner;   // "root/root"
};

} // namespace

class TestDebPackage : public QObject
{
    Q_OBJECT

    QTemporaryDir work;
    // Full path of the package, set once by initTestCase() and read by the tests after it.
    QString deb;
    // As dpkg prints it. It is expected both in the package's file name and in its Architecture
    // field.
    QString architecture;
    QHash<QString, Entry> contents;   // path without "./" -> its entry

    // Asks for a single field, so dpkg-deb prints the bare value without its name. The exit status
    // is not looked at: a field the package lacks comes back empty. Trimming removes the final
    // line break, so a value to compare with must be trimmed as well.
    QString field(const QString &name) const
    {
        return runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, name}).out.trimmed();
    }

private slots:
    // Qt Test runs this before the other slots. A skip or a failure here keeps all of them from
    // running, so they can rely on deb, architecture and contents being filled.
    void initTestCase()
    {
        // These are needed for the program as a whole. lintian is not among them, because its one
        // test skips itself.
        for (const char *tool : {"dpkg-deb", "dpkg-shlibdeps", "file"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
                std::printf("package test skipped: %s not found (bash scripts/install-deps.sh "
                            "--tests installs it)\n", tool);
                std::fflush(stdout);
                QSKIP("the packaging tools are missing");
            }
        }
        QVERIFY(work.isValid());
        const ToolRun arch = runTool(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")});
        QCOMPARE(arch.status, 0);
        architecture = arch.out.trimmed();

        // A fresh directory below the temporary one, so the search for *.deb sees what this run
        // made and no package left by an earlier one.
        const QString out = work.filePath(QStringLiteral("out"));
        const ToolRun cpack = runTool(QStringLiteral(QIRA_CPACK_COMMAND),
            {QStringLiteral("-G"), QStringLiteral("DEB"),
             QStringLiteral("--config"), QStringLiteral(QIRA_BUILD_DIR "/CPackConfig.cmake"),
             QStringLiteral("-B"), out});
        QVERIFY2(cpack.status == 0, qPrintable(cpack.out + cpack.err));
        const QStringList debs = QDir(out).entryList({QStringLiteral("*.deb")}, QDir::Files);
        // Comparing the whole list catches no package, a second package and a wrong name at once,
        // and makes first() below valid. On amd64 the name ends in "_amd64.deb".
        QCOMPARE(debs, QStringList{QStringLiteral("qira-dmcode_" QIRA_VERSION "_%1.deb").arg(architecture)});
        deb = QDir(out).filePath(debs.first());

        const ToolRun list = runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), deb});
        QCOMPARE(list.status, 0);
        // "-rw-r--r-- root/root  562 2026-12-21 23:24 ./usr/share/..."
        static const QRegularExpression line(QStringLiteral("^(\\S+)\\s+(\\S+)\\s+\\d+\\s+\\S+\\s+\\S+\\s+\\./(.*)$"));
        // The listing ends in a line break. Without SkipEmptyParts the empty last piece would fail
        // the match below.
        for (const QString &text : list.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch m = line.match(text);
            QVERIFY2(m.hasMatch(), qPrintable(text));
            // Directories are stored too, with the slash tar prints after them: "./usr/" becomes
            // the key "usr/". For the sample line above, the key starts with "usr/share/" and the
            // entry is "-rw-r--r--" and "root/root".
            contents.insert(m.captured(3), Entry{m.captured(1), m.captured(2)});
        }
    }

    void controlFields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("Package") << "Package" << "^qira-dmcode$";
        // Escaped, since a dot in the version would otherwise match any character.
        QTest::newRow("Version") << "Version"
                                 << "^" + QRegularExpression::escape(QStringLiteral(QIRA_VERSION)) + "$";
        QTest::newRow("Section") << "Section" << "^graphics$";
        QTest::newRow("Maintainer") << "Maintainer" << "^[^<>]+ <[^@<> ]+@[^@<> ]+\\.[a-z]+>$";
        // A summary of 11 to 80 characters, then at least two continuation lines: each round of
        // the group needs some text, a line break and the space that opens the following line.
        QTest::newRow("Description") << "Description" << "^\\S.{10,79}\\n (.+\\n )+";
    }

    void controlFields()
    {
        QFETCH(QString, name);
        QFETCH(QString, pattern);
        const QString value = field(name);
        QVERIFY2(QRegularExpression(pattern).match(value).hasMatch(), qPrintable(value));
    }

    void architectureIsTheMachines()
    {
        QCOMPARE(field(QStringLiteral("Architecture")), architecture);
    }

    // shlibdeps finds the libraries; the font is named by hand, the image
    // plug-ins and Qt's translations are recommended, nothing the programs do
    // not load is named.
    void dependencies_data()
    {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("package");
        QTest::addColumn<bool>("named");
        for (const char *p : {"fonts-wqy-zenhei", "libqt5core5a", "libqt5gui5", "libqt5widgets5",
                              "libdmtx0b", "libc6"})
            QTest::newRow(p) << QStringLiteral("Depends") << QString::fromLatin1(p) << true;
        QTest::newRow("no Qt SVG") << QStringLiteral("Depends") << QStringLiteral("libqt5svg5") << false;
        QTest::newRow("image plug-ins not needed")
            << QStringLiteral("Depends") << QStringLiteral("qt5-image-formats-plugins") << false;
        QTest::newRow("image plug-ins recommended")
            << QStringLiteral("Recommends") << QStringLiteral("qt5-image-formats-plugins") << true;
        QTest::newRow("Qt translations recommended")
            << QStringLiteral("Recommends") << QStringLiteral("qttranslations5-l10n") << true;
        QTest::newRow("completion suggested")
            << QStringLiteral("Suggests") << QStringLiteral("bash-completion") << true;
    }

    void dependencies()
    {
        QFETCH(QString, fieldName);
        QFETCH(QString, package);
        QFETCH(bool, named);
        const QString value = field(fieldName);
        // The name must stand at the start of the field or after a comma or a bar, and be followed
        // by a space, a comma or the end. So libc6 is found with a version bound behind it, but
        // not inside libc6-dev.
        const QRegularExpression entry(QStringLiteral("(^|[,|] *)%1( |,|$)").arg(QRegularExpression::escape(package)));
        // Rows with named false pass when the package is absent, which includes a field that is
        // missing altogether.
        QVERIFY2(entry.match(value).hasMatch() == named, qPrintable(value));
    }

    // The quick package says what the one built from debian/ says.
    void fieldsFollowDebianControl_data()
    {
        // Depends is not listed, because in debian/control it holds variables that are filled in
        // at build time. handNamedDependsFollowDebianControl() compares the rest of it.
        QTest::addColumn<QString>("name");
        for (const char *name : {"Package", "Section", "Priority", "Maintainer", "Homepage", "Recommends",
                                 "Suggests", "Description"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void fieldsFollowDebianControl()
    {
        QFETCH(QString, name);
        const QHash<QString, QString> control = debianControlFields();
        QVERIFY2(control.contains(name), QIRA_DEBIAN_CONTROL);
        QCOMPARE(field(name), control.value(name).trimmed());
    }

    // What debian/control names by hand beside the libraries is in Depends.
    void handNamedDependsFollowDebianControl()
    {
        const QString depends = field(QStringLiteral("Depends"));
        const QStringList named = debianControlFields().value(QStringLiteral("Depends"))
                                      .split(QLatin1Char(','), Qt::SkipEmptyParts);
        int byHand = 0;
        for (const QString &entry : named) {
            const QString package = entry.trimmed();
            // Entries such as ${shlibs:Depends} are replaced when a package is built, so their
            // literal text cannot be looked for.
            if (package.startsWith(QLatin1String("${")))
                continue;
            ++byHand;
            // The whole entry is looked for, with any version bound or alternative it carries, and
            // must be bounded by commas or the ends of the field.
            const QRegularExpression listed(QStringLiteral("(^|, )%1(,|$)").arg(QRegularExpression::escape(package)));
            QVERIFY2(listed.match(depends).hasMatch(), qPrintable(package + QLatin1String(" / ") + depends));
        }
        // Without this the test would pass with nothing compared, for instance when debian/control
        // could not be read.
        QVERIFY(byHand > 0);
    }

    void fileList_data()
    {
        QTest::addColumn<QString>("path");
        for (const char *path : packagedFiles)
            QTest::newRow(path) << QString::fromLatin1(path);
    }

    void fileList()
    {
        QFETCH(QString, path);
        // On failure the message lists all paths in the package, which shows a file that went to
        // another place.
        QVERIFY2(contents.contains(path), qPrintable(QStringList(contents.keys()).join(QLatin1Char('\n'))));
        const Entry entry = contents.value(path);
        QCOMPARE(entry.owner, QStringLiteral("root/root"));
        QCOMPARE(entry.mode, path.startsWith(QLatin1String("usr/bin/")) ? QStringLiteral("-rwxr-xr-x")
                                                                          : QStringLiteral("-rw-r--r--"));
    }

    // Every file is one of the layout's, and all of it lies under /usr.
    void nothingElse()
    {
        for (auto it = contents.cbegin(); it != contents.cend(); ++it) {
            // The table names files alone, so their parent directories are passed over.
            if (it.value().mode.startsWith(QLatin1Char('d')))
                continue;
            // The key is turned into a std::string so that find compares text; two char pointers
            // would be compared by address. Together with fileList() this makes the table and the
            // package's files the same set.
            QVERIFY2(std::find(std::begin(packagedFiles), std::end(packagedFiles), it.key().toStdString())
                         != std::end(packagedFiles),
                     qPrintable(it.key()));
        }
    }

    void binariesStripped()
    {
        const QString tree = work.filePath(QStringLiteral("tree"));
        QCOMPARE(runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, tree}).status, 0);
        for (const char *program : {"usr/bin/qira-dmcode", "usr/bin/qira-dmcode-cli"}) {
            // -b leaves out the file's path, so the output is the description alone.
            const ToolRun file = runTool(QStringLiteral("file"),
                                         {QStringLiteral("-b"), QDir(tree).filePath(QLatin1String(program))});
            QCOMPARE(file.status, 0);
            // The comma matters: an unstripped program is described as ", not stripped", which
            // does not contain ", stripped".
            QVERIFY2(file.out.contains(QLatin1String(", stripped")), qPrintable(file.out));
        }
    }

    void lintianFindsNoError()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("lintian")).isEmpty())
            QSKIP("lintian not found (bash scripts/install-deps.sh --tests installs it)");
        const ToolRun run = runTool(QStringLiteral("lintian"), {QStringLiteral("--fail-on"),
                                                               QStringLiteral("error"), deb});
        QVERIFY2(run.status == 0, qPrintable(run.out + run.err));
        // Looks for error lines in the text as well as at the exit status. Without the multiline
        // option ^ matches just at the start of the output, hence the alternative with a line
        // break.
        QVERIFY2(!QRegularExpression(QStringLiteral("(^|\\n)E: ")).match(run.out).hasMatch(),
                 qPrintable(run.out));
    }
};

// The moc file is included below because the Q_OBJECT class is defined in this .cpp and not in a
// header.
QIRA_TEST_MAIN(TestDebPackage)
#include "tst_debpackage.moc"
