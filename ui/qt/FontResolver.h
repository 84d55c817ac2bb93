#pragma once

#include <QFont>
#include <QHash>
#include <QString>
#include <QStringList>

#include "../TextMeasure.h"

namespace ui::qt {

// The faces the layer chooses as Qt fonts, and what Qt knows about them: advances,
// line heights, and which installed faces hold which characters. Each font is made
// once and kept.
class FontResolver final : public TextMeasure {
public:
    [[nodiscard]] const QFont& Font(const FontFace& face);

    [[nodiscard]] float Advance(std::string_view utf8, const FontFace& font) override;
    [[nodiscard]] LineMetrics Line(const FontFace& font) override;
    [[nodiscard]] bool Covers(const std::string& face, std::string_view sample) override;
    [[nodiscard]] std::string AnyCjkFace(std::string_view sample) override;

    // Makes the faces the program carries known to Qt, beside the installed ones; once
    // the application object exists. Returns how many it took.
    static int AddEmbeddedFonts();

    // The first installed family of the list whose own glyphs cover every character of
    // `sample`; empty when none does.
    [[nodiscard]] static QString FirstCovering(const QStringList& families, const QString& sample);

private:
    QHash<QString, QFont> fonts_;
    QHash<QString, LineMetrics> lines_;
};

}  // namespace ui::qt
