// UpdateStatusText.h: the line the updates card shows for the update checker's status.
#pragma once

#include <QString>

#include "app/logic/Updates.h"

namespace orvane {

// The localized status text: nothing for `idle`; "updates.available" with the version;
// "updates.downloadFailed", or "updates.openFailed" with the folder when the saved package
// could not be opened; the status's own text otherwise.
// REQUIRES: the main thread (the texts come from the shared Language).
[[nodiscard]] QString updateStatusText(const Updates::Status& status);

// Whether the status is a failure, which the card shows in red.
[[nodiscard]] bool isUpdateFailure(const Updates::Status& status);

}  // namespace orvane
