// SPDX-License-Identifier: GPL-3.0-or-later
// The update query's worker thread: one GET to the update service, one of
// three signals, within the query's deadline.
#pragma once

#include "settings.h"
#include "updatequery.h"
#include "worker.h"

namespace kolmira::update {

class UpdateChecker : public Worker
{
    Q_OBJECT

public:
    // The service, TLS, proxy and time-outs come from settings.
    UpdateChecker(const QString &app_id, const QString &current_version,
                  const UpdateSettings &settings);

    const QString app_id;
    const QString current_version;

signals:
    // Exactly one of these is emitted, as the last act of the thread.
    void update_found(const kolmira::update::UpdateInfo &update_info);
    void no_update();
    void error_occurred(const QString &error_msg);

protected:
    void run() override;

private:
    UpdateSettings m_settings;
};

} // namespace kolmira::update
