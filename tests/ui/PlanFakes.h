#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "LayoutHost.h"
#include "ui/Application.h"
#include "ui/PlatformMetrics.h"
#include "ui/ScenePlanner.h"
#include "ui/TextLayout.h"
#include "ui/TextMeasure.h"
#include "ui/VirtualClock.h"

// A face of round numbers: an ideograph is one size wide, a Latin letter half of
// that, a space `spaceWidth` sizes; lines stand 0.75 sizes above the baseline and
// 0.25 below. Faces cover what `complete` and `cjkOnly` say.
class FakeMeasure final : public ui::TextMeasure {
public:
    float spaceWidth = 0.5f;
    // Faces that hold every character, and faces that hold all but Basic Latin.
    std::set<std::string> complete{"AR PL UKai TW", "DejaVu Sans"};
    std::set<std::string> cjkOnly{"Droid Sans Fallback"};
    std::string anyCjk;

    [[nodiscard]] float Advance(std::string_view utf8, const ui::FontFace& font) override {
        float width = 0;
        for (std::size_t i = 0; i < utf8.size();) {
            const auto lead = static_cast<unsigned char>(utf8[i]);
            const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            width += lead == ' ' ? spaceWidth : n == 1 ? 0.5f : 1.0f;
            i += n;
        }
        return width * font.Size;
    }
    [[nodiscard]] ui::LineMetrics Line(const ui::FontFace& font) override {
        return {0.75f * font.Size, 0.25f * font.Size, 0};
    }
    [[nodiscard]] bool Covers(const std::string& face, std::string_view sample) override {
        if (complete.count(face)) return true;
        if (!cjkOnly.count(face)) return false;
        for (const char c : sample) {
            if ((static_cast<unsigned char>(c) & 0x80U) == 0) return false;
        }
        return true;
    }
    [[nodiscard]] std::string AnyCjkFace(std::string_view) override { return anyCjk; }
};

// A style whose buttons keep their text 4 DP inside the panel, moved by 1 DP when
// pressed, on a screen of `scale` device pixels per DP.
class FakeStyle final : public ui::PlatformMetrics {
public:
    static constexpr ui::TAlphaColor text = 0xFF102030;
    bool active = true;
    bool hideFocusUntilKeyboard = false;
    float scale = 1;
    [[nodiscard]] ui::ButtonLook Button(const ui::RectF& box, bool pressed) const override {
        ui::RectF contents = box.Inflated(-4);
        if (pressed) {
            contents.Left += 1;
            contents.Top += 1;
        }
        return {contents, text};
    }
    [[nodiscard]] bool WindowActive() const override { return active; }
    [[nodiscard]] bool FocusHiddenUntilKeyboard() const override { return hideFocusUntilKeyboard; }
    [[nodiscard]] float DeviceScale() const override { return scale; }
};

// A window measured with the fake face, planned with the fake style.
template <class Form>
class PlanFixture : public ::testing::Test {
protected:
    PlanFixture() : app(clock, 5, std::make_unique<LayoutHost>(layout)) { app.CreateForm(form); }

    [[nodiscard]] ui::PaintPlan Plan(const ui::RectF& dirty) {
        return planner.Plan(*form, dirty, style);
    }
    [[nodiscard]] ui::PaintPlan PlanAll() {
        return Plan({0, 0, form->ClientWidth(), form->ClientHeight()});
    }

    FakeMeasure measure;
    ui::TextLayout layout{measure};
    ui::ScenePlanner planner{layout};
    FakeStyle style;
    ui::VirtualClock clock;
    ui::TApplication app;
    Form* form = nullptr;
};
