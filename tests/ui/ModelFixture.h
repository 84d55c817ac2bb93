/*
 * The constructor makes the form and registers the fixture as its surface; AdvanceMs then moves
 * the clock with the app's scheduler, and repaint requests pile up in a list.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "ui/Application.h"
#include "ui/VirtualClock.h"

// A bare window on a virtual clock, recording what it is asked to repaint.
class ModelFixture : public ::testing::Test, public ui::FormSurface {
protected:
    ModelFixture() : app(clock, 7) {
        app.CreateForm(form);
        form->SetClientSize(1000, 720);
        form->SetSurface(this);
    }
    // Repaints is destroyed before app, so a request during teardown would reach a dead list.
    ~ModelFixture() override { form->SetSurface(nullptr); }

    void Invalidate(const ui::RectF& area) override { repaints.push_back(area); }

    void AdvanceMs(std::int64_t ms) {
        clock.Advance(std::chrono::milliseconds(ms), app.GetScheduler());
    }
    [[nodiscard]] std::int64_t NowMs() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(clock.Now()).count();
    }

    ui::VirtualClock clock;
    ui::TApplication app;
    ui::TForm* form = nullptr;
    std::vector<ui::RectF> repaints;
};
