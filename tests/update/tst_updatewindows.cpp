// SPDX-License-Identifier: GPL-3.0-or-later
// The check window and the update dialog as the user meets them, run by the
// entry points against the loopback server: each road to its result word,
// status line and closing time, the dialog's looks and choices, an early
// close, and the entry points' answers.
#include "loopback.h"

#include "support/artifacts.h"

#include "update/networkchecker.h"
#include "update/updatechecker.h"
#include "update/updatecheckerwindow.h"
#include "update/updateclient.h"
#include "update/updatedialog.h"
#include "update/updatelog.h"
#include "update/updatequery.h"

#include "common/error.h"
#include "common/log.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace kolmira;
using namespace kolmira::test;
using namespace kolmira::update;

namespace {

// The text is glued from two literals around the flag, and the closing "}}" ends latest_version
// and then the whole object. A slip in the pieces would not raise an error here: parsing would
// fail and object() would return an empty object.
QJsonObject offer(bool forced)
{
    return QJsonDocument::fromJson(QByteArray(R"({"success": true, "has_update": true,
        "current_version": "Kolmira_v1.5.1.202601",
        "latest_version": {"version": "Kolmira_v1.6.0.202609",
                           "changelog": "塔板布置图支持双溢流；修正若干问题",
                           "force_update": )")
                                   + (forced ? "true" : "false") + "}}")
        .object();
}

// The offer as the query reads it from the service's answer; nothing when
// the answer is refused.
std::optional<UpdateInfo> infoOf(const QJsonObject &answer)
{
    // Going back to bytes and through readAnswer() gives the dialog tests the same reading rules
    // as a real answer, rather than a hand-filled structure.
    const AnswerReading reading = readAnswer("application/json", QJsonDocument(answer).toJson());
    if (reading.kind != AnswerReading::Kind::Update)
        return std::nullopt;
    return reading.update;
}

// Whether a label shows all of its text: it has the height its lines need
// at its width, and it lies inside its window.
bool showsWhole(const QLabel *label)
{
    // The label's rectangle is moved into window coordinates, since its own geometry is relative
    // to its parent and could not be compared with the window's rectangle.
    const QRect inWindow(label->mapTo(label->window(), QPoint(0, 0)), label->size());
    const int needed = label->wordWrap() ? label->heightForWidth(label->width())
                                         : label->sizeHint().height();
    // A wrapped label needs no width test, because heightForWidth() already accounts for its line
    // breaks. An unwrapped one is measured as a single line, with 4 pixels of tolerance.
    const bool wideEnough = label->wordWrap()
                            || QFontMetrics(label->font()).horizontalAdvance(label->text())
                                   <= label->contentsRect().width() + 4;
    // This compares geometry only; a sibling painted over the label would go unnoticed.
    return label->height() >= needed && wideEnough && label->window()->rect().contains(inWindow);
}

// Returns the first top-level widget of the type, or null. With visibleOnly false it also finds
// hidden ones, which the leftover checks at the end of a run depend on. T needs Q_OBJECT for
// qobject_cast.
template<typename T>
T *topLevel(bool visibleOnly)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *t = qobject_cast<T *>(w); t && (!visibleOnly || t->isVisible()))
            return t;
    }
    return nullptr;
}

// An empty name means no picture is wanted. The image is saved in the current directory and then
// handed to keepArtifact(); a failure of either gives a warning, so a picture cannot fail a test.
void grabTo(QWidget *widget, const QString &name)
{
    if (name.isEmpty())
        return;
    const QString file = QDir::current().filePath(name);
    if (!widget->grab().save(file) || !test::keepArtifact(file, name))
        qWarning("could not keep %s", qPrintable(name));
}

// Watches the check window and the dialog while an entry point runs: what
// the window showed, when its result came and when it hid; acts on the
// dialog as the user would.
class Watcher : public QObject
{
public:
    // Runs once, for the first dialog seen, from the event loop turn after it was noticed. Set it
    // before calling an entry point, because the entry point blocks until the check is over.
    std::function<void(UpdateDialog *)> onDialog;
    // Milliseconds from the window's first showing to closing it; -1 leaves it open.
    int closeWindowAfterMs = -1;
    QString windowPng; // grabbed when the window first shows
    QString resultPng; // grabbed once its result is there
    QString dialogPng;

    // From here on the fields are findings. They are copies of what the widgets held, since the
    // widgets are gone when the entry point returns, and they keep the first occurrence if one
    // watcher sees two runs.
    bool windowShown = false;
    QString finalStatus;
    QString finalStatusStyle;
    QString finalStatusTip;
    bool finalStatusWrapped = false;
    // Measured when the result is found, while the label still has its real size.
    bool finalStatusWhole = false;
    // Times are milliseconds on m_clock, and -1 means it has not happened. The result is noticed
    // by polling, so this value can be a little late, whereas hiddenAt comes from the event
    // itself.
    qint64 resultAt = -1;
    qint64 hiddenAt = -1;
    // Set if any tick saw a query object, and never cleared again.
    bool hadUpdateChecker = false;
    bool dialogSeen = false;
    // The value -1 stands for no finished dialog; it differs from QDialog::Rejected, which is 0,
    // and QDialog::Accepted, which is 1.
    int dialogCode = -1;
    std::optional<QString> resultAction;

