// SPDX-License-Identifier: GPL-3.0-or-later
#include "conditionparams.h"

#include "manholelist.h"
#include "pagehandlers.h"

#include "common/numbertext.h"

#include "UI/main_draw_form.h"

namespace kolmira::condition {

namespace {

// The value of a field that must hold a number; the caption names the field
// in the message.
double decimal(const QString &text, const char16_t *caption)
{
    if (const auto value = to_number(text))
        return *value;
    // The message quotes the text as it stands in the field, after the caption, so the user can
    // find the entry. The exception leaves every reader below at once; no half-filled parameters
    // are returned.
    throw FormReadError(QString::fromUtf16(caption) + QStringLiteral("“") + text
                        + QStringLiteral("”不是数字"));
}

double decimal(const QLineEdit *field, const char16_t *caption)
{
    return decimal(field->text(), caption);
}

// Takes the text shown in the box, not the index of the chosen item, so the entries have to read
// as plain numbers.
double decimal(const QComboBox *box, const char16_t *caption)
{
    return decimal(box->currentText(), caption);
}

TraySketchSizes read_tbcc(const Ui::MAIN_DRAW &ui)
{
    TraySketchSizes tbcc;
    // Leaves before any size is read: with the sketch switched off, an unreadable text in its
    // fields cannot stop the job.
    if (ui.checkBox_IF_no_tbcc->isChecked())
        return tbcc;
    // Set only on this path; it goes together with IF_no_tbcc = false to mark the sizes as read
    // from the form.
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

WallThicknesses read_bhsj(const Ui::MAIN_DRAW &ui)
{
    // As in read_tbcc, the switch is tested first, so the four wall fields are not parsed when no
    // walls are wanted.
    if (ui.checkBox_IF_no_th->isChecked())
        return WallThicknesses::none();
    // C++ leaves the order of evaluating these arguments open, so with two unreadable wall fields
    // either one may be named in the message.
    return WallThicknesses::of(decimal(ui.lineEdit_cylinder_th, u"塔体壁厚"),
                               decimal(ui.lineEdit_head_th1, u"上封头壁厚"),
                               decimal(ui.lineEdit_head_th2, u"下封头壁厚"),
                               decimal(ui.lineEdit_skirt_th, u"裙座壁厚"));
}

} // namespace

// Fields are read one after another and the first that fails ends the reading, so a form with
// several bad entries reports one at a time. Only readability is tested here; no ranges and no
// relations between fields.
ConditionDiagramParams read_condition_params(const Ui::MAIN_DRAW &ui)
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
    // The form asks for a diameter, the drawing functions take a radius: 500 in the box becomes
    // 250 here.
    p.R_RENKONG = decimal(ui.comboBox_DR, u"人孔直径DR") / 2;
    p.Ha = decimal(ui.lineEdit_H2, u"裙座高度H2");
    p.H1 = decimal(ui.lineEdit_H1, u"封头高度H1");
    p.h1 = decimal(ui.lineEdit_h1, u"封头直边高度h1");
    p.N_RENKONG = manhole_trimmed_items(ui.lineEdit_RK_FBU->text());

    p.N1_DO = decimal(ui.lineEdit_tubeN1_DO, u"接管N1外径");
    p.N1_Th = decimal(ui.lineEdit_tubeN1_Th, u"接管N1壁厚");
    p.N1_DN = decimal(ui.comboBox_tubeN1_DN, u"接管N1公称直径");
    p.N2_DO = decimal(ui.lineEdit_tubeN2_DO, u"接管N2外径");
    p.N2_Th = decimal(ui.lineEdit_tubeN2_Th, u"接管N2壁厚");
    p.N2_DN = decimal(ui.comboBox_tubeN2_DN, u"接管N2公称直径");
    p.N3_DO = decimal(ui.lineEdit_tubeN3_DO, u"接管N3外径");
    p.N3_Th = decimal(ui.lineEdit_tubeN3_Th, u"接管N3壁厚");
    p.N3_DN = decimal(ui.comboBox_tubeN3_DN, u"接管N3公称直径");
    p.N4_DO = decimal(ui.lineEdit_tubeN4_DO, u"接管N4外径");
    p.N4_Th = decimal(ui.lineEdit_tubeN4_Th, u"接管N4壁厚");
    p.N4_DN = decimal(ui.comboBox_tubeN4_DN, u"接管N4公称直径");
    p.N5_DO = decimal(ui.lineEdit_tubeN5_DO, u"接管N5外径");
    p.N5_Th = decimal(ui.lineEdit_tubeN5_Th, u"接管N5壁厚");
    p.N5_DN = decimal(ui.comboBox_tubeN5_DN, u"接管N5公称直径");

    // Stored before the davit lookup because the else-branch below depends on it. With the box
    // ticked and no matching pair, david_size keeps its default record, so users of the parameters
    // have to test this flag before using the record.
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
    // The two optional groups come last and can still throw, which discards everything read so
    // far.
    p.tbcc = read_tbcc(ui);
    p.bhsj = read_bhsj(ui);
    p.center = {0.0, 0.0, 0.0};
    return p;
}

} // namespace kolmira::condition
