#include "FontResolver.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QRawFont>
#include <cmath>

namespace ui::qt {

namespace {

// Characters every CJK face we use must draw: those of the scene's own texts.
const QString cjkSample = QStringLiteral("左右手舉開始遊戲按要求計時區請指示上或");

bool IsCjkRequest(const QString& family) {
    return family.compare(QLatin1String("DFKai-SB"), Qt::CaseInsensitive) == 0 ||
           family == QStringLiteral("標楷體");
}

}  // namespace

QStringList FontResolver::FallbackFamilies(const QString& requested) {
    if (IsCjkRequest(requested)) {
        return {requested,
                QStringLiteral("標楷體"),
                QStringLiteral("AR PL UKai TW"),
                QStringLiteral("AR PL UKai TW MBE"),
                QStringLiteral("AR PL UKai HK"),
                QStringLiteral("cwTeX Q Kai"),
                QStringLiteral("cwTeXKai"),
                QStringLiteral("TW-Kai"),
                QStringLiteral("AR PL UKai CN"),
                QStringLiteral("AR PL KaitiM Big5"),
                QStringLiteral("Noto Serif CJK TC"),
                QStringLiteral("Noto Sans CJK TC"),
                QStringLiteral("AR PL UMing TW"),
                QStringLiteral("WenQuanYi Zen Hei"),
                QStringLiteral("Droid Sans Fallback")};
    }
    if (requested.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0) {
        return {requested, QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans")};
    }
    return {requested};
}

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

const QFont& FontResolver::Resolve(const TFont& font) {
    const QString requested = QString::fromStdString(font.Family);
    const QString key = requested + QLatin1Char('/') + QString::number(font.Size);
    if (auto it = fonts_.constFind(key); it != fonts_.constEnd()) return *it;

    QStringList families = FallbackFamilies(requested);
    if (IsCjkRequest(requested)) {
        // Put the first face that really has the glyphs in front; when none of the
        // known ones is installed, any face the system has for Traditional Chinese.
        QString chosen = FirstCovering(families, cjkSample);
        if (chosen.isEmpty()) {
            for (const QString& f : QFontDatabase::families(QFontDatabase::TraditionalChinese)) {
                chosen = FirstCovering({f}, cjkSample);
                if (!chosen.isEmpty()) break;
            }
        }
        if (!chosen.isEmpty()) families.prepend(chosen);
    }
    // No family named means the platform's own. Asked for an empty family, Qt would
    // take the first installed one that can draw, alphabetically: a kai face here,
    // loaded only for that.
    QFont qfont = QGuiApplication::font();
    if (!requested.isEmpty()) qfont.setFamilies(families);
    qfont.setPixelSize(static_cast<int>(std::lround(font.Size)));
    qfont.setStyleStrategy(QFont::PreferAntialias);
    qfont.setHintingPreference(QFont::PreferNoHinting);
    return *fonts_.insert(key, qfont);
}

}  // namespace ui::qt
