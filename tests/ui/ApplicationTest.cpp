/*
 * Checks what an application passes to the windows it creates: its random source, clock and text
 * metrics. Two tests draw through a form, from a scripted source and from seeded generators. The
 * last hands over a function that builds a RecordingHost, then follows Initialize, CreateForm and
 * Run in that order. The function leaves the host's address and a call count in the file-wide
 * `started`, where the test reads them back.
 */
#include "ui/Application.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedRandom.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/VirtualClock.h"

namespace {

// A window draws from its application's source: the one the application was given,
// or else its own generator, seeded with the number it was given.
TEST(ApplicationRandom, WindowsDrawFromTheSourceTheApplicationWasGiven) {
    ui::VirtualClock clock;
    ScriptedRandom draws;
    ui::TApplication app(clock, draws);
    ui::TForm* form = nullptr;
    app.CreateForm(form);
    for (int draw : {1, 0, 4}) draws.Queue(draw);
    EXPECT_EQ(form->Random(2), 1);
    EXPECT_EQ(form->Random(2), 0);
    EXPECT_EQ(form->Random(5), 4);
    // The ranges show that each call reached this source with its own bound, not just that the
    // values matched.
    EXPECT_EQ(draws.Ranges(), (std::vector<int>{2, 2, 5}));
}

TEST(ApplicationRandom, ASeedGivesItsOwnSequence) {
    auto sequence = [](std::uint64_t seed) {
        ui::VirtualClock clock;
        ui::TApplication app(clock, seed);
        ui::TForm* form = nullptr;
        app.CreateForm(form);
        std::vector<int> drawn;
        // With 64 two-way draws, two unrelated sequences would agree by chance about once in 2^64,
        // so the inequality below can be relied on.
        for (int i = 0; i < 64; ++i) drawn.push_back(form->Random(2));
        return drawn;
    };
    const std::vector<int> first = sequence(11);
    EXPECT_EQ(sequence(11), first) << "the same seed, the same draws";
    EXPECT_NE(sequence(12), first) << "another seed, other draws";
    for (int draw : first) EXPECT_TRUE(draw == 0 || draw == 1) << draw;
}

// A platform that shows nothing: it notes what the application asks of it, and
// measures every text one fixed height.
class RecordingHost final : public ui::Host, private ui::TextMetrics {
public:
    [[nodiscard]] const ui::Clock& GetClock() const override { return clock_; }
    // The metrics base is private, so this conversion works only inside the class; callers get at
    // the measuring through here.
    [[nodiscard]] ui::TextMetrics& Metrics() override { return *this; }
    int Run(ui::TForm& mainForm, ui::Scheduler& scheduler) override {
        ranForm = &mainForm;
        ranScheduler = &scheduler;
        // A value other than the usual 0, so the test can tell that Run hands back the host's own
        // result.
        return 7;
    }
    [[nodiscard]] float WrappedHeight(std::string_view, const ui::TFont&, float,
                                      std::string_view) override {
        return textHeight;
    }

    static constexpr float textHeight = 33;
    ui::TForm* ranForm = nullptr;
    ui::Scheduler* ranScheduler = nullptr;

private:
    ui::VirtualClock clock_;
};

struct Started {
    int calls = 0;
    std::vector<std::string> arguments;
    RecordingHost* host = nullptr;
};
// Shared by the whole process, so a test has to reset it before counting calls.
Started started;

std::unique_ptr<ui::Host> StartRecordingHost(int& argc, char** argv) {
    ++started.calls;
    started.arguments.assign(argv, argv + argc);
    auto host = std::make_unique<RecordingHost>();
    // Ownership leaves with the return; this raw pointer is good only while the returned host
    // lives.
    started.host = host.get();
    return host;
}

// The program's own sequence, with the platform the entry handed over.
TEST(ApplicationStart, TheEntrysHostStartsOnceAndRunsTheMainWindow) {
    started = {};
    std::string program = "prj_Pelorin";
    std::string option = "-style";
    // The pointers lead into the two strings above, which must outlive their use; the closing null
    // is not counted in argc.
    std::vector<char*> argv{program.data(), option.data(), nullptr};
    int argc = 2;
    ui::TApplication application(argc, argv.data(), StartRecordingHost);
    EXPECT_EQ(started.calls, 0) << "nothing starts before Initialize";
    application.Initialize();
    // The repeated call must not start a second host, hence the count of one below.
    application.Initialize();
    ASSERT_EQ(started.calls, 1);
    EXPECT_EQ(started.arguments, (std::vector<std::string>{"prj_Pelorin", "-style"}));

    ui::TForm* main = nullptr;
    ui::TForm* second = nullptr;
    application.CreateForm(main);
    application.CreateForm(second);
    auto* label = main->Add<ui::TLabel>("label");
    label->SetText("text");
    EXPECT_EQ(label->Height(), RecordingHost::textHeight) << "windows measure with the host";
    EXPECT_EQ(&main->GetScheduler().GetClock(), &started.host->GetClock());

    EXPECT_EQ(application.Run(), 7);
    EXPECT_EQ(started.host->ranForm, main) << "the first window made is the main one";
    EXPECT_EQ(started.host->ranScheduler, &main->GetScheduler());
}

}  // namespace
