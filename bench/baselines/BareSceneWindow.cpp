// A second baseline for the start-up race: the game's start scene written the plain Qt
// way, with none of the program's layer. The same faces, texts, pictures, button and
// pie, drawn by one paintEvent: the pictures decoded as the window is made and scaled
// as they are drawn, the texts laid out as they are drawn. What is left between this
// and the bare window is what any Qt program pays to show this scene; what is left
// between the game and this is the program's own. It reports its first paint and
// quits; with --stay it stays open, for the start-up probe.

#include <QApplication>
#include <QByteArray>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <string_view>

#include "BrizzamImages.h"
#include "FirstPaint.h"
#include "ui/EmbeddedFonts.h"

namespace {

QImage Decoded(const ui::TPicture& picture) {
    return QImage::fromData(picture.Data, static_cast<int>(picture.Size), "PNG");
}

QFont Face(std::string_view family, int pixels) {
    QFont font;
    font.setFamilies({QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size())),
                      QString::fromUtf8(ui::embeddedKaiFamily.data(),
                                        static_cast<qsizetype>(ui::embeddedKaiFamily.size())),
                      QString::fromUtf8(ui::embeddedSansFamily.data(),
                                        static_cast<qsizetype>(ui::embeddedSansFamily.size()))});
    font.setPixelSize(pixels);
    return font;
}

class BareSceneWindow final : public QWidget {
public:
    explicit BareSceneWindow(bool reports)
        : firstPaint_(reports),
          // The renderings the game draws at one device pixel per DP: the right hand's
          // own is smaller than its box.
          left_(Decoded(images::LeftHandUp)),
          right_(Decoded(*images::RightHandUp.Larger[0])),
          logo_(Decoded(images::Logo)) {
        setWindowTitle(QStringLiteral("bench_bare_scene_window"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::black);
        p.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));
        p.drawImage(QRectF(50, 132, 250, 236), left_);
        p.drawImage(QRectF(700, 132, 250, 236), right_);
        p.drawImage(QRectF(2, 646.5, 71, 67), logo_);

        const QColor navy(0, 0, 128);
        p.setPen(navy);
        p.setFont(Face("DFKai-SB", 48));
        p.drawText(QRectF(0, 0, 1001, 58), Qt::AlignCenter, QStringLiteral("Sovrati"));
        p.drawText(QRectF(48, 408, 250, 58), Qt::AlignCenter, QStringLiteral("左手"));
        p.drawText(QRectF(704, 408, 250, 58), Qt::AlignCenter, QStringLiteral("右手"));
        p.setPen(QColor(135, 206, 235));
        p.setFont(Face("DFKai-SB", 24));
        p.drawText(QRectF(792, 677, 125, 29), Qt::AlignCenter, QStringLiteral("計時區"));

        p.setPen(QPen(QColor(135, 206, 235), 1));
        p.setBrush(Qt::yellow);
        p.drawPie(QRectF(800, 550, 125, 125), 90 * 16, -90 * 16);

        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = QRect(310, 550, 385, 129);
        p.setFont(Face("DFKai-SB", 48));
        button.fontMetrics = p.fontMetrics();
        style()->drawControl(QStyle::CE_PushButtonBevel, &button, &p, this);
        p.setPen(Qt::black);
        p.drawText(QRectF(button.rect), Qt::AlignCenter, QStringLiteral("開始遊戲\n按要求舉手"));
        p.end();
        firstPaint_.Painted();
    }

private:
    bench::FirstPaintOnce firstPaint_;
    QImage left_;
    QImage right_;
    QImage logo_;
};

}  // namespace

int main(int argc, char** argv) {
    const bool stays = argc > 1 && std::string_view(argv[1]) == "--stay";
    QApplication app(argc, argv);
    for (const ui::EmbeddedFont& font : ui::EmbeddedFonts()) {
        QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char*>(font.Data.data()),
                                    static_cast<qsizetype>(font.Data.size())));
    }
    BareSceneWindow window(!stays);
    window.resize(1000, 720);
    window.show();
    return QApplication::exec();
}
