// SPDX-License-Identifier: GPL-3.0-or-later
// The update check's pure rules: which settings switch it on, what each
// result word means for the program, where the windows go, and how outside
// text reaches a label or a style sheet.
#include "update/settings.h"
#include "update/updateclient.h"
#include "update/windowlook.h"

#include <QTest>

using namespace kolmira::update;

namespace {

// This is the baseline for validate(): each row overwrites one field of it, so a verdict other
// than On can be laid to that field. The service URL carries a port, which shows that a port is
// accepted along with the fixed path.
UpdateSettings soundSettings()
{
    UpdateSettings s;
    s.appId = QStringLiteral("12345");
    s.updateUrl = QUrl(QStringLiteral("https://127.0.0.1:8443/api/check-update"));
    s.websiteUrl = QUrl(QStringLiteral("https://127.0.0.1/kolmira/"));
    s.dnsProbes = {DnsProbe{QStringLiteral("127.0.0.1")}};
    s.httpProbes = {QUrl(QStringLiteral("https://127.0.0.1/generate_204"))};
    return s;
}

} // namespace

// QTest stores column values as QVariant, so both types must be known to the meta-type system
// before addColumn() and QFETCH can use them. The macro specialises a Qt template, so it stands
// outside the unnamed namespace above.
Q_DECLARE_METATYPE(SettingsState)
Q_DECLARE_METATYPE(Result)

class TestUpdateRules : public QObject
{
    Q_OBJECT

private slots:
    // A row names the field to overwrite, the text to put there, the expected state and the build
    // option the verdict must blame. The option is empty where nothing is at fault.
    void validate_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<SettingsState>("state");
        QTest::addColumn<QString>("option");

