// LayoutMatch.cpp: exact, then case-insensitive name matching, and the closest names.
#include "app/instance/LayoutMatch.h"

#include <QString>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace orvane {

namespace {

// The longest text whose edits to a name are counted.
constexpr qsizetype comparedLength = 256;

// The number of single-character insertions, deletions and substitutions between two texts.
qsizetype editDistance(const QString& a, const QString& b) {
    std::vector<qsizetype> row(static_cast<std::size_t>(b.size()) + 1);
    for (std::size_t j = 0; j < row.size(); ++j) {
        row[j] = static_cast<qsizetype>(j);
    }
    for (qsizetype i = 1; i <= a.size(); ++i) {
        qsizetype diagonal = row[0];
        row[0] = i;
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const auto k = static_cast<std::size_t>(j);
            const qsizetype above = row[k];
            row[k] =
                std::min({row[k] + 1, row[k - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

// The layouts for which `matches` holds; a match when exactly one does, ambiguous for several.
std::optional<LayoutMatch> pick(const std::vector<WindowLayout>& layouts,
                                const std::function<bool(const WindowLayout&)>& matches) {
    std::vector<WindowLayout> found;
    std::ranges::copy_if(layouts, std::back_inserter(found), matches);
    if (found.empty()) {
        return std::nullopt;
    }
    if (found.size() == 1) {
        return LayoutMatch{LayoutMatch::Found{found.front().id}};
    }
    return LayoutMatch{LayoutMatch::Ambiguous{std::move(found)}};
}

}  // namespace

LayoutMatch LayoutMatch::find(const std::vector<WindowLayout>& layouts, const std::string& typed) {
    if (auto exact = pick(layouts, [&](const WindowLayout& l) { return l.name == typed; })) {
        return *exact;
    }
    if (const auto id = Uuid::parse(typed)) {
        if (auto byId = pick(layouts, [&](const WindowLayout& l) { return l.id == *id; })) {
            return *byId;
        }
    }
    const QString folded = QString::fromStdString(typed).toCaseFolded();
    const auto foldedName = [](const WindowLayout& l) {
        return QString::fromStdString(l.name).toCaseFolded();
    };
    if (auto loose =
            pick(layouts, [&](const WindowLayout& l) { return foldedName(l) == folded; })) {
        return *loose;
    }

    // Close enough: a name that contains the typed text, or one within a third of its length
    // in edits (at least two), nearest first and in library order among equals. The edits are
    // counted only where they can be few: never fewer than the difference in length, and only
    // between names of a sane length, so that no input takes long.
    struct Candidate {
        qsizetype distance;
        std::size_t index;
    };
    std::vector<Candidate> candidates;
    const qsizetype allowed = std::max<qsizetype>(2, folded.size() / 3);
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        const QString name = foldedName(layouts[i]);
        const qsizetype gap = std::abs(name.size() - folded.size());
        if (!folded.isEmpty() && name.contains(folded)) {
            candidates.push_back({gap, i});  // exactly the insertions around it
        } else if (gap <= allowed && folded.size() <= comparedLength &&
                   name.size() <= comparedLength) {
            if (const qsizetype distance = editDistance(folded, name); distance <= allowed) {
                candidates.push_back({distance, i});
            }
        }
    }
    std::ranges::stable_sort(candidates, {}, &Candidate::distance);
    Unknown unknown;
    for (const Candidate& candidate : candidates) {
        if (unknown.closest.size() == closestLimit) {
            break;
        }
        unknown.closest.push_back(layouts[candidate.index].name);
    }
    return LayoutMatch{std::move(unknown)};
}

}  // namespace orvane
