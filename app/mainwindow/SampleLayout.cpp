// SampleLayout.cpp: a store over a library kept in memory, registering nothing.
#include "app/mainwindow/SampleLayout.h"

#include <cerrno>
#include <utility>

#include "app/logic/LayoutStore.h"
#include "app/texts/Localization.h"
#include "model/KeyRegistrar.h"
#include "model/LayoutRepository.h"

namespace orvane {

namespace {

// Loads the library it was given; a save replaces it; there is no file to set aside.
class MemoryRepository final : public LayoutRepository {
public:
    explicit MemoryRepository(LayoutLibrary library) : m_library(std::move(library)) {}

    // Hands out the library as it stands now, so a load after a save gets what was saved last. It
    // neither fails nor answers that nothing is stored.
    std::expected<std::optional<LayoutLibrary>, RepositoryFailure> load() override {
        return m_library;
    }
    std::expected<void, RepositoryFailure> save(const LayoutLibrary& library) override {
        m_library = library;
        return {};
    }
    // With no path to answer, it reports "not supported" as an error instead of naming a file that
    // does not exist.
    std::expected<std::filesystem::path, RepositoryFailure> setAside() override {
        return std::unexpected(SystemError::fromErrno(ENOTSUP));
    }

private:
    LayoutLibrary m_library;
};

// Takes every binding as live without registering any.
class UnregisteredKeys final : public KeyRegistrar {
public:
    void setOnPress(PressHandler handler) override { m_onPress = std::move(handler); }
    const PressHandler& onPress() const override { return m_onPress; }
    // The answer maps commands to registration errors; an empty one means that no binding failed,
    // whatever list comes in.
    std::unordered_map<KeyCommand, KeyRegistrationError> registerBindings(
        const std::vector<KeyBinding>&) override {
        return {};
    }

private:
    PressHandler m_onPress;
};

}  // namespace

// Members are destroyed in reverse order, so the store goes before the repository and the
// registrar it was built on.
struct SampleLayout::Parts {
    explicit Parts(LayoutLibrary library) : repository(std::move(library)) {}
    MemoryRepository repository;
    UnregisteredKeys registrar;
    LayoutStore store{repository, registrar};  // last: loads from the two above
};

SampleLayout::SampleLayout(const LayoutStore& from, const WindowAction& action)
    : m_id(Uuid::random()) {
    // Key code 12 with control and option, so that the sample has a shortcut to show.
    const KeyCombination keys{
        12, {KeyCombination::Modifiers::control(), KeyCombination::Modifiers::option()}};
    // The values must follow the field order of LayoutLibrary. `from` is only read here and no
    // reference to it is kept; the layout takes m_id, which is already set because it is
    // initialized before the body runs.
    LayoutLibrary library{{{m_id, orvane::tr("layout.new").toStdString(), action, keys}},
                          from.spacing(),
                          from.grid(),
                          from.gridKeys(),
                          from.undoKeys(),
                          from.panelKeys(),
                          from.repeatResizes()};
    m_parts = std::make_unique<Parts>(std::move(library));
}

// Defined here, where Parts is complete, since unique_ptr needs the full type to delete it.
SampleLayout::~SampleLayout() = default;

std::vector<WindowAction> SampleLayout::actions() {
    // The place spans x from 0.25 to 0.25 + 0.5 = 0.75: the middle half at full height.
    return {WindowAction::place({Length::fraction(0.25), Length::fraction(0), Length::fraction(0.5),
                                 Length::fraction(1)}),
            WindowAction::center(), WindowAction::moveToDisplay(DisplayDirection::next)};
}

LayoutStore& SampleLayout::store() const {
    // Writable even from a const sample, as unique_ptr does not pass constness on. The reference
    // is valid for as long as the sample lives.
    return m_parts->store;
}

}  // namespace orvane
