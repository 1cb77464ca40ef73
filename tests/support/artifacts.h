// SPDX-License-Identifier: GPL-3.0-or-later
// Files a person looks at after the run: an end-to-end test that produces a
// user's file also leaves a copy in $KOLMIRA_ARTIFACTS_DIR when that is set.
#pragma once

#include <QString>

namespace kolmira::test {

// Copies file there under name, replacing an older copy; true when the
// variable is not set or the copy was made.
bool keepArtifact(const QString &file, const QString &name);

} // namespace kolmira::test
