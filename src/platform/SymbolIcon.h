#pragma once

#include <QIcon>
#include <QString>

// System symbol names ("gearshape", "sidebar.left", ...) drawn as freedesktop theme icons.
// The fallback theme is a Debian icon theme of the package list, so the icons show headless
// and on desktops whose own theme lacks them; a symbol with no theme icon is painted here.
namespace SymbolIcon {

// The icon theme installed by the package list (adwaita-icon-theme).
inline constexpr const char *fallbackThemeName = "Adwaita";

// Makes the fallback theme known to QIcon; call once, after the application object exists.
void installFallbackTheme();

// The freedesktop icon name for a symbol, or an empty text when the themes have none.
QString themeIconName(const QString &symbol);

// The themed icon, else a painted one; an unknown symbol gives a null icon.
QIcon icon(const QString &symbol);

// Whether the symbol is known at all (mapped to a theme icon or painted).
bool isKnown(const QString &symbol);

} // namespace SymbolIcon
