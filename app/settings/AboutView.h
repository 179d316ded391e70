// AboutView.h: the about page.
#pragma once

#include "app/settings/SettingsView.h"

namespace orvane {

// A card titled with the product name: the version of this build ("about.version") and the note
// "about.description".
class AboutView final : public PageContent {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AboutView)

public:
    explicit AboutView(QWidget* parent = nullptr);

    // The version shown: the project's version, "—" when the build has none.
    [[nodiscard]] static QString version();
};

}  // namespace orvane
