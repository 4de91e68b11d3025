// SPDX-License-Identifier: Apache-2.0
#include "app/widget.h"
#include "ui_widget.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "app/textroom.h"

// The top strip's buttons keep the form's places while their texts fit; a
// larger text scale or a longer translation widens them leftwards, the set
// count giving way, so no text is cut. Other texts widen into free room.
void Widget::fitTopStrip()
{
    QPushButton *const buttons[] = {ui->pushButtonCommandLine, ui->pushButtonCheckPrint,
                                    ui->pushButtonSiteView};
    if (topStripForm.isEmpty()) {
        for (QPushButton *b : buttons)
            topStripForm << b->geometry();
        topStripForm << ui->labelSetCount->geometry();
    }
    const int gap = topStripForm.at(0).left() - topStripForm.at(1).right() - 1;
    int right = topStripForm.at(0).right();
    for (int i = 0; i < 3; ++i) {
        const QRect form = topStripForm.at(i);
        const int width = std::max(form.width(), buttons[i]->sizeHint().width());
        buttons[i]->setGeometry(right - width + 1, form.top(), width, form.height());
        right -= width + gap;
    }
    const QRect label = topStripForm.at(3);
    ui->labelSetCount->setGeometry(label.left(), label.top(),
                                   std::max(0, std::min(label.width(), right - label.left() + 1)),
                                   label.height());
    // The rest of the form: a text that outgrew its place takes the room beside it.
    TextRoom::makeRoom(this);
}
