#pragma once

#include <cstddef>
#include <cstdint>

// The page's side of the web host: the canvas 2D context, the page's timers and its
// events, in JavaScript (ui/web/library_pelorin.js). Lengths are client DP, but for
// the painted area and pointer positions, which are the canvas's own pixels. Colours
// are 0xAARRGGBB. Strings are UTF-8 and NUL-terminated. The page calls back into the
// pelorin_web_* entry points of WebHost.cpp.
extern "C" {

// Shows the stage for a window of the given client size (made by pelorin_page_stage,
// or now if it was not, or for another size), the caption as the page's title, and
// starts passing the page's events to the pelorin_web_* entry points.
void pelorin_page_start(float width, float height, const char* caption);

// The stage's canvas for a window of the given client size made, at the scale the
// page has now, and kept out of sight until pelorin_page_start shows it.
void pelorin_page_stage(float width, float height);

// The canvas's pixels per DP that a stage for a window of this client size would have
// in the page as it is now; the pictures prepared before the stage is made are decoded
// at it.
double pelorin_page_scale(float width, float height);

// The one wake-up: after `delayMs` on a timer, or at the next animation frame (after
// `delayMs` on a timer while the page is hidden and gets no frames).
void pelorin_page_arm_timeout(double delayMs);
void pelorin_page_arm_frame(double delayMs);
void pelorin_page_disarm();
// A paint at the next animation frame.
void pelorin_page_request_frame();
// pelorin_web_prepare called in a task of the page's after this one, and
// pelorin_web_show in another once the pictures it began have decoded (or a moment
// after, at most).
void pelorin_page_show_soon();
// Whether the page is the active window now: shown, and the browser's focus in it.
int pelorin_page_active();
// Whether the page is full screen, and a request to make it so or end it.
int pelorin_page_presenting();
void pelorin_page_present(int enter);

// Text, measured as the canvas draws it. An empty face is the page's own.
double pelorin_text_advance(const char* text, const char* face, float size);
// Ascent, descent and leading of a face's line, into `out[0..2]`: the tallest of the
// faces that draw `sample`.
void pelorin_text_line(const char* face, float size, const char* sample, float* out);
// Whether the face is on the device (or given by the page) and draws every character.
int pelorin_text_covers(const char* face, const char* sample);

// One paint: everything between begin and end is clipped to the given canvas pixels.
void pelorin_paint_begin(int left, int top, int right, int bottom);
void pelorin_paint_fill(float left, float top, float width, float height, std::uint32_t color);
void pelorin_paint_stroke(float left, float top, float width, float height, std::uint32_t color,
                          float thickness);
// A closed polygon of `count` points, x and y in turn.
void pelorin_paint_polygon(const float* points, std::size_t count, std::uint32_t fill,
                           std::uint32_t stroke, float thickness);
// A PNG carried in memory, scaled into the box; decoded by the browser, and drawn from
// the paint after its decoding ended (the page then asks for a repaint).
void pelorin_paint_picture(const unsigned char* png, std::size_t size, float left, float top,
                           float width, float height);
// The decoding of a PNG begun for a box of `width` x `height` DP, as a paint of that box
// will want it, before any paint does.
void pelorin_picture_prepare(const unsigned char* png, std::size_t size, float width, float height);
void pelorin_paint_text(const char* text, const char* face, float size, std::uint32_t color,
                        float left, float baseline);
void pelorin_paint_button(float left, float top, float width, float height, int pressed, int active,
                          int focused);
void pelorin_paint_end();

// What assistive technology reads of the window (ui/Accessible.h), as the page's hidden
// DOM beside the stage: the nodes between begin and end, in order, replace the last
// ones. `key` tells a node from the others from one description to the next, and is
// what pelorin_web_press names a button by.
void pelorin_access_begin();
void pelorin_access_node(std::uintptr_t key, int button, const char* name, int heading);
void pelorin_access_end();
}
