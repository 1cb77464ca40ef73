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
#include <QHash>

#include <algorithm>
#include <limits>

namespace kolmira::condition {

using namespace labels;

namespace {

// Each label by its kind, its name and how many of its kind and name come
// before it ("6×300=1800" names several runs): the same label on the sheet
// laid out again at its scale has the same key.
QStringList labelKeys(const std::vector<Feature *> &features)
{
    QStringList keys;
    QHash<QString, int> seen;
    for (const Feature *f : features) {
        const QString key = QString::number(int(f->kind())) + u'|' + f->name();
        keys << key + u'#' + QString::number(seen[key]++);
    }
    return keys;
}

// The features in the order of keys, those it does not name after them in
// their own order, and the tray numbers before all others, as the search
// places them first (their places beside the shell before the labels round
// them); empty where order is.
std::vector<std::size_t> orderOf(const std::vector<Feature *> &features, const QStringList &keys,
                                 const QStringList &order)
{
    std::vector<std::size_t> ordered;
    if (order.isEmpty())
        return ordered;
    QHash<QString, std::size_t> at;
    for (qsizetype k = 0; k < keys.size(); ++k)
        at.insert(keys[k], std::size_t(k));
    std::vector<char> taken(std::size_t(keys.size()), 0);
    for (const QString &key : order)
        if (const auto it = at.constFind(key); it != at.constEnd() && !taken[*it]) {
            ordered.push_back(*it);
            taken[*it] = 1;
        }
    for (std::size_t f = 0; f < taken.size(); ++f)
        if (!taken[f])
            ordered.push_back(f);
    std::stable_partition(ordered.begin(), ordered.end(), [&](std::size_t f) {
        return features[f]->kind() == LabelKind::trayNumber;
    });
    return ordered;
}

} // namespace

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
    const QStringList keys = labelKeys(features);
    ctx.closerTrayRunsFollow = !ctx.closerTrayRuns && set.facts.closerTrayRunsHold;
    const long long budget = ctx.largerSheetFollows    ? searchBudgetBeforeLarger
                             : ctx.firstOnLargestSheet ? searchBudgetOnLargest
                             : ctx.longerSearch        ? searchBudgetInstead
                                                       : searchBudget;
    const AttemptAfter after = ctx.moreChainRoomFollows ? AttemptAfter::moreChainRoom
                               : ctx.oneSideFollows     ? AttemptAfter::oneSide
                                                        : AttemptAfter::none;
    const PlacementFor goal = ctx.saves ? PlacementFor::drawing : PlacementFor::verdict;
    const long long firstPass = ctx.largerSheetFollows ? firstPassBeforeLarger
                                                       : std::numeric_limits<long long>::max();
    const SearchOutcome outcome = searchPlacement(features, set.obstacles, budget, goal, after,
                                                  firstPass,
                                                  orderOf(features, keys, ctx.labelOrder),
                                                  ctx.oneSideFollows || ctx.closerTrayRunsFollow);
    t.searchUs = lap();
    ctx.labelOrder.clear();
    for (const std::size_t f : outcome.order)
        if (f < std::size_t(keys.size()))
            ctx.labelOrder << keys[qsizetype(f)];
    t.tests = outcome.tests;
    for (std::size_t f = 0; f < features.size(); ++f)
        if (outcome.chosen[f] != noCandidate)
            features[f]->apply(outcome.chosen[f], ctx.model_space);
    ctx.crowdedCount = outcome.crowded.size();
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
    // With the chain's texts crowded: whether a tag stands beyond the chain's
    // line, where its texts would have the rows it takes were they placed
    // first (the only layouts that ask it).
    ctx.tagBeyondChain = false;
    if (!ctx.crowdedChain.isEmpty()) {
        const double chainLine = ctx.chainLineX() / std::max(ctx.SCfactor, 1);
        for (std::size_t f = 0; f < features.size() && !ctx.tagBeyondChain; ++f)
            if (features[f]->kind() == LabelKind::tag && outcome.chosen[f] != noCandidate)
                ctx.tagBeyondChain = features[f]->candidate(outcome.chosen[f]).piece.bounds().max().x
                                     > chainLine;
    }
    t.applyUs = lap();
    return t;
}

} // namespace kolmira::condition
