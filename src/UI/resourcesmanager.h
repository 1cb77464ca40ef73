// SPDX-License-Identifier: GPL-3.0-or-later
// The icons and pictures the forms show, compiled into the program as Qt
// resources (src/UI/icons, the kolmira_icons library): their registration,
// each one's resource path under a name of its own, and the icon or pixmap
// made from a path. Lower layers and page tests use them without the forms.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace kolmira {

// Registers the compiled icon collection with Qt's resource system. The
// collection normally registers itself when the program loads; calling this
// before the first form is built makes sure it is there even when the linker
// would otherwise drop it from a static library. Calling it again is harmless.
void initIconResources();

// Every icon and picture the pages use, named once by its resource path.
// The picture widgets take the paths directly (QSvgWidget::load); the tab
// marks go through get_icon().
class ResourcesManager
{
public:
    ResourcesManager() = delete;

    // Tab marks, drawn in a 16 x 16 view box so they scale with the tab bar.
    static inline const QString setup_right = QStringLiteral(":/icon/icons/1_setup_right.svg");
    static inline const QString setup_err = QStringLiteral(":/icon/icons/2_setup_err.svg");
    static inline const QString setup_changed = QStringLiteral(":/icon/icons/3_setup_changed.svg");
    static inline const QString setup_start = QStringLiteral(":/icon/icons/4_setup_start.svg");

    // Condition-diagram pictures (fixed pixel sizes matching their widgets).
    static inline const QString taban_lw_wd = QStringLiteral(":/icon/icons/5_taban_lw_wd.svg");
    static inline const QString arrow_down = QStringLiteral(":/icon/icons/6_arrow_down.svg");
    static inline const QString taban_jyg1 = QStringLiteral(":/icon/icons/7_1taban_jyg.svg");
    static inline const QString taban_jyg2 = QStringLiteral(":/icon/icons/7_2taban_jyg.svg");
    static inline const QString taban_jyg3 = QStringLiteral(":/icon/icons/7_3taban_jyg.svg");

    // Tray-form pictures: the digit before the hyphen names the zone
    // (1 overflow, 2 perforated, 3 calming, 4 dead zone), the digit after it
    // the number of tray pieces; one-piece trays have no hyphen.
    static inline const QString tb_ylq_1 = QStringLiteral(":/icon/icons/8_1tb_ylq.svg");
    static inline const QString tb_ylq_3 = QStringLiteral(":/icon/icons/8_1-3tb_ylq.svg");
    static inline const QString tb_ylq_4 = QStringLiteral(":/icon/icons/8_1-4tb_ylq.svg");
    static inline const QString tb_ylq_5 = QStringLiteral(":/icon/icons/8_1-5tb_ylq.svg");
    static inline const QString tb_kkq_1 = QStringLiteral(":/icon/icons/8_2tb_kkq.svg");
    static inline const QString tb_kkq_3 = QStringLiteral(":/icon/icons/8_2-3tb_kkq.svg");
    static inline const QString tb_kkq_4 = QStringLiteral(":/icon/icons/8_2-4tb_kkq.svg");
    static inline const QString tb_kkq_5 = QStringLiteral(":/icon/icons/8_2-5tb_kkq.svg");
    static inline const QString tb_adq_1 = QStringLiteral(":/icon/icons/8_3tb_adq.svg");
    static inline const QString tb_adq_3 = QStringLiteral(":/icon/icons/8_3-3tb_adq.svg");
    static inline const QString tb_adq_4 = QStringLiteral(":/icon/icons/8_3-4tb_adq.svg");
    static inline const QString tb_adq_5 = QStringLiteral(":/icon/icons/8_3-5tb_adq.svg");
    static inline const QString tb_wxq_1 = QStringLiteral(":/icon/icons/8_4tb_wxq.svg");
    static inline const QString tb_wxq_3 = QStringLiteral(":/icon/icons/8_4-3tb_wxq.svg");
    static inline const QString tb_wxq_4 = QStringLiteral(":/icon/icons/8_4-4tb_wxq.svg");
    static inline const QString tb_wxq_5 = QStringLiteral(":/icon/icons/8_4-5tb_wxq.svg");

    // An icon or pixmap made from a resource path; empty when the path names
    // nothing (a typo must show as a missing icon, never as a failure).
    static QIcon get_icon(const QString &icon_type);
    static QPixmap get_pixmap(const QString &icon_type);
};

} // namespace kolmira
