// SPDX-License-Identifier: GPL-3.0-or-later
#include "vle_import_form.h"

#include "fonts.h"
#include "svgdelegate.h"
#include "vle_pictures.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMetaObject>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

// The bold family at 9 points; without the font file the toolkit's default
// family, still bold at 9 points.
QFont formFont()
{
    QFont font; // the application's font, when the file gave no family
    // A failed load is no error here: the font keeps its default family and the form is still
    // built.
    if (const auto family = kolmira::ui::load_fonts(QStringLiteral("b")))
        font.setFamily(*family);
    font.setPointSize(9);
    font.setBold(true);
    return font;
}

} // namespace

// Builds the form from the outside in: the central widget and its layout, the row with the
// arrangement list, the button row, and last the hand-over to the window. Call it once per window,
// as each call creates a new set of widgets and overwrites the member pointers.
void Ui_VLEImportWindow::setupUi(QMainWindow *VLEImportWindow)
{
    // A name the caller has already given the window is kept.
    if (VLEImportWindow->objectName().isEmpty())
        VLEImportWindow->setObjectName(QStringLiteral("VLEImportWindow"));
    // The buttons' minimum widths fit: 120 + 120 plus the margins of 20 + 20 make 280 of the 400,
    // leaving room for spacing.
    VLEImportWindow->resize(400, 200);
    VLEImportWindow->setWindowTitle(QStringLiteral("通过Excel导入VLE"));

    centralwidget = new QWidget(VLEImportWindow);
    centralwidget->setObjectName(QStringLiteral("centralwidget"));
    verticalLayout = new QVBoxLayout(centralwidget);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(20, 20, 20, 20);
    // Created without a parent; addLayout further down makes it a child of verticalLayout.
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));

    label_data_arrangement = new QLabel(QStringLiteral("数据排列方式："), centralwidget);
    label_data_arrangement->setObjectName(QStringLiteral("label_data_arrangement"));
    const QFont font = formFont();
    label_data_arrangement->setFont(font);
    horizontalLayout->addWidget(label_data_arrangement);

    combobox_data_arrangement = new QComboBox(centralwidget);
    combobox_data_arrangement->setObjectName(QStringLiteral("combobox_data_arrangement"));
    combobox_data_arrangement->setFont(font);
    combobox_data_arrangement->setMinimumSize(200, 30);
    // The model and the delegate live as long as the list: it owns both.
    auto *model = new QStandardItemModel(combobox_data_arrangement);
    // The order fixes the indices: "垂直" is 0 and "水平" is 1. The same text serves as the displayed
    // name, as the key of the picture and as the key of the delegate's layout, so a changed name
    // must change in all these places.
    for (const QString &arrangement : {QStringLiteral("垂直"), QStringLiteral("水平")}) {
        auto *item = new QStandardItem(arrangement);
        item->setData(kolmira::ui::vle_svg_data().value(arrangement), Qt::UserRole);
        model->appendRow(item);
    }
    combobox_data_arrangement->setModel(model);
    // "垂直" stands tall beside its name; "水平" lies wide, and its name may
    // start inside the picture's rectangle: its table ends well left of 130
    // (at 410 of its 500 units).
    auto *delegate = new kolmira::ui::SvgDelegate({QSize(60, 110), 90, QSize(180, 120)},
                                                  combobox_data_arrangement);
    // The key must equal the item's text exactly, or the entry silently takes the default layout.
    // The picture spans 5 to 135 across, so the name at 130 overlaps its rectangle by 5, but the
    // drawn table ends near 5 + 130 × 410 / 500, about 112. In the default layout the picture ends
    // at 5 + 60 = 65, clear of the name at 90.
    delegate->setLayoutOf(QStringLiteral("水平"), {QSize(130, 65), 130, QSize(220, 120)});
    combobox_data_arrangement->setItemDelegate(delegate);
    combobox_data_arrangement->setCurrentIndex(0);
    horizontalLayout->addWidget(combobox_data_arrangement);
    // Takes up the spare width, so the label and the list stay together at the left.
    horizontalLayout->addStretch();
    verticalLayout->addLayout(horizontalLayout);
    // This stretch and the one after the buttons share the spare height equally, which keeps the
    // button row between two even gaps.
    verticalLayout->addStretch();

    pushbutton_upld_xlsx = new QPushButton(QStringLiteral("上传Excel文件"), centralwidget);
    pushbutton_upld_xlsx->setObjectName(QStringLiteral("pushbutton_upld_xlsx"));
    const QFont font2 = formFont();
    pushbutton_upld_xlsx->setFont(font2);
    pushbutton_upld_xlsx->setMinimumSize(120, 40);
    pushbutton_cancel = new QPushButton(QStringLiteral("取消"), centralwidget);
    pushbutton_cancel->setObjectName(QStringLiteral("pushbutton_cancel"));
    pushbutton_cancel->setFont(font2);
    pushbutton_cancel->setMinimumSize(120, 40);

    auto *button_layout = new QHBoxLayout();
    // With the matching stretch after the second button, this centres the pair.
    button_layout->addStretch();
    button_layout->addWidget(pushbutton_upld_xlsx);
    button_layout->addWidget(pushbutton_cancel);
    button_layout->addStretch();
    verticalLayout->addLayout(button_layout);
    verticalLayout->addStretch();

    // The window takes ownership of the central widget, and with it of everything built above.
    VLEImportWindow->setCentralWidget(centralwidget);
    retranslateUi(VLEImportWindow);
    // Connects slots of the window named on_<object name>_<signal> to the matching children. It
    // finds children by object name, so it must come after every setObjectName, and renaming an
    // object would detach such a slot.
    QMetaObject::connectSlotsByName(VLEImportWindow);
}

void Ui_VLEImportWindow::retranslateUi(QMainWindow *) {}