        // Names and values go through fromUtf8() because one row holds full-width digits, which
        // Latin-1 cannot carry.
        const auto row = [](const char *name, const char *field, const char *value,
                            SettingsState state, const char *option) {
            QTest::newRow(name) << QString::fromUtf8(field) << QString::fromUtf8(value) << state
                                << QString::fromUtf8(option);
        };
        const auto on = SettingsState::On;
        const auto bad = SettingsState::Invalid;
        row("sound", "", "", on, "");
        // An empty service URL means Off, even beside unusable values. For this row validate()
        // also spoils the web site and the app id, so a check that judged those first would report
        // Invalid and fail here.
        row("no service, the rest garbage", "url", "", SettingsState::Off, "");
        // The HTTP probe list may be empty; the DNS probe of the sound settings remains.
        row("no probes", "probes", "", on, "");
        row("service over http", "url", "http://127.0.0.1/api/check-update", bad,
            "KOLMIRA_UPDATE_URL");
        row("service on another path", "url", "https://127.0.0.1/api/check", bad,
            "KOLMIRA_UPDATE_URL");
        row("service with a query", "url", "https://127.0.0.1/api/check-update?x=1", bad,
            "KOLMIRA_UPDATE_URL");
        row("service without host", "url", "https:///api/check-update", bad, "KOLMIRA_UPDATE_URL");
        row("web site without final slash", "website", "https://127.0.0.1/kolmira", bad,
            "KOLMIRA_UPDATE_WEBSITE_URL");
        row("web site over http", "website", "http://127.0.0.1/", bad, "KOLMIRA_UPDATE_WEBSITE_URL");
        row("web site empty", "website", "", bad, "KOLMIRA_UPDATE_WEBSITE_URL");
        // Five digits pass in the sound settings, so four digits and a letter in the fifth place
        // mark the limits of the rule from two sides.
        row("app id of four digits", "appId", "1234", bad, "KOLMIRA_UPDATE_APP_ID");
        row("app id with a letter", "appId", "1234a", bad, "KOLMIRA_UPDATE_APP_ID");
        // These characters count as digits in Unicode, so a test by QChar::isDigit() would let
        // them through. The rule wants ASCII 0 to 9.
        row("app id in full-width digits", "appId", "１２３４５", bad, "KOLMIRA_UPDATE_APP_ID");
        // Many address parsers read a three-part form as shorthand for a full IPv4 address. The
        // rule asks for all four numbers, which is stricter than being parseable.
        row("resolver of three numbers", "dns", "127.0.1", bad, "KOLMIRA_UPDATE_DNS_PROBES");
        row("resolver by name", "dns", "localhost", bad, "KOLMIRA_UPDATE_DNS_PROBES");
        row("resolver over IPv6", "dns", "::1", bad, "KOLMIRA_UPDATE_DNS_PROBES");
        row("HEAD probe over http", "probes", "http://127.0.0.1/", bad,
            "KOLMIRA_UPDATE_HTTP_PROBES");
    }

    void validate()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(SettingsState, state);
        QFETCH(QString, option);

        UpdateSettings s = soundSettings();
        // Strict mode keeps QUrl from mending a malformed address before the rule sees it. The
        // resolver under test is added behind a good one, so a single bad entry has to spoil the
        // whole list.
        if (field == QLatin1String("url"))
            s.updateUrl = value.isEmpty() ? QUrl() : QUrl(value, QUrl::StrictMode);
        else if (field == QLatin1String("website"))
            s.websiteUrl = value.isEmpty() ? QUrl() : QUrl(value, QUrl::StrictMode);
        else if (field == QLatin1String("appId"))
            s.appId = value;
        else if (field == QLatin1String("dns"))
            s.dnsProbes = {DnsProbe{QStringLiteral("127.0.0.1")}, DnsProbe{value}};
        else if (field == QLatin1String("probes"))
            s.httpProbes = value.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(value)};
        // The rest is made unusable here, since a row can carry a value for just one field.
        if (state == SettingsState::Off) {
            s.websiteUrl = QUrl(QStringLiteral("ftp://x"));
            s.appId = QStringLiteral("x");
        }

        // The full qualification is needed: inside this class the plain name finds the test slot,
        // which hides the function.
        const SettingsVerdict verdict = kolmira::update::validate(s);
        QCOMPARE(verdict.state, state);
        QCOMPARE(verdict.option, option);
        // A reason is present exactly when the state is Invalid; On and Off both leave it empty.
        QCOMPARE(verdict.reason.isEmpty(), state != SettingsState::Invalid);
    }

    void buildOptions()
    {
        // The order is service, web site, app id, resolvers, HTTP probes. Blanks around a value
        // are trimmed, semicolon and comma both separate entries, and empty entries vanish: the
        // resolver text ends in two commas yet yields two probes.
        const UpdateSettings s = settingsFromOptions(
            {QStringLiteral(" https://127.0.0.1/api/check-update "),
             QStringLiteral("https://127.0.0.1/"), QStringLiteral(" 12345"),
             QStringLiteral("127.0.0.1; 127.0.0.2,,"),
             QStringLiteral("https://127.0.0.1/generate_204 ; https://127.0.0.1/")});
        QCOMPARE(kolmira::update::validate(s).state, SettingsState::On);
        QCOMPARE(s.appId, QStringLiteral("12345"));
        QCOMPARE(s.dnsProbes.size(), 2);
        QCOMPARE(s.dnsProbes.at(1).address, QStringLiteral("127.0.0.2"));
        // The option text names no port, so the probe gets the standard DNS port.
        QCOMPARE(s.dnsProbes.at(1).port, quint16(53));
        QCOMPARE(s.httpProbes, (QList<QUrl>{QUrl(QStringLiteral("https://127.0.0.1/generate_204")),
                                            QUrl(QStringLiteral("https://127.0.0.1/"))}));
        // The options as a build leaves them by default: no check.
        QCOMPARE(kolmira::update::validate(settingsFromOptions({})).state, SettingsState::Off);
    }

    // The two answers differ only where there is no known word. The simple answer is true for the
    // five listed words alone, while the callback answer is false for network_error and exit
    // alone. An empty result or "later" therefore gives false and true.
    void resultMeaning_data()
    {
        QTest::addColumn<Result>("result");
        QTest::addColumn<bool>("simple");
        QTest::addColumn<bool>("withCallback");

        const auto word = [](const char *w) { return Result(QString::fromLatin1(w)); };
        QTest::newRow("network_error") << word("network_error") << false << false;
        QTest::newRow("exit") << word("exit") << false << false;
        QTest::newRow("website") << word("website") << true << true;
        QTest::newRow("confirm") << word("confirm") << true << true;
        QTest::newRow("continue") << word("continue") << true << true;
        QTest::newRow("no_update") << word("no_update") << true << true;
        QTest::newRow("error") << word("error") << true << true;
        QTest::newRow("none") << Result() << false << true;
        QTest::newRow("unknown word") << word("later") << false << true;
        // Words are compared exactly, so "Exit" is an unknown word and does not stop the callback
        // road as "exit" does.
        QTest::newRow("case matters") << word("Exit") << false << true;
    }

    void resultMeaning()
    {
        QFETCH(Result, result);
        QFETCH(bool, simple);
        QFETCH(bool, withCallback);
        QCOMPARE(simpleAnswer(result), simple);
        QCOMPARE(callbackAnswer(result), withCallback);
    }

    // The position is the screen's origin plus half the difference of the sizes. For full HD and
    // the check window that is (1920 - 300) / 2 = 810 and (1080 - 200) / 2 = 440.
    void centrePos_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("pos");

        QTest::newRow("check window, full HD")
            << QRect(0, 0, 1920, 1080) << QSize(300, 200) << QPoint(810, 440);
        QTest::newRow("dialog, full HD")
            << QRect(0, 0, 1920, 1080) << QSize(500, 350) << QPoint(710, 365);
        // Here the halves are 532.5 and 283.5, and both lose the fraction.
        QTest::newRow("odd differences round down")
            << QRect(0, 0, 1365, 767) << QSize(300, 200) << QPoint(532, 283);
        // Half of 297 - 300 is -1.5 and must become -2. Plain integer division in C++ truncates
        // toward zero and would give -1, so the rounding has to be a true floor.
        QTest::newRow("screen narrower than the window")
            << QRect(0, 0, 297, 1080) << QSize(300, 200) << QPoint(-2, 440);
        QTest::newRow("primary screen right of another")
            << QRect(1920, 100, 1920, 1080) << QSize(300, 200) << QPoint(2730, 540);
        // The origin is added after halving: -1280 + 390 = -890 and -24 + 337 = 313.
        QTest::newRow("primary screen left of the origin")
            << QRect(-1280, -24, 1280, 1024) << QSize(500, 350) << QPoint(-890, 313);
    }

    void centrePos()
    {
        QFETCH(QRect, screen);
        QFETCH(QSize, window);
        QFETCH(QPoint, pos);
        QCOMPARE(centre_pos(screen, window), pos);
    }

    // The cap counts UTF-16 units of the text itself, and the ellipsis comes on top: 65 letters at
    // a cap of 64 give 64 letters plus one ellipsis, again 65 units.
    void outsideText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("capped");

        QTest::newRow("short") << "v1.6" << 64 << "v1.6";
        QTest::newRow("exactly the cap")
            << QString(64, QLatin1Char('x')) << 64 << QString(64, QLatin1Char('x'));
        QTest::newRow("one over") << QString(65, QLatin1Char('x')) << 64
                                  << QString(64, QLatin1Char('x')) + QChar(0x2026);
        // A character outside the BMP straddling the cap is dropped whole.
        QTest::newRow("surrogate pair at the cap")
            << QString(3, QLatin1Char('x')) + QStringLiteral("😀y") << 4
            << QStringLiteral("xxx") + QChar(0x2026);
    }

    void outsideText()
    {
        QFETCH(QString, text);
        QFETCH(int, max);
        QFETCH(QString, capped);
        // For the emoji row the units are x, x, x, high surrogate, low surrogate, y. A plain cut
        // at 4 would leave half a character, so the cut moves back to 3.
        QCOMPARE(capText(text, max), capped);
    }

    void familyInStyleSheet()
    {
        // The result includes its own double quotes, so a caller puts it into a style sheet
        // without adding more.
        QCOMPARE(cssString(QStringLiteral("Source Han Sans SC")),
                 QStringLiteral("\"Source Han Sans SC\""));
        // A quote or backslash in a family name cannot end the declaration.
        QCOMPARE(cssString(QStringLiteral("A\"; color: red; \\")),
                 QStringLiteral("\"A\\\"; color: red; \\\\\""));
    }
};

// The rules under test work on values alone, so no application object is created. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestUpdateRules)
#include "tst_updaterules.moc"
