// SPDX-License-Identifier: GPL-3.0-or-later
#include "firstrunwizard.h"

#include "startup.h"

#include "common/filefailure.h"
#include "common/log.h"
#include "common/savefile.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kolmira::app {

// Leads the user through two agreement pages and runs the caller's callback once the second is
// accepted. A WizardPage knows nothing of the other page: its buttons run callbacks supplied by
// FirstRunWizard, which either switch the page or finish. The wizard keeps both pages alive and
// swaps which one sits in its layout, so a radio button that was turned on stays on when the user
// goes back. The layout must exist and create_pages must have run before show_page can show
// anything.
WizardPage::WizardPage(const QString &title, const QString &text, const QString &agree_text,
                       Callback onNext, Callback onBack)
    : next_callback(std::move(onNext))
    , back_callback(std::move(onBack))
{
    auto *pageLayout = new QVBoxLayout(this);
    pageLayout->setSpacing(15);
    pageLayout->setContentsMargins(20, 20, 20, 20);

    auto *titleLabel = new QLabel(title, this);
    titleLabel->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold;"));
    pageLayout->addWidget(titleLabel);

    auto *textEdit = new QTextEdit(this);
    textEdit->setReadOnly(true);
    textEdit->setStyleSheet(QStringLiteral("font-size: 10pt;"));
    textEdit->setText(text); // rich text where Qt recognises markup, else plain
    pageLayout->addWidget(textEdit, 1);

    agree_radio = new QRadioButton(agree_text, this);
    // An exclusive group of one: once on, a second click does not turn it off.
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(agree_radio);
    pageLayout->addWidget(agree_radio);
    connect(agree_radio, &QRadioButton::toggled, this, &WizardPage::update_next_button_state);

    auto *buttons = new QHBoxLayout;
    // An empty callback means no button at all, and the pointer stays null. The licence page is
    // built this way, having no page before it.
    if (back_callback) {
        backButton = new QPushButton(QStringLiteral("上一步"), this);
        connect(backButton, &QPushButton::clicked, this, &WizardPage::back);
        buttons->addWidget(backButton);
    }
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    if (next_callback) {
        next_button = new QPushButton(QStringLiteral("下一步"), this);
        connect(next_button, &QPushButton::clicked, this, &WizardPage::next);
        // The radio button starts off and toggled fires only on a change, so the matching disabled
        // state has to be set here.
        next_button->setEnabled(false);
        buttons->addWidget(next_button);
    }
    pageLayout->addLayout(buttons);
}

void WizardPage::next()
{
    // Checked again here because next is public and can be called without the button; calling an
    // empty std::function would throw.
    if (next_callback && agree_radio->isChecked())
        next_callback();
}

void WizardPage::back()
{
    if (back_callback)
        back_callback();
}

void WizardPage::update_next_button_state()
{
    if (next_button)
        next_button->setEnabled(agree_radio->isChecked());
}

void WizardPage::set_next_button_text(const QString &text)
{
    if (next_button)
        next_button->setText(text);
}

FirstRunWizard::FirstRunWizard(const QString &eula_text, const QString &privacy_text,
                               std::function<void()> callback)
    : accepted_callback(std::move(callback))
{
    setWindowTitle(QStringLiteral("欢迎使用 Kolmira"));
    setFixedSize(700, 500);
    layout = new QVBoxLayout(this);
    create_pages(eula_text, privacy_text);
    show_page(0);
}

void FirstRunWizard::create_pages(const QString &eula_text, const QString &privacy_text)
{
    page_eula = new WizardPage(QStringLiteral("最终用户许可协议 (EULA)"), eula_text,
                               QStringLiteral("我已阅读并同意《Kolmira最终用户许可协议》"),
                               [this] { show_page(1); });
    page_privacy = new WizardPage(
        QStringLiteral("隐私政策"), privacy_text,
        QStringLiteral("我已阅读并同意《Kolmira隐私政策》"), [this] { accept_agreements(); },
        [this] { show_page(0); });
    // Owned by the wizard from the start, whichever page is in the layout.
    page_eula->setParent(this);
    page_privacy->setParent(this);
    page_eula->hide();
    page_privacy->hide();
    pages = {page_eula, page_privacy};
}

void FirstRunWizard::show_page(int page_index)
{
    if (page_index < 0 || page_index >= pages.size())
        return;
    // takeAt hands over the layout item but leaves the widget alone, so the item is deleted and
    // the page only hidden. Going from 0 to 1 hides the licence page, places the privacy page and,
    // as 1 == 2 - 1, changes its button's text.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->hide();
        delete item;
    }
    WizardPage *page = pages.at(page_index);
    layout->addWidget(page);
    page->show();
    current_page = page_index;
    if (page_index == pages.size() - 1)
        page->set_next_button_text(QStringLiteral("开始使用"));
}

void FirstRunWizard::accept_agreements()
{
    save_agreement_status();
    if (accepted_callback)
        accepted_callback();
    // Closing comes after the callback, so a window the callback opens is already there and Qt
    // does not see its last window close.
    close();
}

bool FirstRunWizard::save_agreement_status()
{
    const QString folder = QFileInfo(agreementRecordPath).path();
    QString error;
    // mkpath also succeeds when the folder already exists, so a repeated save gets past this step.
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("无法创建文件夹 ") + folder;
    } else {
        SaveFile file(agreementRecordPath);
        // The first step that fails fills error and skips the rest of the chain, so commitFile is
        // reached only when open and write have both succeeded.
        if (!file.open(QIODevice::WriteOnly))
            error = fileFailureReason(file);
        else if (file.write(agreementAcceptedText.toUtf8()) < 0)
            error = fileFailureReason(file);
        else if (const auto why = commitFile(file))
            error = *why;
    }
    if (!error.isEmpty()) {
        log::moduleLogger().error(QStringLiteral("无法保存同意状态: ") + error);
        return false;
    }
    return true;
}

} // namespace kolmira::app
