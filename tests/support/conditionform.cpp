// SPDX-License-Identifier: GPL-3.0-or-later
#include "conditionform.h"

#include "generatedcolumns.h"

#include "condition/check/manholelist.h"
#include "condition/job/columnheights.h"
#include "condition/page/formreaders.h"

#include "UI/main_draw_form.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStringList>

#include <array>

#include <cmath>
#include <utility>

namespace kolmira::test {

using namespace Qt::StringLiterals;

// Fills the widgets of the condition form with ready-made columns, so that tests feed the program
// through the fields a user fills. fillTrayColumn sets trays, feed tray and manholes, and
// fillCrowdedColumn and fillManholeEveryFewTrays call it first and then overwrite parts of it.
// fillGeneratedColumn transfers a whole generated column, while setFields takes "name=value"
// texts. The page may react to a change by filling other fields, so the order of the writes
// matters. Fields that a function does not name keep what they held.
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
    // Walls that already hold a text, such as one that followed the shell's, are left alone.
    for (QLineEdit *field : {ui.lineEdit_head_th1, ui.lineEdit_head_th2, ui.lineEdit_skirt_th})
        if (field->text().isEmpty())
            field->setText(u"12"_s);
}

// Puts the feed on the middle tray, rounded down (trays 15 gives 7), and takes the manhole trays
// chosen for that feed. The count and the list come from the same result, so they agree.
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
    // HD gets a known value before the height is computed, because readConditionParams reads the
    // form as it stands. The difference to 31000 is then added to that 1000: a total of 28400
    // gives an HD of 3600, which brings the total to 31000 as HD counts once in it.
    ui.lineEdit_HD->setText(u"1000"_s);
    const double total = condition::columnHeights(condition::readConditionParams(ui)).H_TOTAL;
    ui.lineEdit_HD->setText(QString::number(std::round(1000 + 31000 - total)));
}

namespace {

// A check box set as a user sets it: clicked when it is not as wanted.
void setTicked(QAbstractButton *box, bool ticked)
{
    // click() emits clicked as a user's press does, which setChecked would not. It does nothing on
    // a disabled button.
    if (box->isChecked() != ticked)
        box->click();
}

} // namespace

// Leaves the manhole count and list to the page by ticking the box after the trays and the feed
// are in.
void fillCrowdedAutomaticColumn(Ui::MAIN_DRAW &ui)
{
    ui.comboBox_D->setCurrentText(u"600"_s);
    ui.lineEdit_HT_1->setText(u"300"_s);
    ui.lineEdit_HT_2->setText(u"300"_s);
    ui.spinBox_NP->setValue(150);
    ui.spinBox_NF->setValue(75);
    setTicked(ui.checkBox_RKSK_NUMFBU, true);
    ui.comboBox_sheetsize->setCurrentText(u"A1"_s);
}

QStringList manholeTraysEvery(int step, int trays, int most)
{
    QStringList at;
    // Starts at tray 2: step 50 with 160 trays gives 2, 52, 102, 152, unless most cuts it short. A
    // step of 0 or less gives an empty list instead of an endless loop.
    for (int tray = 2; step > 0 && tray <= trays && at.size() < most; tray += step)
        at << QString::number(tray);
    return at;
}

void fillManholeEveryFewTrays(Ui::MAIN_DRAW &ui, int step, int D, int trays, int NF, bool noDavit,
                              int most)
{
    ui.comboBox_D->setCurrentText(QString::number(D));
    setTicked(ui.checkBox_IF_noDZ, noDavit);
    fillTrayColumn(ui, trays, u"150"_s);
    // Must follow fillTrayColumn, which has just set the feed to trays / 2.
    ui.spinBox_NF->setValue(NF);
    ui.lineEdit_H2->setText(u"3500"_s);
    // Unticked before the count and list are written, since the page fills both itself while it is
    // ticked.
    setTicked(ui.checkBox_RKSK_NUMFBU, false);
    const QStringList manholes = manholeTraysEvery(step, trays, most);
    ui.spinBox_NR->setValue(int(manholes.size()));
    ui.lineEdit_RK_FBU->setText(manholes.join(u','));
}

