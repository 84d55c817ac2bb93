/*
 * Turns a screenshot into facts about the game's window by classifying pixel colours inside known
 * rectangles. The colour tests are handed to Shot's Count and Bounds: Bounds finds where some ink
 * is, and the readers then judge its size, shape or position. Nothing is kept between calls, so
 * what one reader reports holds only for the shot it was given. Readers that look for ink return
 * an empty optional, or a width of 0, when there is none, and callers must check that before using
 * the rectangle.
 */
#include "Scene.h"

#include <cstdlib>
#include <vector>

namespace window_test::scene {

bool IsWhite(QRgb c) { return qRed(c) >= 250 && qGreen(c) >= 250 && qBlue(c) >= 250; }

bool IsBlack(QRgb c) { return qRed(c) <= 40 && qGreen(c) <= 40 && qBlue(c) <= 40; }

bool IsYellow(QRgb c) { return qRed(c) >= 240 && qGreen(c) >= 240 && qBlue(c) <= 40; }

// On that blend blue leads red by 128 - t/2, so the bound of 60 is the one that cuts: t = 136
// gives (136, 136, 196) and still passes, paler edges do not.
bool IsNavy(QRgb c) {
    // Navy over white blends along (t, t, 128 + t/2): red and green stay equal.
    return std::abs(qRed(c) - qGreen(c)) <= 12 && qBlue(c) - qRed(c) >= 60 && qRed(c) <= 150;
}

bool IsRed(QRgb c) { return qRed(c) >= 200 && qGreen(c) <= 80 && qBlue(c) <= 80; }

bool IsSkyBlue(QRgb c) {
    return std::abs(qRed(c) - 0x87) <= 30 && std::abs(qGreen(c) - 0xCE) <= 30 &&
           std::abs(qBlue(c) - 0xEB) <= 30;
}

const char* Name(Side side) { return side == Side::Left ? "left" : "right"; }

// An empty area counts as white, while an area reaching past the shot does not, because At gives
// black there.
bool AllWhite(const Shot& shot, QRect area) {
    return shot.Count(area, [](QRgb c) { return !IsWhite(c); }) == 0;
}

// The match is exact, with no tolerance. Coordinates are relative to each shot's own client area,
// so the window may have moved on the screen between the two.
bool SamePixels(const Shot& a, const Shot& b, QRect area) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (a.At(x, y) != b.At(x, y)) return false;
        }
    }
    return true;
}

bool PicturesAtStart(const Shot& shot) {
    const auto left = ReadPicture(shot, LeftPicture);
    const auto right = ReadPicture(shot, RightPicture);
    // ReadPicture accepts ink from 20 pixels wide; the stricter width here turns down a picture
    // that is only partly there.
    return left && right && left->Raised == Side::Left && right->Raised == Side::Right &&
           left->Ink.width() > 100 && right->Ink.width() > 100;
}

namespace {

// White pixels of `inside` that no white path (up, down, left, right) joins to the
// edge of `box`: the counters of the characters drawn there.
int EnclosedWhite(const Shot& shot, QRect box, QRect inside) {
    const int w = box.width(), h = box.height();
    // One flag per pixel of `box`, set once outside white has reached it. Any pixel that is not
    // navy counts as white, pale character edges included.
    std::vector<char> open(static_cast<size_t>(w * h), 0);
    auto index = [w](int x, int y) { return static_cast<size_t>(y * w + x); };
    std::vector<QPoint> todo;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            if (edge && !IsNavy(shot.At(box.x() + x, box.y() + y))) {
                open[index(x, y)] = 1;
                todo.emplace_back(x, y);
            }
        }
    }
    while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint n = p + step;
            if (n.x() < 0 || n.y() < 0 || n.x() >= w || n.y() >= h || open[index(n.x(), n.y())]) {
                continue;
            }
            if (IsNavy(shot.At(box.x() + n.x(), box.y() + n.y()))) continue;
            // Marked when pushed, not when popped, so no pixel enters the list twice.
            open[index(n.x(), n.y())] = 1;
            todo.push_back(n);
        }
    }
    int enclosed = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // `open` is indexed from the corner of `box`, so `inside` must lie wholly within
            // `box`.
            const int bx = x - box.x(), by = y - box.y();
            if (!IsNavy(shot.At(x, y)) && !open[index(bx, by)]) ++enclosed;
        }
    }
    return enclosed;
}

}  // namespace

std::optional<Cue> ReadCue(const Shot& shot) {
    const auto ink = shot.Bounds(LabelRows, IsNavy);
    if (!ink) return std::nullopt;
    Cue cue;
    cue.Ink = *ink;
    // Three characters of one width: the middle one is the middle third. Stray
    // anti-aliasing can close a pinhole in 舉, never a counter the size of 口's.
    const QRect middle(ink->x() + ink->width() / 3, ink->y(), ink->width() / 3, ink->height());
    cue.Says =
        EnclosedWhite(shot, ink->adjusted(-2, -2, 2, 2), middle) >= 40 ? Side::Right : Side::Left;
    // With a board 1000 wide, a centre from 440 to 560 leaves Place empty. Labels filling both
    // hand boxes are joined by Bounds into columns 48 to 953, centre 500, and so get no side.
    const int centre = ink->center().x(), middleOfBoard = Client.width() / 2;
    if (centre < middleOfBoard - 60) cue.Place = Side::Left;
    if (centre > middleOfBoard + 60) cue.Place = Side::Right;
    return cue;
}

int InstructionWidth(const Shot& shot) {
    const auto ink = shot.Bounds(Instruction, IsNavy);
    return ink ? ink->width() : 0;
}