    // Polling starts at once and is served by whichever event loop the entry point runs. A watcher
    // must therefore exist before the call it is to observe.
    Watcher()
    {
        m_clock.start();
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        m_timer.start(5);
    }

    // The hide is caught as an event because the window may be destroyed before the next tick
    // could look at it. Returning false passes every event on, so the window behaves as if
    // unwatched.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && hiddenAt < 0 && watched == m_window)
            hiddenAt = m_clock.elapsed();
        return false;
    }

private:
    void tick()
    {
        // Hidden windows are looked at too, so that the filter can be installed before the first
        // showing and a result can still be read after hiding.
        auto *window = topLevel<UpdateCheckerWindow>(false);
        // m_window is a QPointer and turns null when its window dies. The window of a second run
        // is thus recognised as new even if it gets the old address, and each window receives the
        // filter once.
        if (window && window != m_window) {
            m_window = window;
            window->installEventFilter(this);
        }
        if (window && window->isVisible() && !windowShown) {
            windowShown = true;
            m_shownAt = m_clock.elapsed();
            grabTo(window, windowPng);
        }
        if (window) {
            hadUpdateChecker = hadUpdateChecker || window->update_checker;
            // The result and the label are read in the same turn. The window must therefore have
            // its final text in place by the time control returns to the event loop after the
            // result is set.
            if (window->update_result && resultAt < 0) {
                resultAt = m_clock.elapsed();
                finalStatus = window->status_label->text();
                finalStatusStyle = window->status_label->styleSheet();
                finalStatusTip = window->status_label->toolTip();
                finalStatusWrapped = window->status_label->wordWrap();
                finalStatusWhole = showsWhole(window->status_label);
                grabTo(window, resultPng);
            }
            // The delay counts from the first showing, not from the watcher's start, so slow
            // construction does not eat into it.
            if (closeWindowAfterMs >= 0 && windowShown && window->isVisible()
                && m_clock.elapsed() - m_shownAt >= closeWindowAfterMs) {
                // Cleared before close(), so a later tick cannot ask a second time.
                closeWindowAfterMs = -1;
                window->close();
            }
        }
        // Unlike the window, the dialog counts only once visible, because it is grabbed and
        // operated right away.
        auto *dialog = topLevel<UpdateDialog>(true);
        if (dialog && !dialogSeen) {
            dialogSeen = true;
            grabTo(dialog, dialogPng);
            // The code and the choice are taken while the signal is being delivered, when the
            // dialog is certain to exist.
            connect(dialog, &QDialog::finished, this, [this, dialog](int code) {
                dialogCode = code;
                resultAction = dialog->result_action;
            });
            // The action is put off until tick() has returned, as it may end the dialog. The
            // guarded pointer covers a dialog destroyed in between, in which case nothing is done.
            QPointer<UpdateDialog> guard(dialog);
            QTimer::singleShot(0, this, [this, guard] {
                if (guard && onDialog)
                    onDialog(guard);
            });
        }
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    // Meaningful only once windowShown is true.
    qint64 m_shownAt = 0;
    QPointer<UpdateCheckerWindow> m_window;
};

// An absent result becomes "-", which keeps it apart from an empty string in the tables.
QString word(const Result &result)
{
    return result ? *result : QStringLiteral("-");
}

} // namespace

// One loopback world serves the whole class: it is started once, then entered and left around each
// row. Within a test the order is fixed: scenario() scripts the server, then the watcher is built,
// then the entry point runs and blocks, and the findings are compared last.
class TestUpdateWindows : public QObject
{
    Q_OBJECT

    LoopbackWorld m_world;

    // Settings for a scenario: "down" (no resolver answers), "no update",
    // "error" (the service fails), "offered", "forced".
    UpdateSettings scenario(const QString &name)
    {
        // A name that matches nothing below, such as "off", yields the world's own settings and a
        // default reply. The caller then makes its changes.
        UpdateSettings s = m_world.settings();
        const bool down = name == QLatin1String("down");
        // Only "down" points the resolver probe at a closed port. The other scenarios pass the
        // connectivity test through the loopback resolver and so reach the query.
        s.dnsProbes = {
            DnsProbe{QStringLiteral("127.0.0.1"), down ? closedPort() : m_world.resolverPort()}};
        ScriptedReply reply;
        if (name == QLatin1String("no update"))
            reply.body = R"({"success": true, "has_update": false})";
        else if (name == QLatin1String("error"))
            reply.status = 500;
        else if (name == QLatin1String("offered") || name == QLatin1String("forced"))
            reply.body = QJsonDocument(offer(name == QLatin1String("forced"))).toJson();
        else if (name == QLatin1String("slow"))
            reply.silent = true;
        else if (name == QLatin1String("incomplete"))
            reply.body = R"({"success": true, "has_update": true, "current_version": "v1",
                             "latest_version": {"version": "v2"}})";
        // The padding is blanks after a complete JSON object, so the answer stays well-formed and
        // can fail by its slowness alone. The 400 blanks at 100 ms each take 40 seconds, against a
        // deadline of 2.5.
        if (name == QLatin1String("trickle")) {
            // Complete headers, then a byte every 100 ms for far longer than
            // the query's deadline.
            reply.body = R"({"success": true, "has_update": false})" + QByteArray(400, ' ');
            reply.trickleMs = 100;
            s.queryDeadlineMs = 2500;
        }
        // The client is given a different certificate authority from the server's, so the TLS
        // handshake fails on the client's side.
        if (name == QLatin1String("untrusted"))
            s.ssl = m_world.pki().trustingOtherCa();
        // Scripting the server is a side effect of asking for settings, so this must run before
        // the entry point even when a test changes the settings afterwards.
        m_world.server().script(QStringLiteral("/api/check-update"), reply);
        return s;
    }

