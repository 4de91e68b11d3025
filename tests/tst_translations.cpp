// SPDX-License-Identifier: Apache-2.0
// The English translation covers every user-visible text: the texts lupdate
// finds in src/ and forms/ all have a finished entry in translations/en_tr.ts,
// the compiled file carries them, and both forms show no Chinese text once the
// translation is installed.

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTranslator>
#include <QXmlStreamReader>
#include <memory>

#include "app/qiracodeparamdialog.h"
#include "testmain.h"
#include "app/widget.h"

namespace {

struct TsEntry
{
    QString context;
    QString source;
    QString comment;
    QString type;          // "", "unfinished", "vanished", "obsolete"
    QStringList forms;     // the translation, one form per numerus form
};

QString entryKey(const TsEntry &entry)
{
    return entry.context + QChar(0x1f) + entry.source + QChar(0x1f) + entry.comment;
}

// Quotes a text so that blanks around it and line breaks show in a failure.
QString shown(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString describe(const TsEntry &entry)
{
    QString line = QStringLiteral("  %1: %2").arg(entry.context, shown(entry.source));
    if (!entry.comment.isEmpty())
        line += QStringLiteral(" (comment %1)").arg(shown(entry.comment));
    return line;
}

bool finished(const TsEntry &entry)
{
    if (!entry.type.isEmpty() || entry.forms.isEmpty())
        return false;
    for (const QString &form : entry.forms) {
        if (form.isEmpty())
            return false;
    }
    return true;
}

QList<TsEntry> readTs(const QString &path, QString *error)
{
    QList<TsEntry> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open %1").arg(path);
        return entries;
    }
    QXmlStreamReader xml(&file);
    QString context;
    TsEntry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QStringRef name = xml.name();
            if (name == QLatin1String("context")) {
                context.clear();
            } else if (name == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                entry = TsEntry();
                entry.context = context;
            } else if (name == QLatin1String("source")) {
                entry.source = xml.readElementText();
            } else if (name == QLatin1String("comment")) {
                entry.comment = xml.readElementText();
            } else if (name == QLatin1String("translation")) {
                entry.type = xml.attributes().value(QLatin1String("type")).toString();
                // Plain text, or one <numerusform> per plural form.
                QString text;
                bool numerus = false;
                while (!xml.atEnd()) {
                    xml.readNext();
                    if (xml.isEndElement() && xml.name() == QLatin1String("translation"))
                        break;
                    if (xml.isStartElement() && xml.name() == QLatin1String("numerusform")) {
                        numerus = true;
                        entry.forms.append(xml.readElementText());
                    } else if (xml.isCharacters()) {
                        text += xml.text();
                    }
                }
                if (!numerus)
                    entry.forms.append(text);
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            entries.append(entry);
        }
    }
    if (xml.hasError())
        *error = QStringLiteral("%1: %2").arg(path, xml.errorString());
    return entries;
}

