// SPDX-License-Identifier: GPL-3.0-or-later
// The labels of the condition diagram placed on the sheet, after the
// reduction, where their paper sizes are known: the drawing sorted into what
// stays and the labels as features with their candidates (labelfeatures.h),
// one search over all of them (labelsearch.h), each label then put where the
// search placed it. What found no clear place is named, and the sheet is not
// drawn.
#include "labelfeatures.h"
#include "labelsearch.h"
#include "steps.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace kolmira::condition {
namespace labels { extern thread_local QString *conflictWhy; } // DEBUG-REMOVE

using namespace labels;

LabelTimings placeLabels(DrawingContext &ctx, const QList<cad::Entity *> &frame)
{
    LabelTimings t;
    QElapsedTimer clock;
    clock.start();
    auto lap = [&clock, last = qint64(0)]() mutable {
        const qint64 now = clock.nsecsElapsed() / 1000;
        const qint64 took = now - last;
        last = now;
        return took;
    };
    LabelSet set = collectLabels(ctx, frame);
    std::vector<Feature *> features;
    for (const std::unique_ptr<Feature> &f : set.features)
        features.push_back(f.get());
    t.sceneUs = lap();
    const SearchOutcome outcome = searchPlacement(features, set.obstacles, searchBudget);
    t.searchUs = lap();
    t.tests = outcome.tests;
    for (std::size_t f = 0; f < features.size(); ++f)
        if (outcome.chosen[f] != noCandidate)
            features[f]->apply(outcome.chosen[f], ctx.model_space);
    if (qEnvironmentVariableIsSet("KOLMIRA_LABEL_DEBUG")) { // DEBUG-REMOVE
        std::fprintf(stderr, "labels: %zu features, %lld tests, scene %lld us, search %lld us, crowded %zu\n", features.size(), outcome.tests, (long long)t.sceneUs, (long long)t.searchUs, outcome.crowded.size());
        for (const std::size_t f : outcome.crowded) {
            const Feature &feature = *features[f];
            std::fprintf(stderr, "  crowded kind %d '%s' count %zu\n", int(feature.kind()), qPrintable(feature.name()), feature.count());
            int shown = 0;
            const auto near = set.obstacles.near(grown(feature.reach(), 5));
            const std::size_t from = qEnvironmentVariableIntValue("KOLMIRA_LABEL_DEBUG_FROM") && feature.kind() == LabelKind::tag ? feature.count() / 2 : 0;
            for (std::size_t i = from; i < feature.count() && shown < 8; ++i) {
                const Candidate c = feature.candidate(i);
                if (!c.piece.valid()) continue;
                ++shown;
                const auto h = near.hits(c.piece, feature.kind(), 100);
                QStringList with;
                for (std::size_t g = 0; g < features.size(); ++g) {
                    if (g == f || outcome.chosen[g] == noCandidate) continue;
                    QString why; conflictWhy = &why;
                    if (conflicts(c.piece, feature.kind(), features[g]->candidate(outcome.chosen[g]).piece, features[g]->kind()))
                        with << features[g]->name() + QStringLiteral("(") + why + QStringLiteral(")");
                    conflictWhy = nullptr;
                }
                const Extents b = c.piece.texts.front();
                std::fprintf(stderr, "    #%zu at (%.1f,%.1f)-(%.1f,%.1f) hard %d pen %.0f meets [%s] %s\n", i, b.min().x, b.min().y, b.max().x, b.max().y, h.hard, h.penalty(), qPrintable(with.join(u',')), qPrintable(near.debugHits(c.piece, feature.kind()).join(u' ')));
            }
        }
        const QString only = qEnvironmentVariable("KOLMIRA_LABEL_DEBUG_NAME");
        for (std::size_t f = 0; f < features.size(); ++f) {
            if (!only.isEmpty() && features[f]->name() == only) {
                const Feature &feature = *features[f];
                const auto near = set.obstacles.near(grown(feature.reach(), 5));
                const bool clearOnly = qEnvironmentVariableIsSet("KOLMIRA_LABEL_DEBUG_CLEAR"); // DEBUG-REMOVE
                for (std::size_t i = 0, shown = 0; i < feature.count() && shown < 12; ++i) {
                    const Candidate c = feature.candidate(i);
                    if (!c.piece.valid()) { if (!clearOnly) std::fprintf(stderr, "    #%zu invalid\n", i); continue; }
                    if (clearOnly && near.hits(c.piece, feature.kind(), 1).hard) continue;
                    if (qEnvironmentVariableIsSet("KOLMIRA_LABEL_DEBUG_BOX")) { const auto v = qEnvironmentVariable("KOLMIRA_LABEL_DEBUG_BOX").split(u','); const Extents q({v[0].toDouble(), v[1].toDouble(), 0}, {v[2].toDouble(), v[3].toDouble(), 0}); if (!(c.piece.texts.front().min().x >= q.min().x && c.piece.texts.front().min().y >= q.min().y && c.piece.texts.front().min().x <= q.max().x && c.piece.texts.front().min().y <= q.max().y)) continue; } // DEBUG-REMOVE
                    ++shown;
                    const Extents b = c.piece.texts.front();
                    std::fprintf(stderr, "    #%zu at (%.1f,%.1f) hard %d %s\n", i, b.center().x, b.center().y, near.hits(c.piece, feature.kind(), 100).hard, qPrintable(near.debugHits(c.piece, feature.kind()).join(u' ')));
                }
            }
            if (outcome.chosen[f] == 0) continue;
            const Feature &feature = *features[f];
            const Candidate c0 = feature.candidate(0);
            const auto near = set.obstacles.near(grown(feature.reach(), 5));
            const auto h = near.hits(c0.piece, feature.kind(), 100);
            QStringList with;
            for (std::size_t g = 0; g < features.size(); ++g) {
                if (g == f || outcome.chosen[g] == noCandidate) continue;
                if (conflicts(c0.piece, feature.kind(), features[g]->candidate(outcome.chosen[g]).piece, features[g]->kind()))
                    with << features[g]->name();
            }
            const Extents b = c0.piece.valid() ? c0.piece.texts.front() : Extents();
            std::fprintf(stderr, "  moved kind %d '%s' -> #%zu; c0 at (%.1f,%.1f) valid %d hard %d pen %.0f meets [%s]\n", int(feature.kind()), qPrintable(feature.name()), outcome.chosen[f], b.center().x, b.center().y, c0.piece.valid(), h.hard, h.penalty(), qPrintable(with.join(u',')));
        }
    }
    for (const std::size_t f : outcome.crowded) {
        const Feature &feature = *features[f];
        QStringList *named = &ctx.crowdedLabels;
        switch (feature.kind()) {
        case LabelKind::trayNumber:
            ctx.crowdedTrayNumbers << feature.name().split(QStringLiteral("、"));
            continue;
        case LabelKind::columnDiameter:
        case LabelKind::manholeDiameter:
            named = &ctx.crowdedDiameters;
            break;
        case LabelKind::chainText:
            named = &ctx.crowdedChain;
            break;
        default:
            break;
        }
        if (!named->contains(feature.name()))
            named->append(feature.name());
    }
    std::sort(ctx.crowdedTrayNumbers.begin(), ctx.crowdedTrayNumbers.end(),
              [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    t.applyUs = lap();
    return t;
}

} // namespace kolmira::condition
