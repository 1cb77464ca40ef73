// SPDX-License-Identifier: GPL-3.0-or-later
// The graphical page in the tests: its VLE table as the user sees it, the
// page with its save dialog answered by the test, and its board's lines.
#pragma once

#include "stages/page/figmainwindow.h"

#include "UI/fig_stage_form.h"

#include <QStringList>
#include <QTableWidget>

#include <functional>

namespace kolmira::stages::test {

// The table as the user sees it: row labels, column labels, then each row's
// cell texts ("-" for a cell without item).
inline QStringList tableState(const QTableWidget *table)
{
    QStringList out;
    QStringList labels;
    for (int r = 0; r < table->rowCount(); ++r)
        labels << (table->verticalHeaderItem(r) ? table->verticalHeaderItem(r)->text()
                                                : QString::number(r + 1));
    out << labels.join(u',');
    labels.clear();
    for (int c = 0; c < table->columnCount(); ++c)
        labels << (table->horizontalHeaderItem(c) ? table->horizontalHeaderItem(c)->text()
                                                  : QString::number(c + 1));
    out << labels.join(u',');
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells << (table->item(r, c) ? table->item(r, c)->text() : QStringLiteral("-"));
        out << cells.join(u',');
    }
    return out;
}

// The real page, as its VLE windows see it: the window that is their parent
// and its table.
struct FigPageForVle : FigMainWindow
{
    QTableWidget *tableWidget = ui().tableWidget;
    QStringList state() const { return tableState(tableWidget); }
};

// One answer of the page's save dialog, with what the page asked it.
struct SaveDialogCall
{
    QWidget *parent = nullptr;
    QString caption;
    QString fileName;
    QString filter;
};

// The page with its save dialog answered from a list (empty: cancelled) and
// every message box only recorded.
struct AnsweredPage
{
    FigMainWindow page;
    QStringList answers;
    QList<SaveDialogCall> calls;
    QStringList messages;

    AnsweredPage()
    {
        page.dialogs().saveFile = [this](QWidget *parent, const QString &caption,
                                         const QString &fileName, const QString &filter) {
            calls.append({parent, caption, fileName, filter});
            return answers.isEmpty() ? QString() : answers.takeFirst();
        };
        page.dialogs().message = [this](QWidget *, ui::MessageIcon, const QString &title,
                                        const QString &text) { messages << title + u'|' + text; };
    }

    Ui::fig_stage_ui &ui() { return page.ui(); }
    QTableWidget *table() { return page.ui().tableWidget; }
    QString board() const { return page.ui().fig_plainTextEdit_display->toPlainText(); }

    // Fills the fields (xd|xw|kd|bd|ks|bs) and the table's first columns.
    void fill(const QString &fields, const QStringList &xs, const QStringList &ys)
    {
        const QStringList f = fields.split(u'|');
        Ui::fig_stage_ui &u = ui();
        QLineEdit *edits[] = {u.fig_lineEdit_XD_LK,       u.fig_lineEdit_XW_LK,
                              u.fig_lineEdit_distill_k,   u.fig_lineEdit_distill_b,
                              u.fig_lineEdit_stripping_k, u.fig_lineEdit_stripping_b};
        for (int i = 0; i < 6; ++i)
            edits[i]->setText(f.value(i));
        for (int c = 0; c < xs.size(); ++c)
            table()->setItem(0, c, new QTableWidgetItem(xs[c]));
        for (int c = 0; c < ys.size(); ++c)
            table()->setItem(1, c, new QTableWidgetItem(ys[c]));
    }

    // Whether the six busy-state controls are all enabled (1), all
    // disabled (0), or mixed (-1).
    int actionsEnabled()
    {
        Ui::fig_stage_ui &u = ui();
        const QWidget *w[] = {u.fig_pushButton_fig_solve,        u.fig_checkBox_output_pdf,
                              u.fig_pushButton_savefig_data,     u.fig_pushButton_exit,
                              u.fig_pushButton_upld_vle_by_xlsx, u.fig_pushButton_choose_crt_vle};
        int enabled = 0;
        for (const QWidget *x : w)
            enabled += x->isEnabled() ? 1 : 0;
        return enabled == 6 ? 1 : enabled == 0 ? 0 : -1;
    }
};

} // namespace kolmira::stages::test
