// StateFiles.h: where Orvane keeps what it remembers between launches (state) and what it can
// work out again (cache), apart from the settings.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace orvane::StateFiles {

// State: $XDG_STATE_HOME/orvane/ (~/.local/state/orvane/); cache: $XDG_CACHE_HOME/orvane/
// (~/.cache/orvane/). A variable that is unset or not an absolute path counts as unset (the XDG
// Base Directory rule).
enum class Kind { state, cache };

// The file `name` of that folder.
[[nodiscard]] QString path(Kind kind, const QString& name);

// The file's contents; none when it is absent or cannot be read. When it is absent and the user
// defaults still hold `formerKey`, where earlier versions kept the value, that value is moved:
// written to the file, removed from the user defaults, and answered.
[[nodiscard]] std::optional<QByteArray> read(Kind kind, const QString& name, const char* formerKey);

// Replaces the file with `data` as a whole (a new file renamed over the old), making its
// folder; false when it could not be written.
bool write(Kind kind, const QString& name, const QByteArray& data);

}  // namespace orvane::StateFiles
