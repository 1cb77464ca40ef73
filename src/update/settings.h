// SPDX-License-Identifier: GPL-3.0-or-later
// What the start-up update check needs to know: where the update service and
// the product's web site are, how the network is probed, and how long each
// step may take. One UpdateSettings goes to the entry points and from there
// to the windows and the worker threads, so a test runs the whole check
// against its own loopback server with scaled-down waits.
//
// The build's own settings come from CMake cache options, all empty by
// default: a build that names no update service does not check for updates
// and contacts nobody.
#pragma once

#include "UI/dialogs.h"

#include <QList>
#include <QNetworkProxy>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace kolmira::update {

// A resolver probe: a TCP connection that is closed as soon as it is made.
struct DnsProbe
{
    QString address; // an IPv4 literal
    quint16 port = 53;
};

struct UpdateSettings
{
    QString appId; // five decimal digits
    QString currentVersion = QStringLiteral("Kolmira_v1.5.1.202601");
    QUrl updateUrl;            // https://host/api/check-update
    QUrl websiteUrl;           // https://host/.../
    QList<DnsProbe> dnsProbes; // tried in order
    QList<QUrl> httpProbes;    // HEAD, tried in order

    // Connectivity test.
    int dnsTimeoutMs = 500;
    int headTimeoutMs = 3000; // connection set-up and each wait for data
    int attemptPauseMs = 1000;
    // Update query: connection set-up and each wait for data.
    int queryTimeoutMs = 30000;
    // The whole query, from the request to the answer's last byte: a service
    // that trickles its answer restarts each wait above, never this one.
    int queryDeadlineMs = 60000;
    // How long stopping a worker may block the GUI thread.
    int threadTimeoutMs = 3000;
    // The check window's pacing.
    int networkStartDelayMs = 50;
    int queryStartDelayMs = 100;
    int noUpdateCloseMs = 400;
    int failureCloseMs = 2000;

    // Certificates the service and the probes are checked against; none
    // means the system's CAs (see tlsConfiguration). Nothing in the update
    // check ever ignores a TLS error.
    std::optional<QSslConfiguration> ssl;
    QNetworkProxy proxy = QNetworkProxy(QNetworkProxy::DefaultProxy);

    // Opens the web site in the user's browser; answers whether that worked.
    std::function<bool(const QUrl &)> openWebsite = defaultWebsiteOpener();
    // The warning box of a failed "前往官网".
    ui::MessageBox message = ui::standardMessageBox();

    // ssl, or the system's CAs; the peer is verified either way. Resolved
    // when a request is made, so that settings can exist before the
    // application object.
    QSslConfiguration tlsConfiguration() const;

    static std::function<bool(const QUrl &)> defaultWebsiteOpener(); // ui::openUrl
};

// The update check's build options as texts; lists separated by ';' (as
// CMake writes them) or ','.
struct BuildOptions
{
    QString url;
    QString website;
    QString appId;
    QString dnsProbes;
    QString httpProbes;
};

// Settings with the defaults and the options, blanks around each value
// removed; the resolvers on port 53.
UpdateSettings settingsFromOptions(const BuildOptions &options);

// The settings this build was configured with (the KOLMIRA_UPDATE_* cache
// options).
UpdateSettings buildSettings();

enum class SettingsState {
    Off,    // no update service named: the check does not run
    On,     // everything the check needs is there and sound
    Invalid // a service is named but some option is unusable: the check does not run
};

struct SettingsVerdict
{
    SettingsState state = SettingsState::Off;
    QString option; // the build option at fault (Invalid only)
    QString reason; // what is wrong with it (Invalid only)
};

// Off for an empty update URL. On needs an https update URL with the path
// "/api/check-update" and no query, an https web site ending in "/", a
// five-digit application id, IPv4 literals as resolver probes and https
// addresses as HEAD probes.
SettingsVerdict validate(const UpdateSettings &settings);

} // namespace kolmira::update
