#include "app/ui/IconTheme.h"

#include <QApplication>
#include <QIcon>

// The resources of a static library are registered by hand (outside any namespace).
static void RegisterIcons() {
    Q_INIT_RESOURCE(icons);
}

void UseIconTheme() {
    RegisterIcons();
    QIcon::setFallbackThemeName(QLatin1String(OwnIconTheme));
    // A bare X server, or a desktop that sets only the base theme, names no theme of pictures.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QLatin1String(OwnIconTheme));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("valdor"), QIcon(QStringLiteral(":/icons/valdor.svg"))));
}