private slots:
    void initTestCase()
    {
        // start() reports failure as text and success as an empty string, which lets QVERIFY2
        // print the cause.
        const QString failure = m_world.start();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // Runs before each data row. Logging is set up after the world is entered; the tests later
    // look for the log files by relative paths under Log.
    void init()
    {
        QVERIFY(m_world.enter());
        log::setup_logging();
    }

    // QTest calls this after a failed row as well, so one failure does not leak its world into the
    // next row.
    void cleanup() { m_world.leave(); }

    void roads_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("action"); // on the dialog
        QTest::addColumn<QString>("result");
        // The status line once the result is there, always shown whole; ending
        // in "*": its start.
        QTest::addColumn<QString>("status");
        // Only the network failure is red. A failed query keeps the ordinary colour, as the
        // program goes on after it.
        QTest::addColumn<bool>("red");
        // The delays are 300 ms after a failure and 150 ms after "no update". They repeat the
        // settings' values, which roads() compares first.
        QTest::addColumn<int>("closeDelay"); // -1: closes at once
        QTest::addColumn<int>("dialogCode"); // -1: no dialog
        // "-" means the dialog ended without a choice. Rows without a dialog leave this empty, and
        // it is then not compared.
        QTest::addColumn<QString>("resultAction");
        // The file name also decides the moment of the picture; roads() sorts it out by its
        // beginning and ending.
        QTest::addColumn<QString>("png");

        const auto row = [](const char *name, const char *scenario, const char *action,
                            const char *result, const char *status, bool red, int closeDelay,
                            int dialogCode, const char *resultAction, const char *png) {
            QTest::newRow(name) << QString::fromUtf8(scenario) << QString::fromUtf8(action)
                                << QString::fromUtf8(result) << QString::fromUtf8(status) << red
                                << closeDelay << dialogCode << QString::fromUtf8(resultAction)
                                << QString::fromUtf8(png);
        };
        const int accepted = QDialog::Accepted;
        const int rejected = QDialog::Rejected;
        row("network down", "down", "", "network_error", "网络连接失败，无法检查更新，即将退出软件",
            true, 300, -1, "", "update-check-down.png");
        row("no update", "no update", "", "no_update", "已是最新版本，正在进入软件", false, 150, -1,
            "", "update-check.png");
        row("query fails", "error", "", "error", "检查更新失败: 更新服务返回 HTTP 状态 500", false,
            300, -1, "", "update-check-error.png");
        // The expected text stops at an asterisk because what follows comes from the TLS library
        // and is not fixed here.
        row("query fails with a long text", "untrusted", "", "error",
            "检查更新失败: 更新服务的证书未通过验证，无法确认服务的身份: SSL handshake failed*",
            false, 300, -1, "", "update-check-long-error.png");
        row("answer lacks a field", "incomplete", "", "error",
            "检查更新失败: 更新服务的回答不完整: latest_version.changelog*", false, 300, -1, "",
            "update-check-incomplete.png");
        // The figure in the message is the scenario's deadline of 2500 ms, turned into seconds.
        row("service trickles past the deadline", "trickle", "", "error",
            "检查更新失败: 连接更新服务超时 (2.5 秒内没有回答)*", false, 300, -1, "", "");
        row("offered, 确认", "offered", "confirm", "continue", "", false, -1, accepted, "confirm",
            "update-dialog.png");
        row("offered, 前往官网", "offered", "website", "continue", "", false, -1, accepted,
            "website", "");
        // A browser that fails to open leaves the dialog usable. Closing it afterwards counts as
        // "confirm", not as the web site choice that did not work.
        row("offered, browser fails, then closed", "offered", "website fails", "continue", "",
            false, -1, accepted, "confirm", "");
        // Closing by the title bar is an accepted answer and the program continues, unlike Esc in
        // the next row, which rejects and ends it.
        row("offered, title-bar close", "offered", "close", "continue", "", false, -1, accepted,
            "confirm", "");
        row("offered, Esc", "offered", "esc", "exit", "", false, -1, rejected, "-", "");
        // With a forced update no choice leads to "continue": accepted or rejected, the result is
        // "exit". The choice itself is still recorded.
        row("forced, 前往官网", "forced", "website", "exit", "", false, -1, accepted, "website",
            "update-dialog-forced.png");
        row("forced, title-bar close", "forced", "close", "exit", "", false, -1, accepted,
            "confirm", "");
        row("forced, Esc", "forced", "esc", "exit", "", false, -1, rejected, "-", "");
    }

    void roads()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, action);
        QFETCH(QString, result);
        QFETCH(QString, status);
        QFETCH(bool, red);
        QFETCH(int, closeDelay);
        QFETCH(int, dialogCode);
        QFETCH(QString, resultAction);
        QFETCH(QString, png);

        // QFETCH has just declared a local variable with the name of the member function, so the
        // call needs this-> to compile.
        UpdateSettings s = this->scenario(scenario);
        // The table's close delays are written as plain numbers. These two lines fail first if the
        // settings drift away from them.
        QCOMPARE(s.failureCloseMs, 300);
        QCOMPARE(s.noUpdateCloseMs, 150);
        m_world.desktop()->openerWorks = action != QLatin1String("website fails");
        // The row stops here, before an entry point is called, if the settings fail the loopback
        // test.
        QVERIFY(onlyLoopback(s));

        Watcher watcher;
        // "update-check.png" ends in "check.png" and is taken at the first showing.
        // "update-check-down.png" has a further dash, so it is taken at the result. A name
        // containing "dialog" goes to the dialog.
        watcher.windowPng = png.endsWith(QLatin1String("check.png")) ? png : QString();
        watcher.resultPng = png.startsWith(QLatin1String("update-check-")) ? png : QString();
        watcher.dialogPng = png.contains(QLatin1String("dialog")) ? png : QString();
        // Noted inside the callback, as the dialog no longer exists when the entry point returns.
        bool stayedOpen = false;
        watcher.onDialog = [&](UpdateDialog *dialog) {
            if (action == QLatin1String("confirm")) {
                dialog->confirm_btn->click();
            } else if (action.startsWith(QLatin1String("website"))) {
                // click() runs the button's handler before returning. The visibility read right
                // after it therefore tells whether a failed opening closed the dialog.
                dialog->website_btn->click();
                if (action == QLatin1String("website fails")) {
                    stayedOpen = dialog->isVisible();
                    dialog->close();
                }
            } else if (action == QLatin1String("close")) {
                dialog->close();
            } else if (action == QLatin1String("esc")) {
                // Sent as a real key press, so it takes the dialog's own Esc handling rather than
                // the road of close().
                QTest::keyClick(dialog, Qt::Key_Escape);
            }
        };
        QElapsedTimer clock;
        clock.start();
        // Blocks until the window and any dialog are finished; meanwhile the watcher works from
        // the event loop inside.
        QCOMPARE(word(check_for_updates(s)), result);
        // The check ends within the query's deadline, whatever the service does.
        QVERIFY2(clock.elapsed() < s.queryDeadlineMs + s.failureCloseMs + 3000,
                 qPrintable(QString::number(clock.elapsed())));

        QVERIFY(watcher.windowShown);
        QVERIFY(watcher.hiddenAt >= 0);
        // Rows that end in a dialog leave the status empty, because their window closes without a
        // closing message to compare.
        if (!status.isEmpty()) {
            // Shown whole, wrapped when longer than the line; the tooltip
            // repeats a wrapped text.
            if (status.endsWith(QLatin1Char('*')))
                QVERIFY2(watcher.finalStatus.startsWith(status.chopped(1)),
                         qPrintable(watcher.finalStatus));
            else
                QCOMPARE(watcher.finalStatus, status);
            // The status line must wrap a long text, not shorten it with an ellipsis.
            QVERIFY2(!watcher.finalStatus.contains(QChar(0x2026)), qPrintable(watcher.finalStatus));
            QVERIFY2(watcher.finalStatusWhole, qPrintable(watcher.finalStatus));
            QCOMPARE(watcher.finalStatusTip,
                     watcher.finalStatusWrapped ? watcher.finalStatus : QString());
        }
        if (status.endsWith(QLatin1Char('*')))
            QVERIFY(watcher.finalStatusWrapped);
        // Compared in each row, so red must also be absent wherever it is not expected.
        QCOMPARE(watcher.finalStatusStyle.contains(QLatin1String("#E74C3C")), red);
        if (closeDelay >= 0) {
            // The result is seen up to a tick or more late, which makes the measured wait come out
            // short; hence 15 ms of allowance. For a delay of 150 ms, waits from 135 up to 1650 ms
            // pass.
            const qint64 waited = watcher.hiddenAt - watcher.resultAt;
            QVERIFY2(waited >= closeDelay - 15 && waited < closeDelay + 1500,
                     qPrintable(QString::number(waited)));
        }
        // No query is made once the network is known to be down.
        QCOMPARE(watcher.hadUpdateChecker, scenario != QLatin1String("down"));
        // A dialog must appear exactly in the rows that name a code for it.
        QCOMPARE(watcher.dialogSeen, dialogCode >= 0);
        QCOMPARE(watcher.dialogCode, dialogCode);
        if (dialogCode >= 0)
            QCOMPARE(word(watcher.resultAction), resultAction);
        // The address is recorded for a failing browser too. The list holds one entry, so a second
        // attempt to open the site would fail the row.
        if (action.startsWith(QLatin1String("website")))
            QCOMPARE(m_world.desktop()->opened, QList<QUrl>{s.websiteUrl});
        if (action == QLatin1String("website fails")) {
            QVERIFY(stayedOpen);
            QCOMPARE(m_world.desktop()->messages,
                     QStringList{QStringLiteral("错误|无法打开官网: 无法打开默认浏览器")});
            QVERIFY(updateLogMessages(QStringLiteral("ERROR"))
                        .contains(QStringLiteral("打开官网失败: 无法打开默认浏览器")));
        } else {
            QCOMPARE(m_world.desktop()->messages, QStringList());
        }
        if (scenario == QLatin1String("error"))
            QVERIFY(updateLogMessages(QStringLiteral("ERROR"))
                        .contains(QStringLiteral("显示错误信息: 更新服务返回 HTTP 状态 500")));
        // The log keeps every failure's reason as the window shows it.
        const QString failed = QStringLiteral("检查更新失败: ");
        // The window's prefix is cut off and the log's own prefix put in its place, so the
        // remaining reason must match to the last character.
        if (watcher.finalStatus.startsWith(failed))
            QVERIFY(updateLogMessages(QStringLiteral("ERROR"))
                        .contains(QStringLiteral("显示错误信息: ")
                                  + watcher.finalStatus.mid(failed.size())));
        QVERIFY(updateLogMessages(QStringLiteral("INFO"))
                    .contains(QStringLiteral("更新检查完成，结果: ") + result));
        // Nothing of the check is left behind.
        QVERIFY(!topLevel<UpdateCheckerWindow>(false));
        // Hidden widgets are searched as well, so a dialog that was merely hidden and not
        // destroyed is caught.
        QVERIFY(!topLevel<UpdateDialog>(false));
    }

    // The two rows close the window in different phases. With "down" the connectivity test fails
    // and waits before another attempt; with "slow" the resolver answers and the query hangs on a
    // service that says nothing.
    void earlyClose_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<int>("closeAfterMs");

        QTest::newRow("during the connectivity test") << "down" << 100;
        QTest::newRow("during the query") << "slow" << 200;
    }

    void earlyClose()
    {
        QFETCH(QString, scenario);
        QFETCH(int, closeAfterMs);

        UpdateSettings s = this->scenario(scenario);
        // Workers that would otherwise take long: a silent service, slow probes.
        s.queryTimeoutMs = 20000;
        // With 20 seconds for both waits, a close that did not interrupt the worker would overrun
        // the 3 second bound below by a wide margin.
        s.attemptPauseMs = 20000;
        QVERIFY(onlyLoopback(s));
        Watcher watcher;
        watcher.closeWindowAfterMs = closeAfterMs;
        QElapsedTimer clock;
        clock.start();
        // Closing early leaves no result word, and the simple answer for no result is false.
        QCOMPARE(check_for_updates_simple(s), false);
        // Closing cancels the workers and joins them; nothing waits out a time-out.
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
        // An absent result is logged as None, not as an empty string.
        QVERIFY(updateLogMessages(QStringLiteral("INFO"))
                    .contains(QStringLiteral("更新检查完成，结果: None")));
        QVERIFY(!topLevel<UpdateCheckerWindow>(false));
    }

    // Each row holds the answers of both entry points. The word columns list what each callback
    // received, joined by commas: "-" is a call without a result word, and an empty column means
    // the callback was not called.
    void entryPoints_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<bool>("throwInFailure");
        QTest::addColumn<bool>("simple");
        QTest::addColumn<bool>("withCallback");
        QTest::addColumn<QString>("successWords");
        QTest::addColumn<QString>("failureWords");
        QTest::addColumn<QString>("mainLog"); // a record of dcmain.log

        const auto row = [](const char *name, const char *scenario, bool throwInFailure,
                            bool simple, bool withCallback, const char *successWords,
                            const char *failureWords, const char *mainLog) {
            QTest::newRow(name) << QString::fromUtf8(scenario) << throwInFailure << simple
                                << withCallback << QString::fromUtf8(successWords)
                                << QString::fromUtf8(failureWords) << QString::fromUtf8(mainLog);
        };
        // A skipped check still calls the success callback, with no result, and both entry points
        // let the program start. The reason goes to the main log, at INFO when no service is named
        // and at ERROR when an option is unusable.
        row("no service named", "off", false, true, true, "-", "",
            "INFO - 未配置更新服务，跳过更新检查");
        row("an unusable option", "invalid", false, true, true, "-", "",
            "ERROR - 更新服务配置无效，跳过更新检查: KOLMIRA_UPDATE_APP_ID");
        row("no update", "no update", false, true, true, "no_update", "", "");
        row("network down", "down", false, false, false, "", "network_error", "");
        // The exception does not reach the caller. The success callback is then called with
        // "error" and the answer turns true, though the same network failure without an exception
        // answers false.
        row("failure callback throws", "down", true, false, true, "error", "network_error", "");
    }

    void entryPoints()
    {
        QFETCH(QString, scenario);
        QFETCH(bool, throwInFailure);
        QFETCH(bool, simple);
        QFETCH(bool, withCallback);
        QFETCH(QString, successWords);
        QFETCH(QString, failureWords);
        QFETCH(QString, mainLog);

        UpdateSettings s = this->scenario(scenario);
        if (scenario == QLatin1String("off"))
            s.updateUrl = QUrl();
        if (scenario == QLatin1String("invalid"))
            s.appId = QStringLiteral("1");
        // Without a service URL the settings are exempt, since no check runs with them.
        QVERIFY(onlyLoopback(s) || scenario == QLatin1String("off"));

        Watcher watcher;
        // Both entry points run on the same settings, one after the other. The watcher's findings
        // come from the first run that showed a window.
        QCOMPARE(check_for_updates_simple(s), simple);
        QStringList successes;
        QStringList failures;
        const bool answer = check_for_updates_with_callback(
            s, [&](const Result &r) { successes.append(word(r)); },
            [&](const Result &r) {
                // The word is noted before throwing, so the list shows the call even in the row
                // where it ends in an exception.
                failures.append(word(r));
                if (throwInFailure)
                    throw Error(QStringLiteral("回调失败"));
            });
        QCOMPARE(answer, withCallback);
        QCOMPARE(successes.join(QLatin1Char(',')), successWords);
        QCOMPARE(failures.join(QLatin1Char(',')), failureWords);

        // For the two skipped scenarios no window may appear and the update log may not even be
        // created.
        const bool runs = scenario != QLatin1String("off") && scenario != QLatin1String("invalid");
        QCOMPARE(watcher.windowShown, runs);
        QCOMPARE(QFile::exists(QStringLiteral("Log/update.log")), runs);
        QFile main(QStringLiteral("Log/dcmain.log"));
        // The main log has to exist in each row, also where nothing was written to it.
        QVERIFY(main.open(QIODevice::ReadOnly));
        const QString mainText = QString::fromUtf8(main.readAll());
        // A row without an expected record demands an empty main log, so a stray message there
        // fails the test.
        if (!mainLog.isEmpty())
            QVERIFY2(mainText.contains(QStringLiteral(" - module - ") + mainLog),
                     qPrintable(mainText));
        else
            QCOMPARE(mainText, QString());
        if (throwInFailure)
            QVERIFY(updateLogMessages(QStringLiteral("ERROR"))
                        .contains(QStringLiteral("更新检查过程出错: 回调失败")));
    }

    void anUpdateLogThatCannotOpenStopsNothing()
    {
        // A plain file where the log folder belongs.
        log::resetForTests();
        // Logging is reset before this, because on Windows a log file still open would keep its
        // folder from being removed.
        QVERIFY(QDir(QStringLiteral("Log")).removeRecursively());
        QFile plain(QStringLiteral("Log"));
        // With a file named Log in place, no path below Log can be created or opened. The write
        // confirms that the obstacle is really there.
        QVERIFY(plain.open(QIODevice::WriteOnly) && plain.write("x") == 1);
        plain.close();

        UpdateSettings s = scenario(QStringLiteral("no update"));
        QVERIFY(onlyLoopback(s));
        Watcher watcher;
        QCOMPARE(check_for_updates_simple(s), true);
        QVERIFY(watcher.windowShown);
        QCOMPARE(watcher.finalStatus, QStringLiteral("已是最新版本，正在进入软件"));
        // One request reached the service, so the check was carried out in full and not skipped
        // for want of a log.
        QCOMPARE(m_world.server().requests().size(), 1);
    }

    void dialogLooks_data()
    {
        // Kept as JSON text because null, a string and a number must be told apart, which a bool
        // column could not do.
        QTest::addColumn<QString>("forceUpdate"); // JSON text, "" when absent
        QTest::addColumn<bool>("forced");

        QTest::newRow("absent") << "" << false;
        QTest::newRow("false") << "false" << false;
        QTest::newRow("null") << "null" << false;
        QTest::newRow("true") << "true" << true;
        // Only JSON true forces: a service that sends texts or numbers does
        // not end the program by accident.
        QTest::newRow("the text \"false\"") << "\"false\"" << false;
        QTest::newRow("one") << "1" << false;
    }

    void dialogLooks()
    {
        QFETCH(QString, forceUpdate);
        QFETCH(bool, forced);

        QJsonObject answer = offer(false);
        // Qt's JSON objects are values, so this is a copy. Changes to it count only once it is
        // inserted back into the answer below.
        QJsonObject latest = answer.value(QStringLiteral("latest_version")).toObject();
        latest.remove(QStringLiteral("force_update"));
        // QJsonDocument holds an array or an object. The bare value is therefore wrapped in
        // brackets, parsed as an array of one, and taken out again at index 0.
        if (!forceUpdate.isEmpty())
            latest.insert(QStringLiteral("force_update"),
                          QJsonDocument::fromJson("[" + forceUpdate.toUtf8() + "]").array().at(0));
        answer.insert(QStringLiteral("latest_version"), latest);
        const std::optional<UpdateInfo> info = infoOf(answer);
        QVERIFY(info);

        // The scenario supplies settings only. The dialog takes its content from the info, and no
        // query is made.
        UpdateDialog dialog(*info, scenario(QStringLiteral("offered")));
        // show() returns at once, unlike exec(). It has to come before the visibility checks,
        // since children of a hidden dialog report themselves as not visible.
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Kolmira 更新提示"));
        // Equal minimum and maximum sizes are what make the dialog fixed.
        QCOMPARE(dialog.minimumSize(), QSize(500, 350));
        QCOMPARE(dialog.maximumSize(), QSize(500, 350));
        QVERIFY(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(dialog.force_update_label->text(),
                 QStringLiteral("是否强制更新: ")
                     + (forced ? QStringLiteral("是") : QStringLiteral("否")));
        QCOMPARE(dialog.force_update_label->styleSheet().contains(QLatin1String("#E74C3C")), forced);
        QCOMPARE(dialog.force_update_label->styleSheet().contains(QLatin1String("#27AE60")),
                 !forced);
        // A forced update offers no way to confirm and carry on; the web site button is always
        // there.
        QCOMPARE(dialog.confirm_btn->isVisible(), !forced);
        QVERIFY(dialog.website_btn->isVisible());
        QCOMPARE(dialog.confirm_btn->size(), QSize(80, 35));
        QCOMPARE(dialog.website_btn->size(), QSize(100, 35));
        // The row: "确认" left of "前往官网" when shown, both centred.
        if (!forced)
            QVERIFY(dialog.confirm_btn->geometry().right() < dialog.website_btn->geometry().left());
        const int middle = dialog.width() / 2;
        // A hidden button is outside the layout and its geometry says nothing, so it is left out
        // of the row when the update is forced.
        const QRect row = forced ? dialog.website_btn->geometry()
                                 : dialog.confirm_btn->geometry().united(
                                     dialog.website_btn->geometry());
        // QRect::center() rounds to whole pixels, hence the tolerance of 2.
        QVERIFY(qAbs(row.center().x() - middle) <= 2);
        // The family has to appear in double quotes, the form in which cssString() writes it.
        QVERIFY(dialog.styleSheet().contains(QLatin1String("font-family: \"")
                                             + dialog.regular_font_family + QLatin1Char('"')));
    }

    void dialogShowsOutsideTextAsPlainCappedText()
    {
        QJsonObject answer = offer(false);
        // The tags take 8 characters and the nines 100, so the 108 characters exceed the version's
        // cap of 64. The notes likewise run well past their cap of 2000.
        const QString version = QStringLiteral("<b>v</b>") + QString(100, QLatin1Char('9'));
        const QString changelog = QStringLiteral("<img src=\"https://127.0.0.1/x.png\">")
                                  + QString(3000, QLatin1Char('n'));
        QJsonObject latest = answer.value(QStringLiteral("latest_version")).toObject();
        latest.insert(QStringLiteral("version"), version);
        latest.insert(QStringLiteral("changelog"), changelog);
        answer.insert(QStringLiteral("latest_version"), latest);
        const std::optional<UpdateInfo> info = infoOf(answer);
        QVERIFY(info);

        UpdateDialog dialog(*info, scenario(QStringLiteral("offered")));
        // QLabel guesses the format by default and would render such tags, so each label has to be
        // set to plain text explicitly. The search covers labels added to the dialog later.
        for (QLabel *label : dialog.findChildren<QLabel *>())
            QCOMPARE(label->textFormat(), Qt::PlainText);
        // The cap applies to the outside text alone; the label's own prefix is not counted.
        QCOMPARE(dialog.latest_version_label->text(),
                 QStringLiteral("最新版本: ") + version.left(64) + QChar(0x2026));
        QCOMPARE(dialog.changelog_label->text(),
                 QStringLiteral("更新说明: ") + changelog.left(2000) + QChar(0x2026));
        QCOMPARE(dialog.current_version_label->text(),
                 QStringLiteral("当前版本: Kolmira_v1.5.1.202601"));
    }

    // An answer the dialog could not show is refused where it is read, with
    // the field it lacks; no dialog is built from it.
    void anIncompleteAnswerIsRefusedBeforeTheDialog()
    {
        QJsonObject answer = offer(false);
        QJsonObject latest = answer.value(QStringLiteral("latest_version")).toObject();
        latest.remove(QStringLiteral("version"));
        answer.insert(QStringLiteral("latest_version"), latest);
        const AnswerReading reading = readAnswer("application/json", QJsonDocument(answer).toJson());
        QCOMPARE(reading.kind, AnswerReading::Kind::Failure);
        // The error names the field by its path, with a dot between the object and its member.
        QCOMPARE(reading.error, QStringLiteral("更新服务的回答不完整: latest_version.version"));
        QVERIFY(!infoOf(answer));
    }

    void changeNotesReachable_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("forced");
        // One and two lines have to fit without scrolling, while 40 have to scroll. newRow()
        // copies the name, so the temporary string behind qPrintable() may die at the end of the
        // statement.
        for (const int n : {1, 2, 8, 40})
            QTest::newRow(qPrintable(QString::number(n) + QStringLiteral(" lines"))) << n << false;
        QTest::newRow("40 lines, forced") << 40 << true;
    }

    // The heading and the lines around the notes are whole in the fixed
    // dialog; the notes scroll, and scrolling reaches every line.
    void changeNotesReachable()
    {
        QFETCH(int, lines);
        QFETCH(bool, forced);

        QStringList notes;
        for (int i = 1; i <= lines; ++i)
            notes << QStringLiteral("第 %1 条: 塔板布置图支持双溢流").arg(i);
        // Filled by hand, without going through readAnswer(). Forty notes come to 750 characters
        // with their line breaks, below the 2000 at which the dialog cuts, so the label can be
        // compared with the whole text further down.
        UpdateInfo info;
        info.currentVersion = QStringLiteral("Kolmira_v1.5.1.202601");
        info.latestVersion = QStringLiteral("Kolmira_v1.6.0.202609");
        info.changelog = notes.join(QLatin1Char('\n'));
        info.forced = forced;
        UpdateDialog dialog(info, scenario(QStringLiteral("offered")));
        dialog.show();
        // The geometry below is reliable only after the window has been shown and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.size(), QSize(500, 350));

        for (QLabel *label :
             {dialog.title_label, dialog.current_version_label, dialog.latest_version_label,
              dialog.force_update_label, dialog.tip_label})
            QVERIFY2(showsWhole(label), qPrintable(label->text()));
        QVERIFY(dialog.title_label->height() >= dialog.title_label->sizeHint().height());
        for (QPushButton *button : {dialog.confirm_btn, dialog.website_btn}) {
            // The confirm button is hidden for a forced update and has no place in the layout to
            // check.
            if (!button->isVisible())
                continue;
            // geometry() is relative to the parent. These comparisons hold while the buttons and
            // the notes area share the dialog as parent; after nesting they would need mapTo().
            QVERIFY(dialog.rect().contains(button->geometry()));
            QVERIFY(!button->geometry().intersects(dialog.changelog_area->geometry()));
        }
        QVERIFY(dialog.changelog_area->geometry().top()
                >= dialog.force_update_label->geometry().bottom());
        QVERIFY(dialog.changelog_area->geometry().bottom() < dialog.tip_label->geometry().top());

        // The notes: every line laid out at the area's width, none cut at
        // the side, and the scroll range spanning the whole text.
        QScrollArea *area = dialog.changelog_area;
        QCOMPARE(area->widget(), dialog.changelog_label);
        QLabel *label = dialog.changelog_label;
        QCOMPARE(label->text(), QStringLiteral("更新说明: ") + info.changelog);
        QVERIFY(label->wordWrap());
        // A label no wider than the viewport cannot be cut at the side, and wrapping then turns
        // long lines into extra height.
        QVERIFY(label->width() <= area->viewport()->width());
        QVERIFY(label->height() >= label->heightForWidth(label->width()));
        QScrollBar *bar = area->verticalScrollBar();
        // The furthest scroll position plus one viewport must cover the label's height, or its
        // last lines could not be reached.
        QVERIFY(bar->maximum() + area->viewport()->height() >= label->height());
        // At least one whole line of notes is on view.
        QVERIFY(area->viewport()->height() >= QFontMetrics(label->font()).lineSpacing() + 10);
        const int lineHeight = QFontMetrics(label->font()).lineSpacing();
        for (int i = 0; i < lines; ++i) {
            // Scrolled to the line, it lies in the viewport.
            const int y = 5 + i * lineHeight;
            // The point is the middle of the line, and the vertical margin is half a line plus one
            // pixel. The area thus scrolls until the line's full height is in view.
            area->ensureVisible(label->width() / 2, y + lineHeight / 2, 0, lineHeight / 2 + 1);
            // Scrolling moves the label up, so its y is negative or zero. Adding it turns the
            // line's place in the label into its place in the viewport: 645 in a label at -600 is
            // 45.
            const int top = label->y() + y;
            QVERIFY2(top >= 0 && top + lineHeight <= area->viewport()->height() + 1,
                     qPrintable(QStringLiteral("line %1: %2").arg(i + 1).arg(top)));
        }
        // A maximum of 0 means there is no range to scroll.
        if (lines == 1 || lines == 2)
            QCOMPARE(bar->maximum(), 0); // short notes show without scrolling
        if (lines == 40 && !forced)
            grabTo(&dialog, QStringLiteral("update-dialog-40-notes.png"));
    }

    void checkWindowLooks()
    {
        // The window is built but not shown, and the test does not run its event loop. What is
        // compared is therefore the state the constructor leaves.
        UpdateCheckerWindow window(scenario(QStringLiteral("no update")));
        QCOMPARE(window.windowTitle(), QStringLiteral("Kolmira 更新检查器"));
        QCOMPARE(window.minimumSize(), QSize(300, 200));
        QCOMPARE(window.maximumSize(), QSize(300, 200));
        QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Without this attribute set to false, closing the check window as the last one open could
        // make Qt quit the application before the main program appears.
        QVERIFY(!window.testAttribute(Qt::WA_QuitOnClose));
        QCOMPARE(window.title_label->text(), QStringLiteral("Kolmira 更新检查"));
        QCOMPARE(window.title_label->font().family(), window.bold_font_family);
        QCOMPARE(window.title_label->font().pointSize(), 12);
        QVERIFY(window.title_label->font().bold());
        QCOMPARE(window.status_label->text(), QStringLiteral("正在检查网络连接..."));
        QCOMPARE(window.status_label->font().pointSize(), 10);
        // A range whose minimum and maximum are both 0 makes QProgressBar show a moving bar
        // instead of a percentage.
        QCOMPARE(window.progress_bar->maximum(), 0); // busy
        QVERIFY(window.styleSheet().contains(QLatin1String("font-family: \"")
                                             + window.regular_font_family + QLatin1Char('"')));
        QVERIFY(!window.regular_font_family.isEmpty());
        QVERIFY(!window.bold_font_family.isEmpty());
        // No event has been processed since construction, so the delayed start cannot have
        // happened yet. Processing events earlier in this test would break the check.
        QVERIFY(!window.network_checker); // the test starts 5 ms after construction
    }
};

// Widgets need a QApplication, which this macro creates before running the slots. The moc output
// is included after it because the test class lives in this source file.
QTEST_MAIN(TestUpdateWindows)
#include "tst_updatewindows.moc"
