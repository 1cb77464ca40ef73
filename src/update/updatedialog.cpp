// SPDX-License-Identifier: GPL-3.0-or-later
#include "updatedialog.h"

#include "updatelog.h"
#include "windowlook.h"

#include "common/error.h"
#include "common/log.h"

#include <QCloseEvent>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kolmira::update {

namespace {

// Shows an available update and records what the user chose. The constructor picks the fonts, then
// creates the widgets, lays them out and styles them; that order matters, since the later steps
// use the pointers and font names set by the earlier ones. Confirming, opening the website and
// closing the window each set result_action and accept the dialog, while a website that cannot be
// opened leaves it on screen. A forced update offers no confirm button. The exit code goes back to
// exec(), where UpdateCheckerWindow combines it with the forced flag to decide whether the program
// goes on.
QLabel *makeLabel(QWidget *parent, const QString &text, const QFont &font)
{
    auto *label = new QLabel(parent);
    // Texts from the service are shown as they are, never as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QFont fontOf(const QString &family, int points, int weight = -1)
{
    // A weight of -1 leaves the choice to QFont, which takes its normal weight.
    return QFont(family, points, weight);
}

QString buttonSheet(const QString &normal, const QString &hover)
{
    // The two buttons share this sheet and differ only in their colours. The hover rule replaces
    // just the background; the rest carries over from the first rule.
    return QStringLiteral("QPushButton {\n"
                          "    background-color: ")
           + normal
           + QStringLiteral(";\n"
                            "    color: white;\n"
                            "    border: none;\n"
                            "    border-radius: 5px;\n"
                            "    font-weight: bold;\n"
                            "}\n"
                            "QPushButton:hover {\n"
                            "    background-color: ")
           + hover + QStringLiteral(";\n}");
}

} // namespace

// An exception thrown while the dialog is built reaches show_update_dialog, which reports it as a
// failed check while its own window is still visible.
UpdateDialog::UpdateDialog(const UpdateInfo &updateInfo, const UpdateSettings &settings,
                           QWidget *parent)
    : QDialog(parent)
    , update_info(updateInfo)
    , m_websiteUrl(settings.websiteUrl)
    , m_openWebsite(settings.openWebsite)
    , m_message(settings.message)
{
    setup_fonts();
    init_ui();
}

void UpdateDialog::init_ui()
{
    setWindowTitle(QStringLiteral("Kolmira 更新提示"));
    // The size does not follow the content, so long notes have to scroll instead of stretching the
    // dialog.
    setFixedSize(500, 350);
    // Changing the flags of a visible widget hides it, so this belongs here, before exec() shows
    // the dialog.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    center_window();
    create_widgets();
    setup_layout();
    apply_styles();
    // The caller reads result_action after exec(); the dialog goes with its parent.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void UpdateDialog::setup_fonts()
{
    const FontFamilies families = windowFontFamilies();
    regular_font_family = families.regular;
    bold_font_family = families.bold;
}

void UpdateDialog::create_widgets()
{
    // The references point into the member update_info, which lives as long as the dialog. The
    // texts are read once here; changing update_info later does not refresh the labels.
    const bool forced = update_info.forced;
    const QString &current = update_info.currentVersion;
    const QString &version = update_info.latestVersion;
    const QString &changelog = update_info.changelog;

    title_label = makeLabel(this, QStringLiteral("检查到有可用更新"),
                            fontOf(bold_font_family, 16, QFont::Bold));
    // Version and notes texts have no length the dialog can count on, so they pass through capText
    // with a limit before they reach a label.
    current_version_label = makeLabel(this,
                                      QStringLiteral("当前版本: ")
                                          + capText(current, maxVersionChars),
                                      fontOf(regular_font_family, 10));
    latest_version_label = makeLabel(this,
                                     QStringLiteral("最新版本: ")
                                         + capText(version, maxVersionChars),
                                     fontOf(regular_font_family, 10));
    force_update_label = makeLabel(this,
                                   QStringLiteral("是否强制更新: ")
                                       + (forced ? QStringLiteral("是") : QStringLiteral("否")),
                                   fontOf(bold_font_family, 11));
    changelog_label = makeLabel(this,
                                QStringLiteral("更新说明: ") + capText(changelog, maxChangelogChars),
                                fontOf(regular_font_family, 10));
    tip_label = makeLabel(this, QStringLiteral("请先卸载旧版本再前往官网下载最新版！"),
                          fontOf(regular_font_family, 11));
    // Every label but the notes keeps the height its text needs; the notes
    // wrap inside the dialog's width and scroll in the height that is left.
    for (QLabel *label :
         {title_label, current_version_label, latest_version_label, force_update_label, tip_label})
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    changelog_label->setWordWrap(true);
    // Replaces the centring set by makeLabel: in the scroll area, short notes start at the top
    // instead of floating in the middle.
    changelog_label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    changelog_area = new QScrollArea(this);
    changelog_area->setFrameShape(QFrame::NoFrame);
    changelog_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the label take the viewport's width, which word wrap needs; without it the label would
    // keep a size of its own, and with the horizontal bar off the overhang could not be reached.
    changelog_area->setWidgetResizable(true);
    // Its own minimum would take the heading's height.
    changelog_area->setMinimumHeight(0);
    // The scroll area becomes the label's parent and switches on its autoFillBackground, so the
    // line that switches it off has to come after this one.
    changelog_area->setWidget(changelog_label);
    // The notes lie on the dialog's white, as the other lines do.
    changelog_label->setAutoFillBackground(false);
    changelog_area->viewport()->setAutoFillBackground(false);

    // Both buttons are created even for a forced update, because apply_styles uses both pointers
    // without a test.
    confirm_btn = new QPushButton(QStringLiteral("确认"), this);
    website_btn = new QPushButton(QStringLiteral("前往官网"), this);
    for (QPushButton *button : {confirm_btn, website_btn})
        button->setFont(fontOf(regular_font_family, 10));
    confirm_btn->setFixedSize(80, 35);
    website_btn->setFixedSize(100, 35);
    connect(confirm_btn, &QPushButton::clicked, this, &UpdateDialog::on_confirm);
    connect(website_btn, &QPushButton::clicked, this, &UpdateDialog::on_website);
    // For a forced update setup_layout leaves this button out. Without the explicit hide, it would
    // still appear with the dialog as an unplaced child in the top left corner.
    if (forced)
        confirm_btn->hide();
}

void UpdateDialog::setup_layout()
{
    auto *layout = new QVBoxLayout;
    for (QLabel *label :
         {title_label, current_version_label, latest_version_label, force_update_label})
        layout->addWidget(label);
    // The only item with a stretch factor in this column: it receives the height that the
    // fixed-height labels and the buttons leave over.
    layout->addWidget(changelog_area, 1);
    layout->addWidget(tip_label);
    auto *buttonLayout = new QHBoxLayout;
    // Equal stretches on both sides keep the buttons centred, whether there are one or two.
    buttonLayout->addStretch();
    if (!update_info.forced)
        buttonLayout->addWidget(confirm_btn);
    buttonLayout->addWidget(website_btn);
    buttonLayout->addStretch();
    layout->addLayout(buttonLayout);
    setLayout(layout);
}

void UpdateDialog::apply_styles()
{
    const QString grey = QStringLiteral("color: #666; margin: 5px;");
    // The fixed dialog has no height to spare: the heading and the tip give
    // up some of their space above and below, so that a two-line note shows
    // without scrolling.
    title_label->setStyleSheet(QStringLiteral("color: #2E86AB; margin: 10px 20px;"));
    current_version_label->setStyleSheet(grey);
    latest_version_label->setStyleSheet(grey);
    // The colours follow the flag shown in the text: red for a forced update (是), green for an
    // optional one (否).
    force_update_label->setStyleSheet(
        update_info.forced
            ? QStringLiteral("color: #E74C3C; margin: 5px; font-weight: bold; "
                             "background-color: #FFEBEE; padding: 8px; border-radius: 5px;")
            : QStringLiteral("color: #27AE60; margin: 5px; font-weight: bold; "
                             "background-color: #E8F5E8; padding: 8px; border-radius: 5px;"));
    changelog_label->setStyleSheet(grey);
    tip_label->setStyleSheet(QStringLiteral("color: #E74C3C; margin: 8px 15px; font-weight: bold;"));
    confirm_btn->setStyleSheet(buttonSheet(QStringLiteral("#27AE60"), QStringLiteral("#229954")));
    website_btn->setStyleSheet(buttonSheet(QStringLiteral("#3498DB"), QStringLiteral("#2980B9")));
    // The selector names QDialog, so the white background does not match the labels and buttons,
    // which have sheets of their own.
    setStyleSheet(QStringLiteral("QDialog {\n    background-color: white;\n    font-family: ")
                  + cssString(regular_font_family) + QStringLiteral(";\n}"));
}

void UpdateDialog::center_window()
{
    centreOnPrimaryScreen(this);
}

void UpdateDialog::on_confirm()
{
    // Set before accept(), which ends exec() and hands control back to the caller. For an optional
    // update the checker window turns the accepted code into "continue".
    result_action = QStringLiteral("confirm");
    accept();
}

// Runs the website callable and accepts the dialog only if it reports success. An empty callable,
// a false return and an exception all end in the same error path.
void UpdateDialog::on_website()
{
    QString failure;
    try {
        if (m_openWebsite && m_openWebsite(m_websiteUrl)) {
            // Set only after success. After a failed attempt result_action is still empty, so
            // closing the window then records "confirm" and not "website".
            result_action = QStringLiteral("website");
            accept();
            return;
        }
        failure = QStringLiteral("无法打开默认浏览器");
    } catch (...) {
        // The exception is turned into text here because Qt does not support exceptions leaving a
        // slot through its event loop.
        failure = current_error_text();
    }
    // The dialog stays open: the user can try again, confirm or close it.
    try {
        // Logged before the message is shown, so the reason is on record even if the message
        // callable is empty or throws.
        logger().error(QStringLiteral("打开官网失败: ") + failure);
        if (m_message)
            m_message(this, ui::MessageIcon::Warning, QStringLiteral("错误"),
                      QStringLiteral("无法打开官网: ") + failure);
    } catch (...) {
        logger().error(QStringLiteral("无法显示错误提示: ") + current_error_text());
    }
}

// Treats closing the window as a confirmation, but keeps a choice that was already recorded.
void UpdateDialog::closeEvent(QCloseEvent *event)
{
    if (!result_action)
        result_action = QStringLiteral("confirm");
    // QDialog's own handler would reject, and show_update_dialog turns a rejected dialog into
    // "exit" even for an optional update. Accepting gives "continue" when the update is optional
    // and "exit" when it is forced.
    accept();
    event->accept();
}

} // namespace kolmira::update
