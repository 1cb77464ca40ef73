// SPDX-License-Identifier: GPL-3.0-or-later
// What the plate-by-plate page tests share: a page with answered dialogs and
// a recording opener, the form filled as a user types it, the board with its
// time stamps masked, and a reader of the saved report's document part.
#pragma once

#include "stages/page/caltnmainwindow.h"

#include "UI/theo_stage_form.h"
#include "support/recordingopener.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <zip.h>

namespace kolmira::stages::test {

inline const QStringList workedFields{QStringLiteral("0.5"), QStringLiteral("0.9"),
                                      QStringLiteral("0.1"), QStringLiteral("6"),
                                      QStringLiteral("0.5"), QStringLiteral("0.45"),
                                      QStringLiteral("1.4"), QStringLiteral("-0.04")};

// The page with its save dialog answering `answer` and the desktop replaced by
// a recorder (opener.asked, opener.answer).
class PageFixture
{
public:
    PageFixture()
    {
        page.dialogs().saveFile = [this](QWidget *parent, const QString &caption,
                                         const QString &fileName, const QString &filter) {
            dialogs << QStringList{caption, fileName, filter};
            parents << parent;
            return answer;
        };
    }

    Ui::theo_stage_ui &form() { return page.ui(); }

    // xf, xd, xw, alpha, rectifying slope and intercept, stripping slope and intercept.
    void fill(const QStringList &fields)
    {
        const QList<QLineEdit *> edits{form().lineEdit_XF_LK,       form().lineEdit_XD_LK,
                                       form().lineEdit_XW_LK,       form().lineEdit_alpha,
                                       form().lineEdit_distill_k,   form().lineEdit_distill_b,
                                       form().lineEdit_stripping_k, form().lineEdit_stripping_b};
        for (int i = 0; i < edits.size(); ++i)
            edits[i]->setText(fields.value(i));
    }

    QString board() { return form().plainTextEdit_display->toPlainText(); }

    bool buttonsEnabled()
    {
        for (QPushButton *b : {form().pushButton_cal, form().pushButton_savedocx,
                               form().pushButton_savecurve, form().pushButton_exit})
            if (!b->isEnabled())
                return false;
        return true;
    }

    caltnMainWindow page;
    kolmira::test::RecordingOpener opener;
    QString answer;
    QList<QStringList> dialogs;
    QList<QWidget *> parents;
};

// The text with every asctime stamp replaced by "<stamp>".
inline QString masked(const QString &text)
{
    static const QRegularExpression stamp(
        QStringLiteral("(Mon|Tue|Wed|Thu|Fri|Sat|Sun) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|"
                       "Nov|Dec) [ 123]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}"));
    QString out = text;
    return out.replace(stamp, QStringLiteral("<stamp>"));
}

// One member of a zip package, or a null array.
inline QByteArray zipMember(const QString &path, const char *name)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return {};
    QByteArray data;
    zip_stat_t st;
    if (zip_stat(archive, name, 0, &st) == 0) {
        if (zip_file_t *file = zip_fopen(archive, name, 0)) {
            data.resize(static_cast<qsizetype>(st.size));
            if (zip_fread(file, data.data(), st.size) != static_cast<zip_int64_t>(st.size))
                data.clear();
            zip_fclose(file);
        }
    }
    zip_close(archive);
    return data;
}

} // namespace kolmira::stages::test
