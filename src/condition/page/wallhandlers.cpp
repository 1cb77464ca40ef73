// SPDX-License-Identifier: GPL-3.0-or-later
// Wall thicknesses: the heads and the skirt may follow the shell.
#include "pagehandlers.h"

#include "UI/main_draw_form.h"

namespace kolmira::condition {

// Lets both head thicknesses and the skirt thickness mirror the shell: ticking the box copies the
// value and locks the three fields, and the change handler repeats the copy while the tick stays.
void checkBox_IF_no_th_toggled(Ui::MAIN_DRAW &ui)
{
    ui.groupBox_6->setEnabled(!ui.checkBox_IF_no_th->isChecked());
}

void checkBox_IF_Thsame_toggled(Ui::MAIN_DRAW &ui)
{
    QLineEdit *const followers[] = {ui.lineEdit_head_th1, ui.lineEdit_head_th2,
                                    ui.lineEdit_skirt_th};
    if (ui.checkBox_IF_Thsame->isChecked()) {
        for (QLineEdit *field : followers)
            field->setEnabled(false);
        // setText still works on a disabled field. Unticking only unlocks the three, so they keep
        // the last copied value.
        for (QLineEdit *field : followers)
            field->setText(ui.lineEdit_cylinder_th->text());
    } else {
        for (QLineEdit *field : followers)
            field->setEnabled(true);
    }
}

void lineEdit_cylinder_th_changed(Ui::MAIN_DRAW &ui)
{
    if (!ui.checkBox_IF_Thsame->isChecked())
        return;
    for (QLineEdit *field : {ui.lineEdit_head_th1, ui.lineEdit_head_th2, ui.lineEdit_skirt_th})
        field->setText(ui.lineEdit_cylinder_th->text());
}

} // namespace kolmira::condition
