// SPDX-License-Identifier: GPL-3.0-or-later
// Where every page's save dialog opens, on a machine with and without a
// documents folder: always an absolute path in a folder that exists, never in
// the run folder; after a save, in that file's folder; after a failed save,
// still somewhere that exists.
#include "condition/page/conditionpage.h"
#include "stages/page/caltnmainwindow.h"
#include "stages/page/figmainwindow.h"
#include "stages/page/jllplotwidget.h"
#include "stages/page/shortcutpage.h"
#include "tray/page/drawrequest.h"
#include "tray/page/tbmainwindow.h"

#include "UI/dialogs.h"
#include "UI/savefolders.h"

#include "support/scratchfolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

using namespace kolmira;
using ui::SaveDialogKind;

namespace {

// What one dialog was asked to show.
struct Asked
{
    int calls = 0;
    QString caption;
    QString start;
};

// Opens one page's save dialog once; the dialog answers `answer`.
using OpenDialog = std::function<void(const QString &answer)>;

// True when path is folder or lies inside it.
bool isUnder(const QString &path, const QString &folder)
{
    const QString f = QFileInfo(folder).canonicalFilePath();
    const QString p = QFileInfo(path).canonicalFilePath();
    return !f.isEmpty() && !p.isEmpty() && (p == f || p.startsWith(f + QLatin1Char('/')));
}

// HOME set to a fresh folder, with or without "Documents", while it lives.
class FreshHome
{
public:
    explicit FreshHome(bool withDocuments)
        : m_home(qgetenv("HOME"))
        , m_config(qgetenv("XDG_CONFIG_HOME"))
    {
        if (withDocuments)
            QDir(m_dir.path()).mkdir(QStringLiteral("Documents"));
        qputenv("HOME", QFile::encodeName(m_dir.path()));
        qunsetenv("XDG_CONFIG_HOME");
    }
    ~FreshHome()
    {
        qputenv("HOME", m_home);
        if (m_config.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_config);
    }
    FreshHome(const FreshHome &) = delete;
    FreshHome &operator=(const FreshHome &) = delete;

    QString path(const QString &name = QString()) const
    {
        return name.isEmpty() ? m_dir.path() : QDir(m_dir.path()).filePath(name);
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_home;
    QByteArray m_config;
};

} // namespace

class TestSaveDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The run folder of this test: its working directory, as the program's
        // is; the build's run folder must not be proposed either.
        m_runFolders = {QDir::currentPath(), test::runDir()};
        m_condition = std::make_unique<condition::ConditionPage>();
        m_tray = std::make_unique<tray::tbMainWindow>();
        m_plates = std::make_unique<stages::caltnMainWindow>();
        m_graphical = std::make_unique<stages::FigMainWindow>();
        m_shortcut = std::make_unique<stages::IntegratedMainWindow>();

