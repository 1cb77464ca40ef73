// SPDX-License-Identifier: GPL-3.0-or-later
#include "conditionform.h"

#include "condition/check/manholelist.h"
#include "condition/job/columnheights.h"
#include "condition/page/formreaders.h"

#include "UI/main_draw_form.h"

#include <QStringList>

#include <cmath>
#include <utility>

namespace kolmira::test {

using namespace Qt::StringLiterals;

void fillValidForm(Ui::MAIN_DRAW &ui)
{
    ui.lineEdit_HT_1->setText(u"450"_s);
    ui.lineEdit_HT_2->setText(u"450"_s);
    ui.lineEdit_HD->setText(u"1000"_s);
    ui.lineEdit_HB->setText(u"1500"_s);
    ui.lineEdit_H2->setText(u"2000"_s);
    ui.lineEdit_RK_FBU->setText(u"3,10,17"_s);
    const std::pair<QComboBox *, QString> nominal[] = {{ui.comboBox_tubeN1_DN, u"50"_s},
                                                       {ui.comboBox_tubeN2_DN, u"80"_s},
                                                       {ui.comboBox_tubeN3_DN, u"65"_s},
                                                       {ui.comboBox_tubeN4_DN, u"200"_s},
                                                       {ui.comboBox_tubeN5_DN, u"150"_s}};
    for (const auto &[box, dn] : nominal)
        box->setCurrentText(dn);
    ui.lineEdit_Wd1->setText(u"150"_s);
    ui.lineEdit_Wd2->setText(u"150"_s);
    for (QLineEdit *field : {ui.lineEdit_hw1, ui.lineEdit_hw2})
        field->setText(u"50"_s);
    for (QLineEdit *field : {ui.lineEdit_h01, ui.lineEdit_h02})
        field->setText(u"40"_s);
    // The other walls follow the shell's while "same thickness" is ticked.
    ui.lineEdit_cylinder_th->setText(u"10"_s);
    for (QLineEdit *field : {ui.lineEdit_head_th1, ui.lineEdit_head_th2, ui.lineEdit_skirt_th})
        if (field->text().isEmpty())
            field->setText(u"12"_s);
}

void fillTrayColumn(Ui::MAIN_DRAW &ui, int trays, const QString &spacing)
{
    ui.lineEdit_HT_1->setText(spacing);
    ui.lineEdit_HT_2->setText(spacing);
    ui.spinBox_NP->setValue(trays);
    ui.spinBox_NF->setValue(trays / 2);
    QStringList manholes;
    for (int tray : condition::autoManholeTrays(trays, trays / 2))
        manholes << QString::number(tray);
    ui.spinBox_NR->setValue(int(manholes.size()));
    ui.lineEdit_RK_FBU->setText(manholes.join(u','));
}

void fillCrowdedColumn(Ui::MAIN_DRAW &ui)
{
    fillTrayColumn(ui, 160, u"110"_s);
    // Every twentieth tray a manhole, off the feed tray: short enough for
    // A3 at 1:100 with room for the top space.
    ui.spinBox_NR->setValue(8);
    ui.lineEdit_RK_FBU->setText(u"10,30,50,70,90,110,130,150"_s);
    ui.lineEdit_HD->setText(u"1000"_s);
    const double total = condition::columnHeights(condition::readConditionParams(ui)).H_TOTAL;
    ui.lineEdit_HD->setText(QString::number(std::round(1000 + 31000 - total)));
}

QList<QWidget *> actionControls(Ui::MAIN_DRAW &ui)
{
    return {ui.pushButton_check, ui.pushButton_opendrawpic, ui.pushButton_draw,
            ui.pushButton_exit,  ui.comboBox_sheetsize,     ui.pushButton_clean_input};
}

} // namespace kolmira::test
