// SPDX-License-Identifier: GPL-3.0-or-later
// The first-run wizard: the user reads and accepts the licence agreement and
// then the privacy policy before the main window is shown.
#pragma once

#include <QWidget>

#include <functional>

class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace kolmira::app {

class WizardPage : public QWidget
{
    Q_OBJECT
public:
    using Callback = std::function<void()>;

    WizardPage(const QString &title, const QString &text, const QString &agree_text,
               Callback next_callback = {}, Callback back_callback = {});

    void next();
    void back();
    void update_next_button_state();
    void set_next_button_text(const QString &text);

    QRadioButton *agree_radio = nullptr;
    QPushButton *next_button = nullptr; // absent on a page without a next action
    QPushButton *backButton = nullptr;  // absent on a page without a back action

private:
    Callback next_callback;
    Callback back_callback;
};

class FirstRunWizard : public QWidget
{
    Q_OBJECT
public:
    FirstRunWizard(const QString &eula_text, const QString &privacy_text,
                   std::function<void()> accepted_callback);

    void create_pages(const QString &eula_text, const QString &privacy_text);
    void show_page(int page_index);
    void accept_agreements();
    // Writes the agreement record; answers whether it was written.
    bool save_agreement_status();

    int current_page = 0;
    WizardPage *page_eula = nullptr;
    WizardPage *page_privacy = nullptr;
    QList<WizardPage *> pages;

private:
    std::function<void()> accepted_callback;
    QVBoxLayout *layout = nullptr;
};

} // namespace kolmira::app
