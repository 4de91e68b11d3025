// SPDX-License-Identifier: Apache-2.0
#include "app/widget.h"

#include "app/siteview.h"

void Widget::on_pushButtonSiteView_clicked()
{
    // One site view: pressed again, the open one comes to the front.
    if (siteView) {
        siteView->setWindowState(siteView->windowState() & ~Qt::WindowMinimized);
        siteView->show();
        siteView->raise();
        siteView->activateWindow();
        return;
    }
    siteView = new SiteView(markers, this);
    siteView->show();
}
