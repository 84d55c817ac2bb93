#pragma once

#include <QRect>
#include <QRgb>
#include <optional>
#include <ostream>

#include "Shot.h"

// What the game's window shows, as a person reads it off the screen: where its parts
// are in the design (client pixels at a scale of 1) and how to tell them by colour.
namespace window_test::scene {

// The window's caption, with an ideographic space, as UTF-8.
inline constexpr const char* Caption = "Kelvara\xE3\x80\x80Sovrati";

inline constexpr QSize Client{1000, 720};
inline constexpr QRect LeftPicture{50, 100, 250, 300};
inline constexpr QRect RightPicture{700, 100, 250, 300};
inline constexpr QRect LeftLabel{48, 408, 250, 58};
inline constexpr QRect RightLabel{704, 408, 250, 58};
inline constexpr QRect StartButton{310, 550, 385, 129};
inline constexpr QRect Pie{800, 550, 125, 125};
inline constexpr QRect TimeUpBox{752, 591, 225, 56};
inline constexpr QRect Logo{2, 640, 71, 80};
inline constexpr QRect Instruction{0, 0, 1000, 58};
inline constexpr QRect TimerLabel{792, 677, 125, 29};

// Rows only the pictures (and the frame behind one) use, and rows only the hand
// labels use; both span the board's inside.
inline constexpr QRect PictureRows{1, 100, 998, 300};
inline constexpr QRect LabelRows{1, 402, 998, 70};
// Where the selection frame can be: around a picture, clear of "Time Up".
inline constexpr QRect FrameRows{1, 60, 998, 490};

[[nodiscard]] bool IsWhite(QRgb c);
[[nodiscard]] bool IsBlack(QRgb c);
[[nodiscard]] bool IsYellow(QRgb c);
// Navy ink, anti-aliased edges included as long as it is mostly ink.
[[nodiscard]] bool IsNavy(QRgb c);
// Red ink: the "Time Up" text and the frame's stroke.
[[nodiscard]] bool IsRed(QRgb c);
[[nodiscard]] inline bool IsNotWhite(QRgb c) { return !IsWhite(c); }
// Sky blue: the pie's outline and the timer's label.
[[nodiscard]] bool IsSkyBlue(QRgb c);

// Which of the two hands a cue, a picture or a round is about.
enum class Side { Left, Right };
[[nodiscard]] const char* Name(Side side);
// How GoogleTest shows a side in a failure.
inline void PrintTo(Side side, std::ostream* out) { *out << Name(side); }

[[nodiscard]] bool AllWhite(const Shot& shot, QRect area);
// Whether two shots show the same pixels over `area`.
[[nodiscard]] bool SamePixels(const Shot& a, const Shot& b, QRect area);

// Both pictures as at start-up: inked where they stand, mirror images of each other.
[[nodiscard]] bool PicturesAtStart(const Shot& shot);

// The navy ink in the label rows: a cue, or a hand label.
struct Cue {
    QRect Ink;
    // The hand its text names: "舉右手" differs from "舉左手" in its middle character,
    // whose 口 encloses white where 工 encloses none.
    Side Says = Side::Left;
    // The side of the window it stands on, unless it stands too near the middle to tell.
    std::optional<Side> Place;
};
[[nodiscard]] std::optional<Cue> ReadCue(const Shot& shot);

// How wide the navy instruction line across the top is.
[[nodiscard]] int InstructionWidth(const Shot& shot);

// The one picture on show in the picture rows, and the hand it raises, told from the
// picture itself: the raised arm is the top of the ink, on the side of that hand as
// the viewer sees it.
struct Picture {
    QRect Ink;
    Side Raised = Side::Left;
};
[[nodiscard]] std::optional<Picture> ReadPicture(const Shot& shot, QRect area = PictureRows);

[[nodiscard]] bool TimeUpShown(const Shot& shot);
[[nodiscard]] bool TimeUpHidden(const Shot& shot);

// The countdown pie, read at a point well inside each quarter, away from "Time Up":
// which quarters are yellow, clockwise from the one after 12 o'clock.
struct PieQuarters {
    bool Filled[4] = {};
    [[nodiscard]] bool Full() const { return Filled[0] && Filled[1] && Filled[2] && Filled[3]; }
    [[nodiscard]] bool Empty() const {
        return !Filled[0] && !Filled[1] && !Filled[2] && !Filled[3];
    }
    [[nodiscard]] bool FirstQuarterOnly() const {
        return Filled[0] && !Filled[1] && !Filled[2] && !Filled[3];
    }
};
[[nodiscard]] PieQuarters ReadPie(const Shot& shot);
// The same read over the whole of each quarter above and below the rows of "Time Up":
// a quarter is filled when it holds more than a thin sliver of yellow.
[[nodiscard]] PieQuarters ReadPieByArea(const Shot& shot);

// The red stroke of the selection frame; nothing when no frame shows.
[[nodiscard]] std::optional<QRect> ReadFrame(const Shot& shot);
// A frame as it must stand around a picture whose ink is `pictureInk`: 270 x 430
// from 10 above and 10 left of the picture's box, a red rim about five pixels wide down
// its left side and along its top, yellow inside.
[[nodiscard]] bool FrameAround(const Shot& shot, QRect frame, QRect pictureInk);

}  // namespace window_test::scene
