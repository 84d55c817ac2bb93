#include "Scene.h"

#include <cstdlib>

namespace window_test::scene {

bool IsWhite(QRgb c) { return qRed(c) >= 250 && qGreen(c) >= 250 && qBlue(c) >= 250; }

bool IsBlack(QRgb c) { return qRed(c) <= 40 && qGreen(c) <= 40 && qBlue(c) <= 40; }

bool IsYellow(QRgb c) { return qRed(c) >= 240 && qGreen(c) >= 240 && qBlue(c) <= 40; }

bool IsNavy(QRgb c) {
    // Navy over white blends along (t, t, 128 + t/2): red and green stay equal.
    return std::abs(qRed(c) - qGreen(c)) <= 12 && qBlue(c) - qRed(c) >= 60 && qRed(c) <= 150;
}

bool IsRed(QRgb c) { return qRed(c) >= 200 && qGreen(c) <= 80 && qBlue(c) <= 80; }

const char* Name(Side side) { return side == Side::Left ? "left" : "right"; }

bool AllWhite(const Shot& shot, QRect area) {
    return shot.Count(area, [](QRgb c) { return !IsWhite(c); }) == 0;
}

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
    return left && right && left->Raised == Side::Left && right->Raised == Side::Right &&
           left->Ink.width() > 100 && right->Ink.width() > 100;
}

std::optional<Cue> ReadCue(const Shot& shot) {
    const auto ink = shot.Bounds(LabelRows, IsNavy);
    if (!ink) return std::nullopt;
    return Cue{*ink, shot.Count(*ink, IsNavy)};
}

std::optional<Picture> ReadPicture(const Shot& shot, QRect area) {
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

bool TimeUpHidden(const Shot& shot) { return shot.Count(TimeUpBox, IsRed) == 0; }

PieLook ReadPie(const Shot& shot) {
    const QPoint centre(862, 612);
    const QPoint topRight = centre + QPoint(32, -37), bottomRight = centre + QPoint(32, 40),
                 bottomLeft = centre + QPoint(-32, 40), topLeft = centre + QPoint(-32, -37);
    auto yellow = [&](QPoint p) { return IsYellow(shot.At(p.x(), p.y())); };
    auto white = [&](QPoint p) { return IsWhite(shot.At(p.x(), p.y())); };
    const bool others = yellow(bottomRight) && yellow(bottomLeft) && yellow(topLeft);
    const bool othersWhite = white(bottomRight) && white(bottomLeft) && white(topLeft);
    if (yellow(topRight) && others) return PieLook::Full;
    if (yellow(topRight) && othersWhite) return PieLook::FirstQuarter;
    if (white(topRight) && othersWhite) return PieLook::Empty;
    return PieLook::Other;
}

const char* Name(PieLook look) {
    switch (look) {
        case PieLook::Empty:
            return "empty";
        case PieLook::FirstQuarter:
            return "first quarter";
        case PieLook::Full:
            return "full";
        case PieLook::Other:
            break;
    }
    return "other";
}

std::optional<QRect> ReadFrame(const Shot& shot) { return shot.Bounds(FrameRows, IsRed); }

bool FrameAround(const Shot& shot, QRect frame, QRect pictureInk) {
    const bool shape = std::abs(frame.width() - 270) <= 2 && std::abs(frame.height() - 430) <= 2 &&
                       std::abs(frame.top() - 90) <= 1;
    const bool centred = std::abs(frame.center().x() - pictureInk.center().x()) <= 15;
    // A stroke about five pixels thick, then yellow up to the picture.
    const int y = frame.top() + 200;
    const bool stroke = shot.Count({frame.left(), y, 9, 1}, IsRed) >= 4 &&
                        shot.Count({frame.left(), y, 9, 1}, IsRed) <= 6;
    const bool inside = IsYellow(shot.At(frame.left() + 7, y)) &&
                        IsYellow(shot.At(frame.right() - 7, y)) &&
                        IsYellow(shot.At(frame.center().x(), frame.top() + 7));
    return shape && centred && stroke && inside;
}

}  // namespace window_test::scene
