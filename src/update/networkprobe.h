// SPDX-License-Identifier: GPL-3.0-or-later
// One pass of the connectivity test.
#pragma once

namespace kolmira::update {

class CancelFlag;
struct UpdateSettings;

// Answers whether the network can be reached. The resolver probes are tried
// in order, a TCP connection each (closed at once, nothing sent); the first
// that connects answers true. Otherwise the HEAD probes are tried in order,
// and the first that gets an HTTP answer below 500 (404 included) answers
// true. With no probe configured at all the answer is true without any
// traffic: no outside host is contacted unless the build names it.
//
// Blocks; runs in a worker thread (it spins local event loops). A raised
// cancel flag ends it at once with false. Throws nothing of its own.
bool check_network(const UpdateSettings &settings, const CancelFlag *cancel = nullptr);

} // namespace kolmira::update
