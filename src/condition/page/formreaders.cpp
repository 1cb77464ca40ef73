// SPDX-License-Identifier: GPL-3.0-or-later
#include "formreaders.h"

#include "pagehandlers.h"

#include "condition/check/manholelist.h"

#include "common/numbertext.h"

#include "UI/main_draw_form.h"

#include <array>

namespace kolmira::condition {

namespace {

// The value of a field that must hold a number; the caption names the field
// in the message.
double decimal(const QString &text, const QString &caption)
{
    if (const auto value = toNumber(text))
        return *value;
    throw FormReadError(caption + QStringLiteral("“") + text + QStringLiteral("”不是数字"));
}

double decimal(const QLineEdit *field, const char16_t *caption)
{
    return decimal(field->text(), QString::fromUtf16(caption));
}

double decimal(const QComboBox *box, const char16_t *caption)
{
    return decimal(box->currentText(), QString::fromUtf16(caption));
}

// The three fields of each nozzle, N1 to N5.
struct NozzleFields
{
    const QLineEdit *DO;
    const QLineEdit *Th;
    const QComboBox *DN;
};

std::array<NozzleFields, 5> nozzleFields(const Ui::MAIN_DRAW &ui)
{
    return {{{ui.lineEdit_tubeN1_DO, ui.lineEdit_tubeN1_Th, ui.comboBox_tubeN1_DN},
             {ui.lineEdit_tubeN2_DO, ui.lineEdit_tubeN2_Th, ui.comboBox_tubeN2_DN},
             {ui.lineEdit_tubeN3_DO, ui.lineEdit_tubeN3_Th, ui.comboBox_tubeN3_DN},
             {ui.lineEdit_tubeN4_DO, ui.lineEdit_tubeN4_Th, ui.comboBox_tubeN4_DN},
             {ui.lineEdit_tubeN5_DO, ui.lineEdit_tubeN5_Th, ui.comboBox_tubeN5_DN}}};
}

TraySketchSizes readTbcc(const Ui::MAIN_DRAW &ui)
{
    TraySketchSizes tbcc;
    if (ui.checkBox_IF_no_tbcc->isChecked())
        return tbcc;
    tbcc.filled = true;
    tbcc.IF_no_tbcc = false;
    tbcc.yiliushu = ui.comboBox_yiliushu->currentText();
    tbcc.base_wd = ui.radioButton_base_wd->isChecked();
    tbcc.base_lw = ui.radioButton_base_lw->isChecked();
    tbcc.jyglx = ui.comboBox_jyglx->currentText();
    tbcc.syplx = ui.comboBox_syplx->currentText();
    tbcc.IF_jky = ui.checkBox_IF_jky->isChecked();
    tbcc.Wd1 = decimal(ui.lineEdit_Wd1, u"降液管宽度Wd1");
    tbcc.Wd2 = decimal(ui.lineEdit_Wd2, u"降液管宽度Wd2");
    tbcc.lw1 = decimal(ui.lineEdit_lw1, u"堰长lw1");
    tbcc.lw2 = decimal(ui.lineEdit_lw2, u"堰长lw2");
    tbcc.hw1 = decimal(ui.lineEdit_hw1, u"堰高hw1");
    tbcc.hw2 = decimal(ui.lineEdit_hw2, u"堰高hw2");
    tbcc.h01 = decimal(ui.lineEdit_h01, u"降液管底隙高度h01");
    tbcc.h02 = decimal(ui.lineEdit_h02, u"降液管底隙高度h02");
    return tbcc;
}

WallThicknesses readBhsj(const Ui::MAIN_DRAW &ui)
{
    if (ui.checkBox_IF_no_th->isChecked())
        return WallThicknesses::none();
    return WallThicknesses::of(decimal(ui.lineEdit_cylinder_th, u"塔体壁厚"),
                               decimal(ui.lineEdit_head_th1, u"上封头壁厚"),
                               decimal(ui.lineEdit_head_th2, u"下封头壁厚"),
                               decimal(ui.lineEdit_skirt_th, u"裙座壁厚"));
}

} // namespace

double comboNumber(const QString &text)
{
    return toNumber(text).value_or(0.0);
}

ConditionFormValues readFormValues(const Ui::MAIN_DRAW &ui)
{
    ConditionFormValues v;
    v.D = comboNumber(ui.comboBox_D->currentText());
    v.HT1 = ui.lineEdit_HT_1->text();
    v.HT2 = ui.lineEdit_HT_2->text();
    v.HD = ui.lineEdit_HD->text();
    v.HB = ui.lineEdit_HB->text();
    v.H2 = ui.lineEdit_H2->text();
    v.manholeList = ui.lineEdit_RK_FBU->text();
    v.NR = ui.spinBox_NR->value();
    v.NF = ui.spinBox_NF->value();
    v.NP = ui.spinBox_NP->value();
    v.HF = comboNumber(ui.comboBox_HF->currentText());
    v.HR = comboNumber(ui.comboBox_HR->currentText());
    v.DR = comboNumber(ui.comboBox_DR->currentText());

    const auto nozzles = nozzleFields(ui);
    for (std::size_t i = 0; i < nozzles.size(); ++i) {
        v.nozzleDO[i] = nozzles[i].DO->text();
        v.nozzleTh[i] = nozzles[i].Th->text();
        v.nozzleDN[i] = nozzles[i].DN->currentText();
    }

    v.noTraySizes = ui.checkBox_IF_no_tbcc->isChecked();
    v.Wd1 = ui.lineEdit_Wd1->text();
    v.Wd2 = ui.lineEdit_Wd2->text();
    v.lw1 = ui.lineEdit_lw1->text();
    v.lw2 = ui.lineEdit_lw2->text();
    v.hw1 = ui.lineEdit_hw1->text();
    v.hw2 = ui.lineEdit_hw2->text();
    v.h01 = ui.lineEdit_h01->text();
    v.h02 = ui.lineEdit_h02->text();

    v.noWallThickness = ui.checkBox_IF_no_th->isChecked();
    v.shellTh = ui.lineEdit_cylinder_th->text();
    v.topHeadTh = ui.lineEdit_head_th1->text();
    v.bottomHeadTh = ui.lineEdit_head_th2->text();
    v.skirtTh = ui.lineEdit_skirt_th->text();

    v.noDavit = ui.checkBox_IF_noDZ->isChecked();
    v.H1 = ui.lineEdit_H1->text();
    v.h1 = ui.lineEdit_h1->text();
    v.sheetSize = ui.comboBox_sheetsize->currentText();
    return v;
}

HeightInputs readHeightInputs(const Ui::MAIN_DRAW &ui)
{
    HeightInputs in;
    in.HT1 = ui.lineEdit_HT_1->text();
    in.HT2 = ui.lineEdit_HT_2->text();
    in.HD = ui.lineEdit_HD->text();
    in.HB = ui.lineEdit_HB->text();
    in.H2 = ui.lineEdit_H2->text();
    in.H1 = ui.lineEdit_H1->text();
    in.h1 = ui.lineEdit_h1->text();
    in.manholeList = ui.lineEdit_RK_FBU->text();
    in.NP = ui.spinBox_NP->value();
    in.NF = ui.spinBox_NF->value();
    in.NR = ui.spinBox_NR->value();
    in.HF = comboNumber(ui.comboBox_HF->currentText());
    in.HR = comboNumber(ui.comboBox_HR->currentText());
    return in;
}

ConditionDiagramParams readConditionParams(const Ui::MAIN_DRAW &ui)
{
    ConditionDiagramParams p;
    p.D = decimal(ui.comboBox_D, u"塔径D");
    p.HT1 = decimal(ui.lineEdit_HT_1, u"板间距HT1");
    p.HT2 = decimal(ui.lineEdit_HT_2, u"板间距HT2");
    p.HD = decimal(ui.lineEdit_HD, u"塔顶空间HD");
    p.HW = decimal(ui.lineEdit_HB, u"塔底空间HB");
    p.NP = ui.spinBox_NP->value();
    p.SR = ui.spinBox_NR->value();
    p.HF = decimal(ui.comboBox_HF, u"进料板间距HF");
    p.N_FEED = ui.spinBox_NF->value();
    p.HR = decimal(ui.comboBox_HR, u"人孔处板间距HR");
    p.R_RENKONG = decimal(ui.comboBox_DR, u"人孔直径DR") / 2;
    p.Ha = decimal(ui.lineEdit_H2, u"裙座高度H2");
    p.H1 = decimal(ui.lineEdit_H1, u"封头高度H1");
    p.h1 = decimal(ui.lineEdit_h1, u"封头直边高度h1");
    p.N_RENKONG = manholeTrimmedItems(ui.lineEdit_RK_FBU->text());

    const auto nozzles = nozzleFields(ui);
    for (std::size_t i = 0; i < nozzles.size(); ++i) {
        const QString name = QStringLiteral("接管N") + QString::number(i + 1);
        p.nozzles[i].DO = decimal(nozzles[i].DO->text(), name + QStringLiteral("外径"));
        p.nozzles[i].Th = decimal(nozzles[i].Th->text(), name + QStringLiteral("壁厚"));
        p.nozzles[i].DN = decimal(nozzles[i].DN->currentText(), name + QStringLiteral("公称直径"));
    }

    p.checkBox_IF_noDZ_isChecked = ui.checkBox_IF_noDZ->isChecked();
    // The davit boxes offer only pairs of the catalogue; a column without a
    // davit does not need one at all.
    if (const auto davit = get_david_size(ui))
        p.david_size = *davit;
    else if (!p.checkBox_IF_noDZ_isChecked)
        throw FormReadError(QStringLiteral("吊柱规格W=") + ui.comboBox_DZ_W->currentText()
                            + QStringLiteral(" S=") + ui.comboBox_DZ_S->currentText()
                            + QStringLiteral("不在标准吊柱表中"));
    p.sheet_size = ui.comboBox_sheetsize->currentText();
    p.anchor_bolt_spec = ui.comboBox_anchor_bolt_spec->currentText();
    p.tbcc = readTbcc(ui);
    p.bhsj = readBhsj(ui);
    p.center = {0.0, 0.0, 0.0};
    return p;
}

} // namespace kolmira::condition