        const auto recorder = [this](const QString &answer) {
            return [this, answer](QWidget *, const QString &caption, const QString &start,
                                  const QString &) {
                ++m_asked.calls;
                m_asked.caption = caption;
                m_asked.start = start;
                return answer;
            };
        };
        m_open[SaveDialogKind::ConditionDrawing] = [this, recorder](const QString &answer) {
            condition::choose_savepath(m_condition->ui(), m_condition->state(), recorder(answer));
        };
        m_open[SaveDialogKind::TrayDrawing] = [this, recorder](const QString &answer) {
            tray::tb_choose_savepath(m_tray->ui(), m_tray->state(), recorder(answer));
        };
        m_open[SaveDialogKind::PlateReport] = [this, recorder](const QString &answer) {
            m_plates->dialogs().saveFile = recorder(answer);
            m_plates->choose_docx_save_path();
        };
        m_open[SaveDialogKind::PlateStaircase] = [this, recorder](const QString &answer) {
            m_plates->dialogs().saveFile = recorder(answer);
            m_plates->choose_jieti_save_path();
        };
        m_open[SaveDialogKind::GraphicalDrawing] = [this, recorder](const QString &answer) {
            m_graphical->dialogs().saveFile = recorder(answer);
            m_graphical->choose_fig_save_path();
        };
        m_open[SaveDialogKind::GraphicalReport] = [this, recorder](const QString &answer) {
            m_graphical->dialogs().saveFile = recorder(answer);
            m_graphical->choose_docx_save_path();
        };
        m_open[SaveDialogKind::ShortcutReport] = [this, recorder](const QString &answer) {
            m_shortcut->hooks.dialogs.saveFile = recorder(answer);
            m_shortcut->choose_docx_save_path();
        };
        m_open[SaveDialogKind::ChartPicture] = [this, recorder](const QString &answer) {
            m_shortcut->jililan_widget->dialogs.saveFile = recorder(answer);
            m_shortcut->jililan_widget->dialogs.message = [](QWidget *, ui::MessageIcon,
                                                             const QString &, const QString &) {};
            m_shortcut->jililan_widget->saveFigure();
        };
    }

    void cleanupTestCase()
    {
        // The table as checked, for a person to read.
        const QString artifacts = qEnvironmentVariable("KOLMIRA_ARTIFACTS_DIR");
        if (artifacts.isEmpty())
            return;
        QVERIFY(QDir().mkpath(artifacts));
        QSaveFile file(QDir(artifacts).filePath(QStringLiteral("保存对话框起始位置.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(m_table.join(QLatin1Char('\n')).toUtf8() + '\n');
        QVERIFY(file.commit());
    }

    void startPath_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("withDocuments");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("fileName");
        const struct
        {
            const char *row;
            SaveDialogKind kind;
            QString caption;
            QString fileName;
        } dialogs[] = {
            {"condition drawing", SaveDialogKind::ConditionDrawing, condition::saveDialogCaption,
             condition::saveDialogFileName},
            {"tray drawing", SaveDialogKind::TrayDrawing, tray::saveDialogCaption,
             tray::saveDialogFileName},
            {"plate-by-plate report", SaveDialogKind::PlateReport, stages::saveDialogCaption,
             stages::reportFileName},
            {"plate-by-plate staircase", SaveDialogKind::PlateStaircase, stages::saveDialogCaption,
             stages::staircaseFileName},
            {"graphical drawing", SaveDialogKind::GraphicalDrawing, stages::figSaveCaption,
             stages::figDrawingFileName},
            {"graphical report", SaveDialogKind::GraphicalReport, stages::figSaveCaption,
             stages::figReportFileName},
            {"shortcut report", SaveDialogKind::ShortcutReport, stages::docxDialogCaption,
             stages::docxDialogFileName},
            {"chart picture", SaveDialogKind::ChartPicture, QStringLiteral("保存图片"),
             QStringLiteral("吉利兰图.png")},
        };
        for (const auto &d : dialogs) {
            for (const bool documents : {true, false})
                QTest::addRow("%s, %s", d.row, documents ? "Documents" : "no Documents")
                    << static_cast<int>(d.kind) << documents << d.caption << d.fileName;
        }
    }

    // The first dialog of a run: the documents folder when there is one, else
    // home; then the folder of a file saved; a save that failed leaves it.
    void startPath()
    {
        QFETCH(int, kind);
        QFETCH(bool, withDocuments);
        QFETCH(QString, caption);
        QFETCH(QString, fileName);
        const auto dialogKind = static_cast<SaveDialogKind>(kind);
        FreshHome home(withDocuments);
        ui::forgetSavedFiles();

        m_asked = {};
        m_open.at(dialogKind)(QString()); // cancelled
        QCOMPARE(m_asked.calls, 1);
        QCOMPARE(m_asked.caption, caption);
        const QFileInfo start(m_asked.start);
        QVERIFY2(start.isAbsolute(), qPrintable(m_asked.start));
        QVERIFY2(QFileInfo(start.absolutePath()).isDir(), qPrintable(m_asked.start));
        for (const QString &run : m_runFolders)
            QVERIFY2(!isUnder(start.absolutePath(), run), qPrintable(m_asked.start));
        QCOMPARE(start.fileName(), fileName);
        QCOMPARE(start.absolutePath(),
                 withDocuments ? home.path(QStringLiteral("Documents")) : home.path());
        m_table << caption + QLatin1Char('\t') + m_asked.start;

        // A cancelled dialog and a path that was chosen but never written
        // change nothing.
        m_open.at(dialogKind)(home.path(QStringLiteral("gone/") + fileName));
        m_open.at(dialogKind)(QString());
        QCOMPARE(m_asked.start, start.filePath());

        // A file written there: the next dialog of this kind opens beside it,
        // the other kinds stay where they were.
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("out")));
        ui::noteSavedFile(dialogKind, home.path(QStringLiteral("out/") + fileName));
        m_open.at(dialogKind)(QString());
        QCOMPARE(m_asked.start, home.path(QStringLiteral("out/") + fileName));
        for (const auto &[other, open] : m_open) {
            if (other == dialogKind)
                continue;
            open(QString());
            QCOMPARE(QFileInfo(m_asked.start).absolutePath(), start.absolutePath());
        }

        // That folder taken away: the dialog opens at the start again, never
        // in a folder that is not there.
        QVERIFY(QDir(home.path(QStringLiteral("out"))).removeRecursively());
        m_open.at(dialogKind)(QString());
        QCOMPARE(QFileInfo(m_asked.start).absolutePath(), start.absolutePath());
    }

    // A home that is the run folder itself, without documents, and a file
    // written into the run folder: the dialogs still open elsewhere.
    void neverTheRunFolder()
    {
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(QDir::currentPath()));
        ui::forgetSavedFiles();
        ui::noteSavedFile(SaveDialogKind::ChartPicture,
                          QDir::current().filePath(QStringLiteral("吉利兰图.png")));
        const QString noted = ui::saveDialogStartPath(SaveDialogKind::ChartPicture,
                                                      QStringLiteral("吉利兰图.png"));
        const QString fresh = ui::saveDialogStartPath(SaveDialogKind::ShortcutReport,
                                                      QStringLiteral("a.docx"));
        qputenv("HOME", home);
        ui::forgetSavedFiles();
        for (const QString &start : {noted, fresh}) {
            QVERIFY2(QFileInfo(start).isAbsolute(), qPrintable(start));
            QVERIFY2(QFileInfo(QFileInfo(start).absolutePath()).isDir(), qPrintable(start));
            QVERIFY2(!isUnder(QFileInfo(start).absolutePath(), QDir::currentPath()),
                     qPrintable(start));
        }
    }

    // Qt's dialog opens in the start path's folder, not in the working
    // directory, with the default name filled in.
    void standardDialogOpensAtTheStart()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QString seenFolder;
        QStringList seenFiles;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                seenFolder = dialog->directory().absolutePath();
                seenFiles = dialog->selectedFiles();
                dialog->reject();
            }
        });
        closer.start(20);
        const QString answer = ui::standardSaveFileDialog()(
            nullptr, QStringLiteral("选择文件保存位置"),
            QDir(folder.path()).filePath(QStringLiteral("塔板布置图.dxf")),
            QStringLiteral("图形文件 (*.dxf)"));
        QCOMPARE(answer, QString());
        QCOMPARE(seenFolder, QFileInfo(folder.path()).absoluteFilePath());
        QCOMPARE(seenFiles,
                 QStringList{QDir(folder.path()).filePath(QStringLiteral("塔板布置图.dxf"))});
    }

private:
    QStringList m_runFolders;
    std::unique_ptr<condition::ConditionPage> m_condition;
    std::unique_ptr<tray::tbMainWindow> m_tray;
    std::unique_ptr<stages::caltnMainWindow> m_plates;
    std::unique_ptr<stages::FigMainWindow> m_graphical;
    std::unique_ptr<stages::IntegratedMainWindow> m_shortcut;
    std::map<SaveDialogKind, OpenDialog> m_open;
    Asked m_asked;
    QStringList m_table;
};

QTEST_MAIN(TestSaveDialogs)
#include "tst_savedialogs.moc"