bool hasChinese(const QString &text)
{
    static const QRegularExpression chinese(
        QStringLiteral("[\\x{3000}-\\x{303f}\\x{3400}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    return chinese.match(text).hasMatch();
}

QStringList placeholders(const QString &text)
{
    static const QRegularExpression marker(QStringLiteral("%L?(\\d+)"));
    QStringList found;
    auto it = marker.globalMatch(text);
    while (it.hasNext())
        found << it.next().captured(1);
    found.sort();
    found.removeDuplicates();
    return found;
}

struct FormText
{
    QString where;
    QString text;
};

// Every text a form can show, in widget order, with where it is shown.
QList<FormText> formTexts(QWidget *top)
{
    QList<FormText> texts;
    auto add = [&texts](const QString &where, const QString &text) {
        if (!text.isEmpty())
            texts.append({where, text});
    };
    add(top->objectName() + QStringLiteral(".windowTitle"), top->windowTitle());
    QList<QWidget *> widgets{top};
    widgets += top->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        const QString name = w->objectName().isEmpty()
                                 ? QString::fromLatin1(w->metaObject()->className())
                                 : w->objectName();
        add(name + QStringLiteral(".toolTip"), w->toolTip());
        add(name + QStringLiteral(".statusTip"), w->statusTip());
        add(name + QStringLiteral(".whatsThis"), w->whatsThis());
        if (auto *label = qobject_cast<QLabel *>(w))
            add(name + QStringLiteral(".text"), label->text());
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            add(name + QStringLiteral(".text"), button->text());
        if (auto *box = qobject_cast<QGroupBox *>(w))
            add(name + QStringLiteral(".title"), box->title());
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            add(name + QStringLiteral(".placeholderText"), edit->placeholderText());
        if (auto *edit = qobject_cast<QTextEdit *>(w)) {
            add(name + QStringLiteral(".placeholderText"), edit->placeholderText());
            add(name + QStringLiteral(".plainText"), edit->toPlainText());
        }
        if (auto *edit = qobject_cast<QPlainTextEdit *>(w))
            add(name + QStringLiteral(".placeholderText"), edit->placeholderText());
        if (auto *combo = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                add(name + QStringLiteral(".item[%1]").arg(i), combo->itemText(i));
        }
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                add(name + QStringLiteral(".tabText[%1]").arg(i), tabs->tabText(i));
                add(name + QStringLiteral(".tabToolTip[%1]").arg(i), tabs->tabToolTip(i));
            }
        }
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
            add(name + QStringLiteral(".specialValueText"), spin->specialValueText());
        if (auto *spin = qobject_cast<QSpinBox *>(w)) {
            add(name + QStringLiteral(".prefix"), spin->prefix());
            add(name + QStringLiteral(".suffix"), spin->suffix());
        }
        if (auto *spin = qobject_cast<QDoubleSpinBox *>(w)) {
            add(name + QStringLiteral(".prefix"), spin->prefix());
            add(name + QStringLiteral(".suffix"), spin->suffix());
        }
    }
    return texts;
}

