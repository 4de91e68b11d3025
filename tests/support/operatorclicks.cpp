// SPDX-License-Identifier: Apache-2.0
#include "operatorclicks.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTest>

QPoint groupBoxTitleCheck(const QGroupBox *box)
{
    QStyleOptionGroupBox opt;
    opt.initFrom(box);
    opt.text = box->title();
    opt.lineWidth = 1;
    opt.textAlignment = box->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxCheckBox | QStyle::SC_GroupBoxLabel;
    const QRect r = box->style()->subControlRect(QStyle::CC_GroupBox, &opt,
                                                 QStyle::SC_GroupBoxCheckBox, box);
    return r.center();
}

void clickGroupBoxTitle(QGroupBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, groupBoxTitleCheck(box));
}

void clickRadioIndicator(QRadioButton *button)
{
    QStyleOptionButton opt;
    opt.initFrom(button);
    const QRect r = button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, button);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, r.center());
}
