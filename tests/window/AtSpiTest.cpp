// The window as assistive technology finds it: a screen reader's view through AT-SPI,
// on the test desktop's own session bus, of the Qt program's frame, its Start button
// and its texts; Start pressed through it, and the round that follows both on screen
// and in what the program tells the screen reader.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "ChildProcess.h"
#include "RoundPlay.h"
#include "Scene.h"
#include "Timing.h"
#include "Waiting.h"
#include "WindowFixture.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;

// The probe's clock, Python's monotonic one, is the system's CLOCK_MONOTONIC, which
// steady_clock reads too: its times compare with the test's.
Clock::time_point FromProbe(double seconds) {
    return Clock::time_point(
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
}

// accessibility_probe.py on the desktop, talked to over a socket: one JSON line out,
// one back.
class Probe {
public:
    Probe(const Desktop& desktop, const std::string& logPath) {
        char folder[] = "/tmp/pelorin-atspi-XXXXXX";
        if (!mkdtemp(folder)) throw std::runtime_error("mkdtemp failed");
        runtimeDir_ = folder;
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
            throw std::runtime_error("socketpair failed");
        }
        fd_ = ends[0];
        process_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{PELORIN_SYSTEM_PYTHON, PELORIN_ACCESSIBILITY_PROBE,
                                     "--fd=" + std::to_string(ends[1]),
                                     "--runtime-dir=" + runtimeDir_},
            desktop.Environment(), logPath, ends[1]);
        close(ends[1]);
    }
    ~Probe() {
        close(fd_);
        process_->Stop();
        std::error_code ignored;
        std::filesystem::remove_all(runtimeDir_, ignored);
    }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    // The folder of this test's session where the accessibility bus has its socket.
    [[nodiscard]] const std::string& RuntimeDir() const { return runtimeDir_; }
    // The probe's first line, once it has loaded AT-SPI's bindings.
    QJsonObject Ready() { return Reply(20s); }

    // The answer to `request`; {"ok": false, "error": ...} when none came in `timeout`.
    QJsonObject Ask(const QJsonObject& request, std::chrono::milliseconds timeout = 20s) {
        const QByteArray line = QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n';
        if (write(fd_, line.constData(), static_cast<size_t>(line.size())) != line.size()) {
            return Failure("the request could not be sent");
        }
        return Reply(timeout);
    }

private:
    static QJsonObject Failure(const QString& why) { return {{"ok", false}, {"error", why}}; }

    QJsonObject Reply(std::chrono::milliseconds timeout) {
        const auto deadline = Clock::now() + timeout;
        for (;;) {
            const auto end = buffer_.indexOf('\n');
            if (end >= 0) {
                const QByteArray line = buffer_.left(end);
                buffer_.remove(0, end + 1);
                const QJsonDocument doc = QJsonDocument::fromJson(line);
                if (!doc.isObject()) return Failure("not JSON: " + QString::fromUtf8(line));
                return doc.object();
            }
            const long left = Ms(deadline - Clock::now());
            if (left <= 0) return Failure("the probe did not answer in time");
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
            char chunk[65536];
            const ssize_t n = read(fd_, chunk, sizeof chunk);
            if (n <= 0) return Failure("the probe ended; see its log");
            buffer_.append(chunk, n);
        }
    }

    std::string runtimeDir_;
    int fd_ = -1;
    std::unique_ptr<ChildProcess> process_;
    QByteArray buffer_;
};

const QString Caption = QString::fromUtf8(scene::Caption);
const QString StartName = QStringLiteral(u"開始遊戲 按要求舉手");

QString Error(const QJsonObject& reply) {
    return reply["error"].toString() + " " +
           QString::fromUtf8(QJsonDocument(reply["seen"].toArray()).toJson());
}

// The children of the frame of that role, by name, in tree order.
QStringList Named(const QJsonObject& found, const QString& role) {
    QStringList names;
    for (const auto& child : found["children"].toArray()) {
        const QJsonObject c = child.toObject();
        if (c["role"].toString() == role) names << c["name"].toString();
    }
    return names;
}