// Sets each box before the fields that depend on it, so that the page's reaction to the box does
// not replace a value already written. Most values come from the form values; the tray type,
// IF_jky and the anchor bolt come from the params.
void fillGeneratedColumn(Ui::MAIN_DRAW &ui, const GeneratedColumn &column)
{
    const condition::ConditionFormValues &v = column.values;
    const condition::ConditionDiagramParams &p = column.params;
    ui.comboBox_D->setCurrentText(QString::number(v.D));
    setTicked(ui.checkBox_IF_noDZ, v.noDavit);
    ui.lineEdit_HT_1->setText(v.HT1);
    ui.lineEdit_HT_2->setText(v.HT2);
    ui.lineEdit_HD->setText(v.HD);
    ui.lineEdit_HB->setText(v.HB);
    ui.lineEdit_H2->setText(v.H2);
    ui.spinBox_NP->setValue(v.NP);
    ui.spinBox_NF->setValue(v.NF);
    // Ticked, the page fills the count and the list itself.
    setTicked(ui.checkBox_RKSK_NUMFBU, column.automaticManholes);
    if (!column.automaticManholes) {
        ui.spinBox_NR->setValue(v.NR);
        ui.lineEdit_RK_FBU->setText(v.manholeList);
    }
    ui.comboBox_HF->setCurrentText(QString::number(v.HF));
    ui.comboBox_HR->setCurrentText(QString::number(v.HR));
    ui.comboBox_DR->setCurrentText(QString::number(v.DR));
    const std::array<QComboBox *, 5> nominal = {ui.comboBox_tubeN1_DN, ui.comboBox_tubeN2_DN,
                                                ui.comboBox_tubeN3_DN, ui.comboBox_tubeN4_DN,
                                                ui.comboBox_tubeN5_DN};
    for (std::size_t i = 0; i < nominal.size(); ++i)
        nominal[i]->setCurrentText(v.nozzleDN[i]);

    setTicked(ui.checkBox_IF_no_tbcc, v.noTraySizes);
    // Without tray sizes these fields are skipped and keep their earlier contents.
    if (!v.noTraySizes) {
        setTicked(ui.radioButton_base_wd, true);
        // The widths are compared as text, so "150" and "150.0" count as different. When equal,
        // the second field is left to the page.
        setTicked(ui.checkBox_IF_Wdsame, v.Wd1 == v.Wd2);
        ui.lineEdit_Wd1->setText(v.Wd1);
        if (v.Wd1 != v.Wd2)
            ui.lineEdit_Wd2->setText(v.Wd2);
        ui.lineEdit_hw1->setText(v.hw1);
        ui.lineEdit_hw2->setText(v.hw2);
        ui.lineEdit_h01->setText(v.h01);
        ui.lineEdit_h02->setText(v.h02);
        ui.comboBox_syplx->setCurrentText(p.tbcc.syplx);
        if (ui.checkBox_IF_jky->isEnabled())
            setTicked(ui.checkBox_IF_jky, p.tbcc.IF_jky);
    }

    setTicked(ui.checkBox_IF_no_th, v.noWallThickness);
    if (!v.noWallThickness) {
        // One differing wall is enough to untick the box and have all three written separately.
        const bool same = v.topHeadTh == v.shellTh && v.bottomHeadTh == v.shellTh
                          && v.skirtTh == v.shellTh;
        setTicked(ui.checkBox_IF_Thsame, same);
        ui.lineEdit_cylinder_th->setText(v.shellTh);
        if (!same) {
            ui.lineEdit_head_th1->setText(v.topHeadTh);
            ui.lineEdit_head_th2->setText(v.bottomHeadTh);
            ui.lineEdit_skirt_th->setText(v.skirtTh);
        }
    }
    ui.comboBox_anchor_bolt_spec->setCurrentText(p.anchor_bolt_spec);
    ui.comboBox_sheetsize->setCurrentText(v.sheetSize);
}

// The pointers are borrowed; the widgets still belong to the form.
QList<QWidget *> actionControls(Ui::MAIN_DRAW &ui)
{
    return {ui.pushButton_check, ui.pushButton_opendrawpic, ui.pushButton_draw,
            ui.pushButton_exit,  ui.comboBox_sheetsize,     ui.pushButton_clean_input};
}

namespace {

// One widget of the form set; false where none has the name.
bool setField(QWidget &form, const QString &name, const QString &value)
{
    // For an unknown name this is null, which every cast below passes on, so the last branch
    // answers false.
    QWidget *w = form.findChild<QWidget *>(name);
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        edit->setText(value);
        // setText does not emit editingFinished, so handlers waiting for the end of an edit are
        // triggered by hand.
        edit->editingFinished();
    } else if (auto *spin = qobject_cast<QSpinBox *>(w)) {
        spin->setValue(value.toInt());
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        // "#2" picks the entry at index 2, while a value without the sign is matched by its text.
        if (value.startsWith(u'#'))
            combo->setCurrentIndex(value.mid(1).toInt());
        else
            combo->setCurrentText(value);
    } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        // Any value other than "1" unticks the button.
        setTicked(button, value == u"1"_s);
    } else {
        return false;
    }
    return true;
}

} // namespace

// Applies the entries in order and answers the first that fails, with the earlier ones already
// set; nullopt means all were applied.
std::optional<QString> setFields(QWidget &form, const QStringList &fields)
{
    for (const QString &f : fields) {
        // Splits at the first "=", so the value may contain further ones or be empty. An entry
        // without the sign or without a name is refused.
        const qsizetype eq = f.indexOf(u'=');
        if (eq <= 0 || !setField(form, f.left(eq), f.mid(eq + 1)))
            return f;
    }
    return std::nullopt;
}

} // namespace kolmira::test
