// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up routines of the program: fonts, agreement texts and the
// first-run decision. Every path is relative to the working directory.
#pragma once

#include <QString>

#include <optional>

class QApplication;

namespace kolmira::app {

inline const QString regular_font_path = QStringLiteral("fonts/SourceHanSansSC-Regular.otf");
inline const QString bold_font_path = QStringLiteral("fonts/SourceHanSansSC-Bold.otf");
inline const QString logo_path = QStringLiteral("logo//main.png");
inline const QString eula_path = QStringLiteral("LICENSE//EULA.txt");
inline const QString privacy_path = QStringLiteral("PrivacyPolicy//隐私政策.txt");
inline const QString agreement_record_path = QStringLiteral("LICENSE//agreement_accepted.txt");
inline const QString agreement_accepted_text = QStringLiteral("accepted");
// The family the forms and style sheets name; it is mapped onto the family
// actually registered from the font files.
inline const QString form_font_family = QStringLiteral("Source Han Sans SC");

// Registers both font files and answers the family of the regular ("r"/"R")
// or bold ("b"/"B") file; nothing for a file that gave no family or for any
// other mode. The font files are collections of several CJK faces: the
// Simplified Chinese family is preferred so that glyphs take their Chinese
// forms, and "Source Han Sans SC" is substituted by it.
std::optional<QString> load_fonts(const QString &mode);

// Makes the bold family at 9 points the application font; false when the
// bold file gave no family (the font then stays the toolkit's default).
bool set_font(QApplication &app);

// The whole file as UTF-8 text, or a bracketed note of what went wrong.
QString load_text_file(const QString &filePath);

// True when the agreement wizard must be shown: no record, a record whose
// content is not exactly "accepted", or a record that cannot be read.
bool check_first_run();

} // namespace kolmira::app