std::optional<Picture> ReadPicture(const Shot& shot, QRect area) {
    // Anything not white is ink here, so a frame or a second picture within `area` widens the
    // rectangle.
    const auto ink = shot.Bounds(area, IsNotWhite);
    if (!ink || ink->width() < 20 || ink->height() < 20) return std::nullopt;
    // The top of the ink is the raised hand.
    const QRect top(ink->left(), ink->top(), ink->width(), ink->height() / 6);
    long sum = 0, count = 0;
    for (int y = top.top(); y <= top.bottom(); ++y) {
        for (int x = top.left(); x <= top.right(); ++x) {
            if (IsWhite(shot.At(x, y))) continue;
            sum += x;
            ++count;
        }
    }
    // The middle of the columns themselves: ink from 60 with width 201 gives 160. If the inked
    // pixels of the top sixth average column 95, the hand is Left; a tie goes to Right.
    const double centre = ink->left() + (ink->width() - 1) / 2.0;
    const double hand = count ? static_cast<double>(sum) / static_cast<double>(count) : centre;
    return Picture{*ink, hand < centre ? Side::Left : Side::Right};
}

bool TimeUpShown(const Shot& shot) {
    // The text must be there, and all of its ink inside its box.
    const QRect around = TimeUpBox.adjusted(-40, -30, 40, 30);
    const auto ink = shot.Bounds(around, IsRed);
    return ink && TimeUpBox.contains(*ink) && shot.Count(*ink, IsRed) > 400;
}

// Not the opposite of TimeUpShown: with a few red pixels in the box, both are false.
bool TimeUpHidden(const Shot& shot) { return shot.Count(TimeUpBox, IsRed) == 0; }

PieQuarters ReadPie(const Shot& shot) {
    const QPoint centre(862, 612);
    // The offsets put the points on rows 575 and 652, clear of the "Time Up" rows 591 to 646.
    // Their order is the one PieQuarters promises, starting at the upper right.
    const QPoint points[4] = {centre + QPoint(32, -37), centre + QPoint(32, 40),
                              centre + QPoint(-32, 40), centre + QPoint(-32, -37)};
    PieQuarters pie;
    for (int i = 0; i < 4; ++i) pie.Filled[i] = IsYellow(shot.At(points[i].x(), points[i].y()));
    return pie;
}

PieQuarters ReadPieByArea(const Shot& shot) {
    const int middleX = Pie.x() + Pie.width() / 2;
    // The bands are rows 550 to 590 and 647 to 674. The pie is 125 wide, so the right quarters get
    // the odd column: 63 against 62.
    const int aboveTop = Pie.top(), aboveHeight = TimeUpBox.top() - Pie.top();
    const int belowTop = TimeUpBox.bottom() + 1, belowHeight = Pie.bottom() - TimeUpBox.bottom();
    const int leftWidth = middleX - Pie.x(), rightWidth = Pie.right() + 1 - middleX;
    const QRect quarters[4] = {{middleX, aboveTop, rightWidth, aboveHeight},
                               {middleX, belowTop, rightWidth, belowHeight},
                               {Pie.x(), belowTop, leftWidth, belowHeight},
                               {Pie.x(), aboveTop, leftWidth, aboveHeight}};
    PieQuarters pie;
    for (int i = 0; i < 4; ++i) pie.Filled[i] = shot.Count(quarters[i], IsYellow) > 150;
    return pie;
}

// A single red pixel is enough for a result; FrameAround decides whether it has a frame's shape.
std::optional<QRect> ReadFrame(const Shot& shot) { return shot.Bounds(FrameRows, IsRed); }

bool FrameAround(const Shot& shot, QRect frame, QRect pictureInk) {
    const bool shape = std::abs(frame.width() - 270) <= 2 && std::abs(frame.height() - 430) <= 2 &&
                       std::abs(frame.top() - 90) <= 1;
    // The ink need not fill its picture's box evenly, hence the looser tolerance than for the
    // frame's own size.
    const bool centred = std::abs(frame.center().x() - pictureInk.center().x()) <= 15;
    // A stroke about five pixels thick, then yellow up to the picture.
    const int y = frame.top() + 200;
    const bool stroke = shot.Count({frame.left(), y, 9, 1}, IsRed) >= 4 &&
                        shot.Count({frame.left(), y, 9, 1}, IsRed) <= 6;
    const bool inside = IsYellow(shot.At(frame.left() + 7, y)) &&
                        IsYellow(shot.At(frame.right() - 7, y)) &&
                        IsYellow(shot.At(frame.center().x(), frame.top() + 7));
    // Down the left side, beside the picture: on nine rows in ten the same stroke, its
    // first four columns solid red, the three columns inside it yellow; and the top rim
    // red along its whole width.
    const int rows = 250, firstRow = frame.top() + 10;
    // Rows are judged one by one, because a total alone could hide gaps in some rows behind
    // thicker stroke in others. At least 226 of the 250 must pass.
    int strokeRows = 0;
    for (int row = firstRow; row < firstRow + rows; ++row) {
        const int red = shot.Count({frame.left(), row, 9, 1}, IsRed);
        strokeRows += red >= 4 && red <= 6 ? 1 : 0;
    }
    const bool leftRim = strokeRows > 9 * rows / 10 &&
                         shot.Count({frame.left(), firstRow, 4, rows}, IsRed) > 9 * 4 * rows / 10;
    // A stroke of up to six columns ends at left + 5, so yellow is looked for from left + 6.
    const bool yellowInside =
        shot.Count({frame.left() + 6, firstRow, 3, rows}, IsYellow) > 9 * 3 * rows / 10;
    const bool topRim = shot.Count({frame.left(), frame.top(), frame.width(), 5}, IsRed) >
                        9 * frame.width() * 5 / 10;
    return shape && centred && stroke && inside && leftRim && yellowInside && topRim;
}

}  // namespace window_test::scene
