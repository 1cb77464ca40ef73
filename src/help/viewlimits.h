// SPDX-License-Identifier: GPL-3.0-or-later
// What the web view accepts as a page.
//
// The view turns the HTML it is given into a data: address of the
// percent-encoded UTF-8 and drops, without a word, an address longer than
// 2 MiB, keeping the page it showed. The size is measured before the
// hand-over, so that a page too large is reported instead.
#pragma once

#include <QString>

namespace kolmira::help {

// The most percent-encoded bytes a page may take (the address also holds
// "data:text/html;charset=UTF-8,").
inline constexpr qsizetype maxEncodedPageBytes = 2 * 1024 * 1024 - 30;

// The length of html.toUtf8().toPercentEncoding(), counted without making it.
qsizetype percentEncodedSize(const QString &html);

bool fitsInView(const QString &html);

} // namespace kolmira::help
