// SPDX-License-Identifier: GPL-3.0-or-later
// The program's fonts and the one registration of each font file.
//
// Registering a 20 MB font collection costs tens of milliseconds and adds the
// same faces to the font database again, so every font file is registered
// once per process and the families it gave are remembered. Everything that
// needs a font file goes through here: the start-up (bold family, 9 points),
// the help viewer (regular family, 12 points), the update check's windows,
// and a chart that names its font.
//
// The two files beside the program are Noto Sans CJK collections under the
// names the program looks for (Noto Sans CJK is the same typeface as Source
// Han Sans). Of the families of a collection the Simplified Chinese one,
// "Noto Sans CJK SC", is taken, so that glyphs get their Chinese forms, and
// "Source Han Sans SC", the family the forms and style sheets name, is mapped
// onto it. A library that picks its fonts itself (the charts) does not follow
// that mapping: give it the family load_fonts answers by name.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QApplication;

namespace kolmira::ui {

// Relative to the working directory, like every resource of the program.
inline const QString regularFontPath = QStringLiteral("fonts/SourceHanSansSC-Regular.otf");
inline const QString boldFontPath = QStringLiteral("fonts/SourceHanSansSC-Bold.otf");

// The family the forms and style sheets name.
inline const QString formFontFamily = QStringLiteral("Source Han Sans SC");

// Registers the font file with the application font database, once per file
// and process (the same file reached through another path counts as the same
// file), and answers the families it gave; none for a file that is missing or
// holds no usable font. A missing file is not remembered, so it is registered
// once it is there. Needs the application object; safe from any thread.
QStringList registerFontFile(const QString &path);

// The family the program uses of those a file gave: the Simplified Chinese
// one of a CJK collection, else the first; nothing when there are none.
std::optional<QString> preferredFamily(const QStringList &families);

// Registers both font files and answers the family of the regular ("r"/"R")
// or bold ("b"/"B") file; nothing for a file that gave no family or for any
// other mode. A family found also becomes the one "Source Han Sans SC" stands
// for; while no file gave one, the application's default family stands for
// it (see standForFormFamily).
std::optional<QString> load_fonts(const QString &mode);

// The family the application font resolves to: the toolkit's default until
// set_font makes the bold family the application font.
QString defaultFamily();

// Makes "Source Han Sans SC", the family the forms and style sheets name,
// stand for the bundled family given; without one (the files are missing),
// for the application's default family, so that no window takes whatever
// font the system's font configuration matches to that name. Once a bundled
// family stands for it, it is kept.
void standForFormFamily(const std::optional<QString> &bundled);

// Makes the bold family at 9 points the application font; false when the
// bold file gave no family (the font then stays the toolkit's default).
bool set_font(QApplication &app);

} // namespace kolmira::ui
