#include "toolkit/screenratio.h"

#include "toolkit/settings.h"

#include <QScreen>

#include <cmath>

namespace toolkit {

namespace {

const QString kGroup = QStringLiteral("calibration/");

} // namespace

QString screenKey(const QScreen *screen)
{
    if (screen == nullptr)
        return {};
    const QSize size = screen->size();
    // A settings key takes no slash or backslash of its own.
    QString name = screen->name();
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    return QStringLiteral("%1 %2x%3").arg(name).arg(size.width()).arg(size.height());
}

std::optional<double> rememberedRatio(const QScreen *screen)
{
    const QString key = screenKey(screen);
    if (key.isEmpty())
        return std::nullopt;
    Settings settings;
    bool ok = false;
    const double ratio = settings->value(kGroup + key).toDouble(&ok);
    // Only a ratio the calibration can give; anything else was not written here.
    if (!ok || !std::isfinite(ratio) || ratio < 0.5 || ratio > 1.12)
        return std::nullopt;
    return ratio;
}

void rememberRatio(const QScreen *screen, double ratio)
{
    const QString key = screenKey(screen);
    if (key.isEmpty())
        return;
    Settings settings;
    settings->setValue(kGroup + key, ratio);
}

} // namespace toolkit
