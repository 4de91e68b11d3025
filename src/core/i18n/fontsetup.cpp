// SPDX-License-Identifier: Apache-2.0
#include "core/i18n/fontsetup.h"

#include <QFont>
#include <QStringList>

void registerFontSubstitutes()
{
    const QStringList heiti = {
        QStringLiteral("SimHei"),             // Windows
        QStringLiteral("WenQuanYi Zen Hei"),  // Debian fonts-wqy-zenhei
        QStringLiteral("Noto Sans CJK SC"),
        QStringLiteral("Source Han Sans SC"),
    };
    // The font's Latin name comes first, then the whole list above, so both Chinese families end
    // in the same fallbacks.
    const QStringList yahei = QStringList{QStringLiteral("Microsoft YaHei")} + heiti;
    const QStringList segoe = {
        QStringLiteral("Segoe UI"),
        QStringLiteral("DejaVu Sans"),
        QStringLiteral("WenQuanYi Zen Hei"),
    };
    // Qt turns to these lists when the named family is not installed, and their order is the order
    // of preference.
    QFont::insertSubstitutions(QStringLiteral("黑体"), heiti);
    QFont::insertSubstitutions(QStringLiteral("微软雅黑"), yahei);
    QFont::insertSubstitutions(QStringLiteral("Segoe UI"), segoe);
}
