// SPDX-License-Identifier: GPL-3.0-or-later
#include "cjkfonts.h"

#include "scratchfolder.h"

#include "UI/fonts.h"

#include <QFont>

namespace kolmira::test {

// Registers both font files of the run folder and substitutes their family for the forms' one.
QString useProgramFonts()
{
    const QString dir = runDir() + QLatin1Char('/');
    ui::registerFontFile(dir + ui::regularFontPath);
    // The bold file's registration alone decides the family answered.
    const auto family = ui::preferredFamily(ui::registerFontFile(dir + ui::boldFontPath));
    if (!family)
        return QString();
    QFont::insertSubstitution(ui::formFontFamily, *family);
    return *family;
}

} // namespace kolmira::test
