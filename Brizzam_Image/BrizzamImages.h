#pragma once

#include "ui/Picture.h"

// The pictures the window shows, carried inside the program as PNG.
namespace images {

extern const ui::TPicture LeftHandUp;
extern const ui::TPicture RightHandUp;
extern const ui::TPicture Logo;

}  // namespace images
