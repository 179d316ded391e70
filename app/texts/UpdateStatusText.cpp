// UpdateStatusText.cpp: one text per status of the update checker.
#include "app/texts/UpdateStatusText.h"

#include <type_traits>
#include <variant>

#include "app/texts/Localization.h"
#include "app/texts/Utf8Text.h"

namespace orvane {

// The branch is picked at compile time for each alternative, so a branch may read fields that only
// its own type has, such as `version`.
QString updateStatusText(const Updates::Status& status) {
    return std::visit(
        [](const auto& s) -> QString {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, Updates::Available>) {
                return tr("updates.available", fromUtf8(s.version));
            } else if constexpr (std::is_same_v<S, Updates::Idle>) {
                return {};
            } else if constexpr (std::is_same_v<S, Updates::Checking>) {
                return tr("updates.checking");
            } else if constexpr (std::is_same_v<S, Updates::UpToDate>) {
                return tr("updates.upToDate");
            } else if constexpr (std::is_same_v<S, Updates::Failed>) {
                return tr("updates.failed");
            } else if constexpr (std::is_same_v<S, Updates::Downloading>) {
                return tr("updates.downloading");
            } else if constexpr (std::is_same_v<S, Updates::Downloaded>) {
                return tr("updates.downloaded");
            } else {
                // Takes every alternative not named above, `DownloadFailed` among them. A new
                // status without a `folder` stops compiling here, while one that has a `folder`
                // would silently get these texts, so give it a branch of its own.
                return s.folder.empty() ? tr("updates.downloadFailed")
                                        : tr("updates.openFailed", fromUtf8(s.folder));
            }
        },
        status);
}

// `DownloadFailed` counts with or without a folder, so a package that was saved but could not be
// opened is a failure too.
bool isUpdateFailure(const Updates::Status& status) {
    return std::holds_alternative<Updates::Failed>(status) ||
           std::holds_alternative<Updates::DownloadFailed>(status);
}

}  // namespace orvane
