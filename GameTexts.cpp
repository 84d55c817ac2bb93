#include "GameTexts.h"

#include <algorithm>
#include <chrono>

#include "ufPelorin.h"
#include "ui/Application.h"
#include "ui/VirtualClock.h"

std::vector<ui::SceneText> EveryGameText() {
    std::vector<ui::SceneText> texts;
    auto collect = [&texts](const TprjBrizzam& form) {
        for (ui::SceneText& text : ui::SceneTexts(form)) {
            const bool known = std::any_of(texts.begin(), texts.end(), [&](const ui::SceneText& t) {
                return t.Text == text.Text && t.Font.Family == text.Font.Family;
            });
            if (!known) texts.push_back(std::move(text));
        }
    };
    // A round's texts come with a press of Start and the timers after it; a dozen
    // rounds, each played to its end, bring up both cues.
    ui::VirtualClock clock;
    ui::TApplication app(clock, 1);
    TprjBrizzam* form = nullptr;
    app.CreateForm(form);
    form->Activate();
    collect(*form);
    for (int round = 0; round < 12; ++round) {
        form->btnStartClick(form->btnStart);
        for (int step = 0; step < 100; ++step) {
            clock.Advance(std::chrono::milliseconds(100), app.GetScheduler());
            collect(*form);
        }
    }
    return texts;
}
