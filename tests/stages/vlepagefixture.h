// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the graphical page as its VLE windows see it: the window
// that is their parent, and its VLE table set up as the page sets it up
// (2 rows headed "x(Liq.)" and "y(Vap.)", 14 columns, every column sized to
// its contents, one empty column appended after a value set into the last).
#pragma once

#include <QHeaderView>
#include <QMainWindow>
#include <QStringList>
#include <QTableWidget>

namespace kolmira::stages::test {

class FigPageStandIn : public QMainWindow
{
public:
    QTableWidget *tableWidget;

    FigPageStandIn()
    {
        tableWidget = new QTableWidget(2, 14, this);
        setCentralWidget(tableWidget);
        tableWidget->setVerticalHeaderItem(0, new QTableWidgetItem(QStringLiteral("x(Liq.)")));
        tableWidget->setVerticalHeaderItem(1, new QTableWidgetItem(QStringLiteral("y(Vap.)")));
        for (int c = 0; c < 14; ++c)
            tableWidget->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
        connect(tableWidget, &QTableWidget::itemChanged, this,
                [this](QTableWidgetItem *item) { check_and_add_column(item); });
    }

    void check_and_add_column(QTableWidgetItem *item)
    {
        if (!item)
            return;
        const int n = tableWidget->columnCount();
        if (item->column() != n - 1 || item->text().trimmed().isEmpty())
            return;
        tableWidget->insertColumn(n);
        tableWidget->setHorizontalHeaderItem(n, new QTableWidgetItem(QString::number(n + 1)));
        tableWidget->horizontalHeader()->setSectionResizeMode(n, QHeaderView::ResizeToContents);
    }

    // The table as the user sees it: row labels, column labels, then each
    // row's cell texts ("-" for a cell without item).
    QStringList state() const
    {
        QStringList out;
        QStringList labels;
        for (int r = 0; r < tableWidget->rowCount(); ++r)
            labels << (tableWidget->verticalHeaderItem(r)
                           ? tableWidget->verticalHeaderItem(r)->text()
                           : QString::number(r + 1));
        out << labels.join(u',');
        labels.clear();
        for (int c = 0; c < tableWidget->columnCount(); ++c)
            labels << (tableWidget->horizontalHeaderItem(c)
                           ? tableWidget->horizontalHeaderItem(c)->text()
                           : QString::number(c + 1));
        out << labels.join(u',');
        for (int r = 0; r < tableWidget->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < tableWidget->columnCount(); ++c)
                cells << (tableWidget->item(r, c) ? tableWidget->item(r, c)->text()
                                                  : QStringLiteral("-"));
            out << cells.join(u',');
        }
        return out;
    }
};

} // namespace kolmira::stages::test
