// GridScene.cpp: the size chip's text.
#include "app/canvas/GridScene.h"

#include "app/texts/Localization.h"
#include "app/texts/Measure.h"

namespace orvane {

// Turns a landing frame into localized text, formatting width and height without decimals before
// the translation takes them as arguments.
std::optional<QString> sizeLabel(const std::optional<Rect>& result) {
    if (!result) {
        return std::nullopt;
    }
    return orvane::tr("unit.size", Measure::number(result->width, 0),
                      Measure::number(result->height, 0));
}

}  // namespace orvane
