// SPDX-License-Identifier: Apache-2.0
#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <QTranslator>

#include <atomic>
#include <cstdio>

#include "cli/calibraterun.h"
#include "cli/cliarguments.h"
#include "cli/clioptiontable.h"
#include "cli/clirun.h"
#include "core/style/codeparamjson.h"
#include "core/i18n/fontsetup.h"
#include "core/label/labelsymboltext.h"
#include "cli/verifyrun.h"

namespace {

// Set once, before Qt starts, from the command line: the handler below is
// called by Qt from any thread and takes no context of ours.
std::atomic<bool> qtWarningsShown{true};

// Qt's warnings (a font or plug-in missing) are for the operator to see, on
// stderr as the tool's own messages; its debug and info chatter is not.
// --quiet keeps only what goes wrong for good.
void toolQtMessages(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    // The tool uses no runtime directory: that servers and cron have none is
    // nothing to tell.
    if (text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    const bool shown = type == QtCriticalMsg || type == QtFatalMsg
        || (type == QtWarningMsg && qtWarningsShown.load());
    if (shown)
        std::fprintf(stderr, "qira-dmcode-cli: Qt: %s\n", text.toLocal8Bit().constData());
}

// --quiet or -q among the options (not after "--", where all are values).
bool quietAsked(const QStringList &arguments)
{
    const CliOptionTable::Option *quiet = CliOptionTable::find(QStringLiteral("--quiet"));
    for (const QString &a : arguments) {
        if (a == QLatin1String("--"))
            return false;
        if (CliOptionTable::find(a) == quiet)
            return true;
    }
    return false;
}

// Bytes outside ASCII as \xNN, so that the message shows what was given.
QByteArray escapedBytes(const QByteArray &bytes)
{
    QByteArray out;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7f)
            out += c;
        else
            out += "\\x" + QByteArray::number(u, 16).rightJustified(2, '0');
    }
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    // Read before the application object, which takes options such as
    // "--style" and "--platform" out of argv for itself.
    QStringList arguments;
    QList<QByteArray> raw;
    for (int i = 1; i < argc; ++i) {
        raw << QByteArray(argv[i]);
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    qtWarningsShown.store(!quietAsked(arguments));
    qInstallMessageHandler(toolQtMessages);
    // Print servers and build machines have no display; the fonts need only
    // a platform, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt sees only the program name: none of the tool's options are its own.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qira-dmcode-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QIRA_VERSION));
    // The caption font must be the window's, or markers differ and get refused.
    registerFontSubstitutes();
    // Refusals and write failures in the window's words, in English.
    QTranslator english;
    if (english.load(QStringLiteral(":/cli/en_tr.qm")))
        app.installTranslator(&english);

    // A name the locale's encoding cannot read would be written under
    // another one: refused, nothing written.
    for (int i = 0; i < raw.size(); ++i) {
        if (QFile::encodeName(QFile::decodeName(raw.at(i))) == raw.at(i))
            continue;
        std::fprintf(stderr,
                     "qira-dmcode-cli: argument %d \"%s\" holds bytes the locale's encoding cannot read; "
                     "nothing written\nTry 'qira-dmcode-cli --help'.\n",
                     i + 1, escapedBytes(raw.at(i)).constData());
        return CliRun::BadUsage;
    }
    const CliArguments::Result parsed = CliArguments::parse(arguments);
    if (!parsed.ok) {
        std::fprintf(stderr, "qira-dmcode-cli: %s\nTry 'qira-dmcode-cli --help'.\n",
                     parsed.error.toLocal8Bit().constData());
        return CliRun::BadUsage;
    }
    const CliOptions &options = parsed.options;
    if (options.help) {
        std::fputs(CliArguments::helpText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("qira-dmcode-cli %s\n", QIRA_VERSION);
        return 0;
    }
    if (options.printStyle) {
        std::fputs(CodeParamJson::toJson(options.style).constData(), stdout);
        // Beside the style file, not in it: what the label printer makes of it.
        if (options.labelGiven || !options.zplFile.isEmpty()) {
            const QString figures = LabelSymbolText::describe(labelSymbol(options.style, options.label),
                                                              options.label);
            std::fprintf(stderr, "%s\n", figures.toLocal8Bit().constData());
        }
        return 0;
    }
    if (options.mode == CliOptions::Mode::Verify) {
        VerifyRun verify(options);
        return verify.exec();
    }
    if (options.mode == CliOptions::Mode::Calibrate) {
        CalibrateRun calibrate(options);
        return calibrate.exec();
    }
    CliRun run(options);
    return run.exec();
}
