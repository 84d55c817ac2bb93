#pragma once

#include <vector>

#include "ui/SceneTexts.h"

// Every text the game's window can show, each once with the font it is shown in: the
// scene's texts at start, those its labels are told they will show, and those that
// rounds played on a virtual clock bring. The faces the program carries are cut to
// the characters of these.
[[nodiscard]] std::vector<ui::SceneText> EveryGameText();
