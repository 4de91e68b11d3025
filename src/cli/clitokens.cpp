// SPDX-License-Identifier: Apache-2.0
#include "cli/clitokens.h"

#include <QDir>
#include <QRegularExpression>

#include <limits>

namespace CliTokens {

[[noreturn]] void fail(const QString &message)
{
    throw Failure{message};
}

int toInt(const QString &option, const QString &text, const QString &what)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok)
        fail(QStringLiteral("%1: %2 \"%3\" is not a whole number").arg(option, what, text));
    return v;
}

double toAngle(const QString &option, const QString &text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !qIsFinite(v))
        fail(QStringLiteral("%1: \"%2\" is not an angle in degrees").arg(option, text));
    return v;
}

// START:COUNT:STEP with a count of at least one.
void triple(const QString &option, const QString &text, int &start, int &count, int &step)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 3)
        fail(QStringLiteral("%1 takes START:COUNT:STEP, not \"%2\"").arg(option, text));
    start = toInt(option, parts.at(0), QStringLiteral("START"));
    count = toInt(option, parts.at(1), QStringLiteral("COUNT"));
    step = toInt(option, parts.at(2), QStringLiteral("STEP"));
    if (count < 1)
        fail(QStringLiteral("%1: COUNT must be at least 1, not %2").arg(option).arg(count));
}

void pointPair(const QString &option, const QString &text, int &x, int &y)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        fail(QStringLiteral("%1 takes X,Y in millimetres, not \"%2\"").arg(option, text));
    x = toInt(option, parts.at(0), QStringLiteral("X"));
    y = toInt(option, parts.at(1), QStringLiteral("Y"));
}

// A finite number from `low` (excluded unless `lowIncluded`) to `high`.
double toNumber(const Token &t, const QString &text, double low, bool lowIncluded, double high,
                const QString &refusal)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !qIsFinite(v) || v < low || (v == low && !lowIncluded) || v > high)
        fail(refusal.arg(t.name, t.value));
    return v;
}

// The file of --pdf, --sheets, --zpl, --map, --plan or --lif: a relative one names a file inside
// the output directory, so it may not climb out of it; an absolute one is
// taken as it is.
QString fileInOut(const Token &t)
{
    if (t.value.isEmpty())
        fail(QStringLiteral("%1 needs a file name").arg(t.name));
    if (QDir::isAbsolutePath(t.value))
        return t.value;
    const QString clean = QDir::cleanPath(t.value);
    if (clean == QLatin1String("."))
        fail(QStringLiteral("%1 needs a file name, not \"%2\"").arg(t.name, t.value));
    if (clean == QLatin1String("..") || clean.startsWith(QLatin1String("../")))
        fail(QStringLiteral("%1: \"%2\" is outside --out DIR; give a file inside it "
                            "or an absolute path").arg(t.name, t.value));
    return t.value;
}

QString modeName(CliOptions::Mode mode)
{
    switch (mode) {
    case CliOptions::Mode::Values: return QStringLiteral("values");
    case CliOptions::Mode::Csv: return QStringLiteral("csv");
    case CliOptions::Mode::Grid: return QStringLiteral("grid");
    case CliOptions::Mode::Rack: return QStringLiteral("rack");
    case CliOptions::Mode::Cross: return QStringLiteral("cross");
    case CliOptions::Mode::Oblique: return QStringLiteral("oblique");
    case CliOptions::Mode::Verify: return QStringLiteral("verify");
    case CliOptions::Mode::Calibrate: return QStringLiteral("calibrate");
    case CliOptions::Mode::None: break;
    }
    return QString();
}

} // namespace CliTokens
