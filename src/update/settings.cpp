// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings.h"

#include "buildconfig.h"

#include "UI/opener.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace kolmira::update {

namespace {

// Turns the build's option texts into an UpdateSettings and judges whether the result can be used.
// buildSettings() passes the compiled-in texts to settingsFromOptions(), which splits, trims and
// parses them but reports no error, so a malformed address travels on in the settings. validate()
// is the step that finds it and names the option at fault, and it stops at the first one.
QStringList splitList(const QString &text)
{
    QStringList items;
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("[;,]")));
    for (const QString &part : parts) {
        const QString item = part.trimmed();
        // Doubled and trailing separators leave empty pieces, which are dropped: "a; b,,c;" gives
        // a, b and c.
        if (!item.isEmpty())
            items.append(item);
    }
    return items;
}

QUrl parseUrl(const QString &text)
{
    const QString trimmed = text.trimmed();
    // StrictMode leaves a malformed address invalid instead of repairing it, so that isHttpsUrl()
    // can refuse it.
    return trimmed.isEmpty() ? QUrl() : QUrl(trimmed, QUrl::StrictMode);
}

bool isHttpsUrl(const QUrl &url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

bool isIpv4Literal(const QString &text)
{
    QHostAddress address;
    // The round trip rejects the forms inet_aton would also take ("1.2.3",
    // leading zeros): a probe address is written as four decimal numbers.
    return address.setAddress(text) && address.protocol() == QAbstractSocket::IPv4Protocol
           && address.toString() == text;
}

SettingsVerdict invalid(const char *option, const QString &reason)
{
    return {SettingsState::Invalid, QString::fromLatin1(option), reason};
}

} // namespace

QSslConfiguration UpdateSettings::tlsConfiguration() const
{
    QSslConfiguration tls = ssl ? *ssl : QSslConfiguration::defaultConfiguration();
    // Set last and on a copy, so it overrides whatever verify mode the given configuration carries
    // and leaves that configuration unchanged.
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return tls;
}

std::function<bool(const QUrl &)> UpdateSettings::defaultWebsiteOpener()
{
    return [](const QUrl &url) { return ui::openUrl(url); };
}

UpdateSettings settingsFromOptions(const BuildOptions &options)
{
    UpdateSettings settings;
    settings.appId = options.appId.trimmed();
    settings.updateUrl = parseUrl(options.url);
    settings.websiteUrl = parseUrl(options.website);
    for (const QString &address : splitList(options.dnsProbes))
        settings.dnsProbes.append(DnsProbe{address});
    for (const QString &url : splitList(options.httpProbes))
        settings.httpProbes.append(QUrl(url, QUrl::StrictMode));
    return settings;
}

UpdateSettings buildSettings()
{
    // The order must follow the members of BuildOptions. All five are QString, so two swapped
    // texts would still compile.
    return settingsFromOptions({QString::fromUtf8(KOLMIRA_UPDATE_URL_TEXT),
                                QString::fromUtf8(KOLMIRA_UPDATE_WEBSITE_URL_TEXT),
                                QString::fromUtf8(KOLMIRA_UPDATE_APP_ID_TEXT),
                                QString::fromUtf8(KOLMIRA_UPDATE_DNS_PROBES_TEXT),
                                QString::fromUtf8(KOLMIRA_UPDATE_HTTP_PROBES_TEXT)});
}

SettingsVerdict validate(const UpdateSettings &settings)
{
    // Without an update URL nothing else is looked at: a wrong probe or id still gives Off, not
    // Invalid.
    if (settings.updateUrl.isEmpty())
        return {};
    const QUrl &service = settings.updateUrl;
    // The path is compared exactly, so "/api/check-update/" with a closing slash is refused.
    if (!isHttpsUrl(service) || service.path() != QLatin1String("/api/check-update")
        || service.hasQuery() || service.hasFragment())
        return invalid("KOLMIRA_UPDATE_URL",
                       QStringLiteral("须为 https 地址，路径为 /api/check-update，不带查询参数"));
    const QUrl &site = settings.websiteUrl;
    if (!isHttpsUrl(site) || !site.toString().endsWith(QLatin1Char('/')))
        return invalid("KOLMIRA_UPDATE_WEBSITE_URL", QStringLiteral("须为以 / 结尾的 https 地址"));
    // The id is matched as text, so leading zeros count: "00123" passes, "123" does not.
    static const QRegularExpression fiveDigits(QStringLiteral("^[0-9]{5}$"));
    if (!fiveDigits.match(settings.appId).hasMatch())
        return invalid("KOLMIRA_UPDATE_APP_ID", QStringLiteral("须为五位数字"));
    // Empty probe lists are valid, as neither loop then runs; with both empty, check_network()
    // answers true.
    for (const DnsProbe &probe : settings.dnsProbes) {
        if (!isIpv4Literal(probe.address) || probe.port == 0)
            return invalid("KOLMIRA_UPDATE_DNS_PROBES",
                           QStringLiteral("须为 IPv4 地址: ") + probe.address);
    }
    for (const QUrl &probe : settings.httpProbes) {
        if (!isHttpsUrl(probe))
            return invalid("KOLMIRA_UPDATE_HTTP_PROBES",
                           QStringLiteral("须为 https 地址: ") + probe.toString());
    }
    return {SettingsState::On, {}, {}};
}

} // namespace kolmira::update