std::optional<QJsonObject> Button(const QJsonObject& found) {
    for (const auto& child : found["children"].toArray()) {
        const QJsonObject c = child.toObject();
        if (c["role"].toString() == "push button") return c;
    }
    return std::nullopt;
}

bool HasState(const QJsonObject& node, const char* state) {
    return node["states"].toArray().contains(QString::fromLatin1(state));
}

QRect Extents(const QJsonObject& node) {
    const QJsonArray e = node["extents"].toArray();
    return {e[0].toInt(), e[1].toInt(), e[2].toInt(), e[3].toInt()};
}

// When the program told of a label added to the frame with this name; nothing when it
// did not.
std::optional<Clock::time_point> Added(const QJsonArray& events, const QString& name) {
    for (const auto& e : events) {
        const QJsonObject event = e.toObject();
        const QJsonObject added = event["data"].toObject();
        if (event["type"].toString() == "object:children-changed:add" &&
            added["name"].toString() == name && added["role"].toString() == "label") {
            return FromProbe(event["at"].toDouble());
        }
    }
    return std::nullopt;
}

std::string Str(const QStringList& names) { return names.join(" | ").toStdString(); }

using AtSpi = WindowFixture;

TEST_F(AtSpi, FindsStartByNameAndPressesIt) {
    Probe probe(TheDesktop(), Artifact("accessibility-probe.log"));
    ASSERT_TRUE(probe.Ready()["ok"].toBool()) << "the probe could not load AT-SPI's bindings";
    // The session's accessibility bus, started on demand as in a desktop session, and on.
    const QJsonObject enabled = probe.Ask({{"do", "enable"}});
    ASSERT_TRUE(enabled["ok"].toBool()) << Error(enabled).toStdString();
    EXPECT_TRUE(enabled["address"].toString().contains(QString::fromStdString(probe.RuntimeDir())))
        << enabled["address"].toString().toStdString() << ": the bus of another session";

    RunningGame& game = StartGame();
    const QJsonObject found = probe.Ask({{"do", "find"}, {"caption", Caption}, {"seconds", 10}});
    ASSERT_TRUE(found["ok"].toBool()) << Error(found).toStdString();
    EXPECT_EQ(found["frame"].toObject()["role"].toString(), "frame");
    EXPECT_EQ(Named(found, "push button"), QStringList{StartName}) << "one button, by its text";
    EXPECT_EQ(Named(found, "label"),
              (QStringList{QStringLiteral(u"左手"), QStringLiteral(u"右手"),
                           QStringLiteral(u"Sovrati"), QStringLiteral(u"計時區")}))
        << Str(Named(found, "label")) << ": \"Time Up\" is hidden, so absent";
    const auto button = Button(found);
    ASSERT_TRUE(button);
    EXPECT_TRUE(HasState(*button, "focusable"));
    EXPECT_TRUE(HasState(*button, "focused")) << "the window has the focus";
    EXPECT_TRUE((*button)["actions"].toArray().contains("Press"));
    const auto client = game.ClientRect();
    ASSERT_TRUE(client);
    EXPECT_EQ(Extents(*button), scene::StartButton.translated(client->topLeft()))
        << "where the button is on the screen";
    EXPECT_EQ(Extents(found["frame"].toObject()), *client);

    ASSERT_TRUE(game.WaitForShot(5s, scene::PicturesAtStart).first) << "the scene was not drawn";
    probe.Ask({{"do", "events"}});
    const SaveShot save = [this](const Shot& s, const std::string& name) { Save(s, name); };
    QJsonObject pressed;
    RoundWatch round(game, {.Countdown = Countdown(1), .FirstPress = true}, save, [&] {
        pressed = probe.Ask({{"do", "press"}, {"caption", Caption}, {"button", StartName}});
    });
    ASSERT_TRUE(pressed["ok"].toBool()) << Error(pressed).toStdString();
    EXPECT_TRUE(pressed["done"].toBool()) << "AT-SPI says the action was not done";
    EXPECT_TRUE(round.Cleared());
    const auto cue = round.Cue();
    // The first shot that showed it was in hand by now.
    const auto cueSeen = Clock::now();
    ASSERT_TRUE(cue) << "no cue after the press through AT-SPI";
    const QString cueText =
        cue->Says == scene::Side::Left ? QStringLiteral(u"舉左手") : QStringLiteral(u"舉右手");

    const QJsonObject during = probe.Ask({{"do", "find"}, {"caption", Caption}});
    ASSERT_TRUE(during["ok"].toBool()) << Error(during).toStdString();
    const QStringList labels = Named(during, "label");
    EXPECT_TRUE(labels.contains(cueText)) << Str(labels);
    EXPECT_FALSE(labels.contains("Time Up")) << Str(labels);
    EXPECT_FALSE(labels.contains(QStringLiteral(u"左手")) ||
                 labels.contains(QStringLiteral(u"右手")))
        << Str(labels) << ": the hand labels went with the press";

    const auto answer = round.Answer();
    const auto answerSeen = Clock::now();
    ASSERT_TRUE(answer);
    const QJsonObject after = probe.Ask({{"do", "find"}, {"caption", Caption}});
    ASSERT_TRUE(after["ok"].toBool()) << Error(after).toStdString();
    EXPECT_TRUE(Named(after, "label").contains("Time Up")) << Str(Named(after, "label"));

    // A screen reader heard the cue and "Time Up" as they came: never before they were
    // due, and at once with the paint that showed them (the program tells right after
    // it), so no later than the shot that saw it, and the path of an input to the
    // screen besides.
    const QJsonArray events = probe.Ask({{"do", "events"}})["events"].toArray();
    const auto cueTold = Added(events, cueText);
    const auto timeUpTold = Added(events, "Time Up");
    ASSERT_TRUE(cueTold) << "the cue's label was never told";
    ASSERT_TRUE(timeUpTold) << "\"Time Up\" was never told";
    EXPECT_GE(*cueTold, round.CueDue()) << Ms(*cueTold - round.Pressed()) << " ms after the press";
    EXPECT_LE(*cueTold, cueSeen + AtOnceMargin)
        << Ms(*cueTold - cueSeen) << " ms after a shot showed the cue";
    EXPECT_GE(*timeUpTold, round.AnswerDue())
        << Ms(*timeUpTold - round.Pressed()) << " ms after the press";
    EXPECT_LE(*timeUpTold, answerSeen + AtOnceMargin)
        << Ms(*timeUpTold - answerSeen) << " ms after a shot showed \"Time Up\"";

    // The focus goes with the window's.
    ASSERT_TRUE(game.ActivateOther());
    const QJsonObject away = probe.Ask({{"do", "find"}, {"caption", Caption}});
    ASSERT_TRUE(Button(away));
    EXPECT_FALSE(HasState(*Button(away), "focused")) << "another window has the focus";
    ASSERT_TRUE(game.Activate());
    ASSERT_TRUE(WaitUntil(3s, [&] {
        const auto b = Button(probe.Ask({{"do", "find"}, {"caption", Caption}}));
        return b && HasState(*b, "focused");
    })) << "the button is not focused again with its window";

    // Closed while the screen reader still holds its nodes, the program ends as it
    // should: the window's interface and its nodes go with it.
    game.Close();
    const auto status = game.Process().WaitExit(10s);
    ASSERT_TRUE(status) << "still running 10 s after its window was closed";
    EXPECT_TRUE(status->Exited && status->Code == 0)
        << "exit code " << status->Code << ", signal " << status->Signal;
    EXPECT_FALSE(HasSanitizerReport(game.Log())) << game.Log();
}

}  // namespace
}  // namespace window_test
