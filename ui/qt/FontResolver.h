#pragma once

#include <QFont>
#include <QHash>
#include <QString>
#include <QStringList>

#include "../Types.h"

namespace ui::qt {

// Turns the families the scene asks for into fonts that really hold its glyphs. The
// kai face the design names is rarely installed, so the request falls back through
// other Traditional Chinese kai faces, then any CJK face; Arial falls back to a face
// with the same metrics. Resolved once per font and kept.
class FontResolver {
public:
    [[nodiscard]] const QFont& Resolve(const TFont& font);

    // The families tried for a requested family, best first.
    [[nodiscard]] static QStringList FallbackFamilies(const QString& requested);
    // The first installed family of the list whose own glyphs cover every character of
    // `sample`; empty when none does.
    [[nodiscard]] static QString FirstCovering(const QStringList& families, const QString& sample);

private:
    QHash<QString, QFont> fonts_;
};

}  // namespace ui::qt
