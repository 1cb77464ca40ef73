// SPDX-License-Identifier: GPL-3.0-or-later
// What a test program would have handed to the desktop (UI/opener.h): put in
// place for the life of the object, it records every URL and answers as told.
#pragma once

#include "UI/opener.h"

#include <QList>
#include <QUrl>

namespace kolmira::test {

class RecordingOpener
{
public:
    RecordingOpener()
        : m_previous(ui::setUrlOpener([this](const QUrl &url) {
            asked << url;
            return answer;
        }))
    {}
    ~RecordingOpener() { ui::setUrlOpener(m_previous); }
    RecordingOpener(const RecordingOpener &) = delete;
    RecordingOpener &operator=(const RecordingOpener &) = delete;

    QList<QUrl> asked;  // in order
    bool answer = true; // what the desktop answers

private:
    ui::UrlOpener m_previous;
};

} // namespace kolmira::test
