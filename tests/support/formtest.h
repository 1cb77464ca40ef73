// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the tests that look at a form as its user does: the words a
// rich text shows, the runs it is set in, the program's typeface, a desktop
// icon theme of the test's own, and pictures kept for a look by eye.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

namespace kolmira::test {

// What the user sees of a text that may be rich text: its document's words.
inline QString visibleText(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument doc;
    doc.setHtml(text);
    return doc.toPlainText();
}

// One run of a rich text: its words and the font they are set in.
struct Run
{
    QString text;
    QStringList families;
    qreal pointSize;
    QColor colour;
};

inline QList<Run> richRuns(const QString &html)
{
    QTextDocument doc;
    doc.setHtml(html);
    QList<Run> runs;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            runs.append({f.text(), f.charFormat().fontFamilies().toStringList(),
                         f.charFormat().fontPointSize(), f.charFormat().foreground().color()});
        }
    }
    return runs;
}

// The forms' typeface, Source Han Sans SC, as Noto Sans CJK (the same
// typeface under another name), bold at 9 points as the program sets it, so
// that renderings and measured widths are the user's.
inline void useFormFont()
{
    const QString bold = QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc");
    if (QFile::exists(bold))
        QFontDatabase::addApplicationFont(bold);
    const QString family = QStringLiteral("Source Han Sans SC");
    QFont::insertSubstitution(family, QStringLiteral("Noto Sans CJK SC"));
    QFont appFont(family, 9);
    appFont.setBold(true);
    QApplication::setFont(appFont);
}

// A desktop icon theme that holds the named icons (16 x 16 squares) while it
// lives; the theme in force before comes back after it.
class IconThemeForTest
{
public:
    explicit IconThemeForTest(const QStringList &icons)
        : m_oldPaths(QIcon::themeSearchPaths())
        , m_oldTheme(QIcon::themeName())
    {
        const QString dir = m_dir.filePath(QStringLiteral("kolmiratest/actions"));
        QDir().mkpath(dir);
        QFile index(m_dir.filePath(QStringLiteral("kolmiratest/index.theme")));
        if (index.open(QIODevice::WriteOnly))
            index.write("[Icon Theme]\nName=kolmiratest\nDirectories=actions\n\n"
                        "[actions]\nSize=16\nContext=Actions\nType=Fixed\n");
        index.close();
        QImage square(16, 16, QImage::Format_ARGB32);
        square.fill(Qt::darkBlue);
        for (const QString &icon : icons)
            m_ready = square.save(dir + QLatin1Char('/') + icon + QStringLiteral(".png"))
                      && m_ready;
        m_ready = m_ready && m_dir.isValid();
        QIcon::setThemeSearchPaths({m_dir.path()});
        QIcon::setThemeName(QStringLiteral("kolmiratest"));
    }
    ~IconThemeForTest()
    {
        QIcon::setThemeName(m_oldTheme);
        QIcon::setThemeSearchPaths(m_oldPaths);
    }
    IconThemeForTest(const IconThemeForTest &) = delete;
    IconThemeForTest &operator=(const IconThemeForTest &) = delete;

    bool isReady() const { return m_ready; }

private:
    QTemporaryDir m_dir;
    QStringList m_oldPaths;
    QString m_oldTheme;
    bool m_ready = true;
};

// Saves a picture under the name in the test's working folder and, when
// KOLMIRA_ARTIFACTS_DIR names a folder, there too; answers whether all went.
inline bool keepPicture(const QPixmap &picture, const QString &name)
{
    if (picture.isNull() || !picture.save(name))
        return false;
    const QString artifacts = qEnvironmentVariable("KOLMIRA_ARTIFACTS_DIR");
    if (artifacts.isEmpty())
        return true;
    return QDir().mkpath(artifacts) && picture.save(QDir(artifacts).filePath(name));
}

} // namespace kolmira::test
