// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up routines of the program: agreement texts and the first-run
// decision (the fonts are UI/fonts.h). Every path is relative to the working
// directory.
#pragma once

#include <QString>

class QCoreApplication;

namespace kolmira::app {

inline const QString logoPath = QStringLiteral("logo//main.png");
inline const QString eulaPath = QStringLiteral("LICENSE//EULA.txt");
inline const QString privacyPath = QStringLiteral("PrivacyPolicy//隐私政策.txt");
inline const QString agreementRecordPath = QStringLiteral("LICENSE//agreement_accepted.txt");
inline const QString agreementAcceptedText = QStringLiteral("accepted");

// The whole file as UTF-8 text, or a bracketed note of what went wrong.
QString load_text_file(const QString &filePath);

// True when the agreement wizard must be shown: no record, a record whose
// content is not exactly "accepted", or a record that cannot be read.
bool check_first_run();

// Loads Qt's own Chinese catalogue ("qtbase_zh_CN" from Qt's translations
// folder) into app, so that file dialogs, message-box buttons and system
// error texts read in Chinese. Answers false, and changes nothing, when the
// catalogue is not installed: the program then runs with Qt's English texts.
bool installQtTranslation(QCoreApplication &app);

} // namespace kolmira::app
