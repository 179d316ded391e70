// TextsBenchmarks.cpp: the cost of the lookups every repaint makes: a text, a text with
// arguments, a number in the language's locale, a whole size text and a shortcut's name.
#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "app/texts/KeyNames.h"
#include "app/texts/Localization.h"
#include "app/texts/Measure.h"

namespace orvane {
namespace {

void plainText(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(tr("outcome.spacingDoesNotFit"));
    }
}
BENCHMARK(plainText);

void textWithArguments(benchmark::State& state) {
    const QString name = QStringLiteral("Left Half");
    const QString size = QStringLiteral("720 × 875");
    for (auto _ : state) {
        benchmark::DoNotOptimize(tr("outcome.adjusted", name, size));
    }
}
BENCHMARK(textWithArguments);

void number(benchmark::State& state) {
    double value = 1440.25;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Measure::number(value, 2));
        value += 1;
    }
}
BENCHMARK(number);

void sizeText(benchmark::State& state) {
    const Display display{1, {0, 0, 1440, 900}, {0, 25, 1440, 875}};
    const WindowAction half = WindowAction::place(Placement{
        Length::fraction(0), Length::fraction(0), Length::fraction(0.5), Length::fraction(1)});
    for (auto _ : state) {
        benchmark::DoNotOptimize(measures(half, display, Spacing{10, true}));
    }
}
BENCHMARK(sizeText);

// A shortcut's name on a key that types a letter, as every row of the panel shows one: the key
// is read on the keyboard layout (xkbcommon's default one here, with no X server).
void keyName(benchmark::State& state) {
    using M = KeyCombination::Modifiers;
    const KeyCombination keys{16, M{M::control(), M::option()}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(KeyNames::name(keys));
    }
}
BENCHMARK(keyName);

}  // namespace
}  // namespace orvane

int main(int argc, char** argv) {
    // Never the user's own settings.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    QCoreApplication application(argc, argv);
    orvane::Language::shared().setCode(QStringLiteral("es"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
