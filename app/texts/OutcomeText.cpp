// OutcomeText.cpp: one text key, with its arguments, for every outcome of a request.
#include "app/texts/OutcomeText.h"

#include <type_traits>

#include "app/texts/Localization.h"
#include "app/texts/Measure.h"
#include "app/texts/PlanningErrorText.h"

namespace orvane {

namespace {

using Failure = LayoutRunner::Failure;
using Outcome = LayoutRunner::Outcome;

// Gives the outcome of a layout request as one localized sentence. outcomeText visits the outcome
// and picks a key and its arguments, handing failures to failureText and planning errors to text.
// Each visitor chooses its branch at compile time and ends in an assertion on the last type, so a
// new alternative in either variant stops the build until it gets a text of its own.
QString failureText(const Failure& failure) {
    return std::visit(
        [](const auto& f) -> QString {
            using F = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<F, Failure::MoverFailed>) {
                return tr("outcome.moverFailed", f.code);
            } else if constexpr (std::is_same_v<F, Failure::Other>) {
                return tr("outcome.other", f.description);
            } else if constexpr (std::is_same_v<F, Failure::NotInstalled>) {
                return tr("shortcut.missing");
            } else if constexpr (std::is_same_v<F, Failure::UnexpectedResponse>) {
                return tr("outcome.unexpectedResponse");
            } else if constexpr (std::is_same_v<F, Failure::WindowNotFound>) {
                return tr("outcome.windowNotFound");
            } else if constexpr (std::is_same_v<F, Failure::TimedOut>) {
                return tr("outcome.timedOut");
            } else if constexpr (std::is_same_v<F, Failure::Unchanged>) {
                return tr("outcome.unchanged");
            } else {
                static_assert(std::is_same_v<F, Failure::WindowClosed>);
                return tr("outcome.windowClosed");
            }
        },
        failure.value);
}

}  // namespace

QString outcomeText(const LayoutRunner::Result& result) {
    return std::visit(
        [&](const auto& o) -> QString {
            using O = std::decay_t<decltype(o)>;
            // A window that was made floating has its own key, so each table holds two whole
            // sentences instead of one with an optional part.
            if constexpr (std::is_same_v<O, Outcome::Placed>) {
                return o.madeFloating ? tr("outcome.placedFloating", result.name)
                                      : tr("outcome.placed", result.name);
            } else if constexpr (std::is_same_v<O, Outcome::Adjusted>) {
                // The size is built as a text first and then passed as the second argument, which
                // lets both sentences below share it. Zero digits round it to whole points: a
                // width of 799.6 is written 800.
                const QString size = tr("unit.size", Measure::number(o.frame.width, 0),
                                        Measure::number(o.frame.height, 0));
                return o.madeFloating ? tr("outcome.adjustedFloating", result.name, size)
                                      : tr("outcome.adjusted", result.name, size);
            } else if constexpr (std::is_same_v<O, Outcome::NotPlanned>) {
                // The planning error alone decides this text; the layout's name is not passed on,
                // and the same holds for the failures below.
                return text(o.error);
            } else if constexpr (std::is_same_v<O, Outcome::Failed>) {
                return failureText(o.failure);
            } else if constexpr (std::is_same_v<O, Outcome::NoWindow>) {
                return tr("window.none");
            } else {
                static_assert(std::is_same_v<O, Outcome::NothingToUndo>);
                return tr("outcome.nothingToUndo");
            }
        },
        result.outcome.value);
}

}  // namespace orvane