std::unique_ptr<QWidget> makeForm(const QString &form)
{
    if (form == QLatin1String("Widget"))
        return std::make_unique<Widget>();
    return std::make_unique<QIRACodeParamDialog>();
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private:
    QList<TsEntry> shipped;

private slots:
    void initTestCase()
    {
#ifndef QIRA_TS_FILE
        QSKIP("The translation paths are only passed in with CMake 3.19 or newer");
#else
        QString error;
        shipped = readTs(QStringLiteral(QIRA_TS_FILE), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(!shipped.isEmpty());
#endif
    }

    void everySourceTextHasAFinishedTranslation()
    {
#ifdef QIRA_LUPDATE_EXECUTABLE
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString collected = dir.filePath(QStringLiteral("collected.ts"));
        QProcess lupdate;
        lupdate.setWorkingDirectory(QStringLiteral(QIRA_SOURCE_DIR));
        lupdate.start(QStringLiteral(QIRA_LUPDATE_EXECUTABLE),
                      {QStringLiteral("-silent"), QStringLiteral("-locations"),
                       QStringLiteral("none"), QStringLiteral("src"), QStringLiteral("forms"),
                       QStringLiteral("-ts"), collected});
        QVERIFY2(lupdate.waitForFinished(120000), "lupdate did not finish");
        QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
                 lupdate.readAllStandardError().constData());

        QString error;
        const QList<TsEntry> found = readTs(collected, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(!found.isEmpty(), "lupdate found no texts in src/ and forms/");

        QHash<QString, TsEntry> byKey;
        for (const TsEntry &entry : shipped)
            byKey.insert(entryKey(entry), entry);
        QStringList missing;
        for (const TsEntry &entry : found) {
            const auto it = byKey.constFind(entryKey(entry));
            if (it == byKey.constEnd() || !finished(*it))
                missing << describe(entry);
        }
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("%1 text(s) without a finished English translation in "
                                           "translations/en_tr.ts (build the target "
                                           "qira_update_translations, then fill them in):\n%2")
                                .arg(missing.size())
                                .arg(missing.join(QLatin1Char('\n')))));
#endif
    }

    void translationFileIsFinishedAndKeepsPlaceholders()
    {
        QStringList faults;
        for (const TsEntry &entry : shipped) {
            if (!finished(entry)) {
                faults << describe(entry) + QStringLiteral(" is unfinished or empty");
                continue;
            }
            for (const QString &form : entry.forms) {
                if (placeholders(form) != placeholders(entry.source))
                    faults << describe(entry)
                                  + QStringLiteral(" changes the placeholders: %1").arg(shown(form));
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The marker file name pattern reads the same in both languages.
    void languageNeutralTextsAreNotTranslated()
    {
        QStringList present;
        for (const TsEntry &entry : shipped) {
            if (entry.source == QLatin1String("D%1-W%2-L%3"))
                present << describe(entry);
        }
        QVERIFY2(present.isEmpty(), qPrintable(present.join(QLatin1Char('\n'))));
    }

    void compiledFileCarriesEveryEntry()
    {
#ifdef QIRA_QM_FILE
        QTranslator translator;
        QVERIFY2(translator.load(QStringLiteral(QIRA_QM_FILE)), QIRA_QM_FILE);
        QStringList stale;
        for (const TsEntry &entry : shipped) {
            if (!finished(entry) || entry.forms.size() != 1)
                continue;
            const QByteArray context = entry.context.toUtf8();
            const QByteArray source = entry.source.toUtf8();
            const QByteArray comment = entry.comment.toUtf8();
            const QString translated = translator.translate(
                context.constData(), source.constData(),
                comment.isEmpty() ? nullptr : comment.constData());
            if (translated != entry.forms.first())
                stale << describe(entry) + QStringLiteral(" gives %1").arg(shown(translated));
        }
        QVERIFY2(stale.isEmpty(), qPrintable(stale.join(QLatin1Char('\n'))));
#endif
    }

    void formsShowNoChineseTextInEnglish_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("main window") << QStringLiteral("Widget");
        QTest::newRow("parameter dialog") << QStringLiteral("QIRACodeParamDialog");
    }

    void formsShowNoChineseTextInEnglish()
    {
#ifdef QIRA_QM_FILE
        QFETCH(QString, form);

        // No translator is installed yet, and none lies beside this program,
        // so the first form is the Chinese one.
        const std::unique_ptr<QWidget> chinese = makeForm(form);
        const QList<FormText> source = formTexts(chinese.get());
        int chineseTexts = 0;
        for (const FormText &text : source)
            chineseTexts += hasChinese(text.text) ? 1 : 0;
        QVERIFY2(chineseTexts > 0, "the untranslated form shows no Chinese text");

        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(QIRA_QM_FILE)));
        QVERIFY(QCoreApplication::installTranslator(&translator));
        const std::unique_ptr<QWidget> english = makeForm(form);
        const QList<FormText> translated = formTexts(english.get());
        QCoreApplication::removeTranslator(&translator);

        QStringList untranslated;
        for (const FormText &text : translated) {
            if (hasChinese(text.text))
                untranslated << QStringLiteral("  %1: %2").arg(text.where, shown(text.text));
        }
        QVERIFY2(untranslated.isEmpty(),
                 qPrintable(QStringLiteral("Chinese texts left in the English %1:\n%2")
                                .arg(form, untranslated.join(QLatin1Char('\n')))));

        // Each Chinese text of the form is replaced where it was shown.
        QHash<QString, QString> englishByPlace;
        for (const FormText &text : translated)
            englishByPlace.insert(text.where, text.text);
        QStringList lost;
        for (const FormText &text : source) {
            if (hasChinese(text.text) && englishByPlace.value(text.where).isEmpty())
                lost << QStringLiteral("  %1: %2").arg(text.where, shown(text.text));
        }
        QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("Texts that vanished in English:\n")
                                            + lost.join(QLatin1Char('\n'))));
#endif
    }
};

QIRA_TEST_MAIN(TestTranslations)
#include "tst_translations.moc"
