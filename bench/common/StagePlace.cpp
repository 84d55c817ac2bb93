/*
 * Copies the placement the ui layer computes into plain numbers, so that callers need none of its
 * headers.
 */
#include "StagePlace.h"

#include "ProbeLayout.h"
#include "ui/Presentation.h"

namespace bench::probe {

StageOnScreen PlaceStageOn(int screenWidth, int screenHeight) {
    const ui::StagePlacement p =
        ui::PlaceStage(screenWidth, screenHeight, static_cast<float>(clientWidth),
                       static_cast<float>(clientHeight));
    return {p.Scale, p.Stage.Left, p.Stage.Top, p.Stage.Right, p.Stage.Bottom};
}

// The mask keeps the low 24 bits, the three colour bytes.
unsigned long SurroundRgb() { return ui::presentationSurround & 0xFFFFFFU; }

}  // namespace bench::probe
