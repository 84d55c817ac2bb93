#include "FontResolver.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRawFont>
#include <algorithm>
#include <cmath>

#include "../EmbeddedFonts.h"

namespace ui::qt {

namespace {

QString FromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

QString FontResolver::FirstCovering(const QStringList& families, const QString& sample) {
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : families) {
        if (!installed.contains(family, Qt::CaseInsensitive)) continue;
        QFont probe(family);
        probe.setStyleStrategy(QFont::NoFontMerging);
        const QRawFont raw = QRawFont::fromFont(probe);
        if (!raw.isValid() || raw.familyName().compare(family, Qt::CaseInsensitive) != 0) continue;
        bool covers = true;
        for (const QChar c : sample) covers = covers && raw.supportsCharacter(c);
        if (covers) return family;
    }
    return {};
}

int FontResolver::AddEmbeddedFonts() {
    int added = 0;
    for (const EmbeddedFont& font : EmbeddedFonts()) {
        // The data lives as long as the program: Qt may read it without a copy.
        const QByteArray data =
            QByteArray::fromRawData(reinterpret_cast<const char*>(font.Data.data()),
                                    static_cast<qsizetype>(font.Data.size()));
        if (QFontDatabase::addApplicationFontFromData(data) >= 0) ++added;
    }
    return added;
}

bool FontResolver::Covers(const std::string& face, std::string_view sample) {
    return !FirstCovering({QString::fromStdString(face)}, FromUtf8(sample)).isEmpty();
}

std::string FontResolver::AnyCjkFace(std::string_view sample) {
    const QString text = FromUtf8(sample);
    for (const QString& f : QFontDatabase::families(QFontDatabase::TraditionalChinese)) {
        const QString chosen = FirstCovering({f}, text);
        if (!chosen.isEmpty()) return chosen.toStdString();
    }
    return {};
}

const QFont& FontResolver::Font(const FontFace& face) {
    const QString family = QString::fromStdString(face.Face);
    const QString key = family + QLatin1Char('/') + QString::number(face.Size);
    if (auto it = fonts_.constFind(key); it != fonts_.constEnd()) return *it;
    // No face named means the platform's own. Asked for an empty family, Qt would
    // take the first installed one that can draw, alphabetically: a kai face here,
    // loaded only for that.
    QFont qfont = QGuiApplication::font();
    if (!family.isEmpty()) qfont.setFamilies({family});
    qfont.setPixelSize(static_cast<int>(std::lround(face.Size)));
    qfont.setStyleStrategy(QFont::PreferAntialias);
    qfont.setHintingPreference(QFont::PreferNoHinting);
    return *fonts_.insert(key, qfont);
}

float FontResolver::Advance(std::string_view utf8, const FontFace& font) {
    return static_cast<float>(QFontMetricsF(Font(font)).horizontalAdvance(FromUtf8(utf8)));
}

// Asked for every label each time the scene is planned, which is every frame of the
// countdown: kept, since a face's heights never change.
LineMetrics FontResolver::Line(const FontFace& font) {
    const QString key =
        QString::fromStdString(font.Face) + QLatin1Char('/') + QString::number(font.Size);
    if (auto it = lines_.constFind(key); it != lines_.constEnd()) return it.value();
    const QFontMetricsF metrics(Font(font));
    const LineMetrics line{static_cast<float>(metrics.ascent()),
                           static_cast<float>(metrics.descent()),
                           static_cast<float>(std::max<qreal>(0, metrics.leading()))};
    lines_.insert(key, line);
    return line;
}

}  // namespace ui::qt
