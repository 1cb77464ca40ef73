// SPDX-License-Identifier: GPL-3.0-or-later
// The tray page's start state: locked fields, the starting choices, the
// picture drop-downs, the help-link look, the tab-bar style and the zone
// pictures. Runs before the signals are wired, so none of its writes runs a
// handler.
#include "holepictures.h"
#include "pagehandlers.h"
#include "pagestate.h"

#include "common/main_draw_tb_choices.h"

#include "UI/main_draw_tb_form.h"
#include "UI/svgdelegate.h"

#include <QAbstractItemView>
#include <QStandardItemModel>

namespace kolmira::tray {

namespace {

// The link look of the two help labels: their rich text holds no link
// target, so the colours come from here.
const QString help_label_style = QStringLiteral("\n"
                                                "                QLabel {\n"
                                                "                    color: #003e92;\n"
                                                "                    text-decoration: underline;\n"
                                                "                }\n"
                                                "                QLabel:hover {\n"
                                                "                    color: #0056b3;\n"
                                                "                }\n"
                                                "            ");

// The combo box's items are replaced by one item per caption, each carrying
// its sketch under Qt::UserRole, drawn in the drop-down list by a delegate
// in rows of 180 x 70: the sketch in the square of 60 at (5, 5), the caption
// from textOffset pixels (below 65 it runs over the sketch).
template<std::size_t N>
bool give_pictures(QComboBox *box, const std::array<std::u16string_view, N> &captions,
                   int textOffset)
{
    const QMap<QString, QString> &pictures = tb_svg_data();
    auto *model = new QStandardItemModel(box);
    for (const std::u16string_view caption : captions) {
        const QString text = ui::main_draw_tb::text(caption);
        if (!pictures.contains(text))
            return false;
        auto *item = new QStandardItem(text);
        item->setData(pictures.value(text), Qt::UserRole);
        model->appendRow(item);
    }
    box->setModel(model);
    auto *delegate = new ui::SvgDelegate({QSize(60, 60), textOffset, QSize(180, 70)}, box);
    box->setItemDelegate(delegate);
    // The list opens as wide as the box itself, which would cut the captions
    // beside the sketches short; it gets the width its rows ask for.
    box->view()->setMinimumWidth(delegate->sizeHint({}, {}).width());
    return true;
}

} // namespace

bool tb_init_main_ui(Ui::MAIN_DRAW_TB &ui)
{
    namespace choices = ui::main_draw_tb;
    const log::Logger &logger = log::logger(tray_logger_name);
    auto select = [&logger](QComboBox *box, const QString &text) {
        box->setCurrentText(text);
        if (box->currentText() == text)
            return true;
        logger.error(QStringLiteral("塔板布置图：") + box->objectName()
                     + QStringLiteral(" 中没有选项 ") + text);
        return false;
    };

    ui.tb_lineEdit_lw_BI_D->setEnabled(false);
    ui.tb_lineEdit_dysjx_di->setEnabled(false);
    ui.tb_lineEdit_dysjx_h->setEnabled(false);
    ui.tb_lineEdit_jky_behd_Ws->setEnabled(false);
    ui.tb_lineEdit_lw->setEnabled(false);
    if (!select(ui.tb_comboBox_D, QString::number(choices::start_diameter)))
        return false;
    ui.tb_lineEdit_real_holes->setEnabled(false);
    if (!select(ui.tb_comboBox_sheetsize, choices::text(choices::start_sheet_size)))
        return false;
    if (!init_shape_combo(ui)) {
        logger.error(QStringLiteral("塔板布置图：孔排列的示意图不全"));
        return false;
    }
    ui.label_yiliuqu->setStyleSheet(help_label_style);
    ui.label_else->setStyleSheet(help_label_style);
    update_tb_tabWidget_font(ui);
    update_tb_svg(ui);
    return true;
}

bool init_shape_combo(Ui::MAIN_DRAW_TB &ui)
{
    namespace choices = ui::main_draw_tb;
    return give_pictures(ui.tb_comboBox_yxckp_ab, choices::centre_patterns, 70)
           && give_pictures(ui.tb_comboBox_hole_layout, choices::hole_layouts, 50);
}

} // namespace kolmira::tray
