#include "widget.h"
#include "ui_widget.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

#include "csvcodes.h"
#include "templatecsv.h"

bool Widget::readCsvCodes(const QString &path, QStringList &codes)
{
    return readCsvCodeValues(path, codes);
}

void Widget::renderCodeList()
{
    // A copy: the renderer's message boxes run an event loop while we iterate.
    const QStringList codes = csvCodeList;
    for (const QString &code : codes) {
        QImage image;
        QString name;
        if (createDMCodeImage(code, image, name)) {
            codeImages.append(image);
            codeImageNames.append(name);
        }
    }
}

void Widget::generateSingleCode(const QString &code)
{
    if (createDMCodeImage(code, currentImage, currentImageName)) {
        codeImages.append(currentImage);
        codeImageNames.append(currentImageName);
    }
}

void Widget::generateFromCsv(const QString &path, QLineEdit *pathEdit)
{
    if (path.isEmpty()) {
        showCsvOpenWarning(pathEdit);
        return;
    }
    // Read afresh at every press so edits to the file are picked up.
    QStringList codes;
    if (!readCsvCodes(path, codes)) {
        // Moved, deleted or locked since it was loaded. The path stays shown
        // so the operator sees which file it was.
        csvCodeList.clear();
        showCsvOpenWarning(nullptr);
        return;
    }
    // A long file costs as much as a large grid: same question, same limit.
    if (!confirmRunSize(codes.size()))
        return;
    csvCodeList = codes;
    renderCodeList();
}

void Widget::chooseCsvFile(QString &path, QLineEdit *pathEdit)
{
    path = QFileDialog::getOpenFileName(this, tr("Open CSV File"), QStringLiteral("./"),
                                        tr("File (*.csv)"));
    if (!path.isEmpty())
        pathEdit->setText(path);
    else
        showCsvOpenWarning(pathEdit);
}

void Widget::showCsvOpenWarning(QLineEdit *pathEdit)
{
    QMessageBox::warning(this, tr("警告"), tr("打开csv文件失败!"));
    if (pathEdit)
        pathEdit->clear();
}

void Widget::saveTemplateCsv(const QStringList &exampleCodes)
{
    QString path = QFileDialog::getSaveFileName(this, tr("保存模板文件"),
                                                QStringLiteral("./template.csv"),
                                                tr("File (*.csv)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    if (writeTemplateCsv(path, exampleCodes))
        QMessageBox::information(this, tr("信息"), tr("模板文件已保存"));
    else
        QMessageBox::warning(this, tr("警告"), tr("模板文件保存失败!"));
}
