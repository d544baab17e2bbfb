#pragma once

#include <QSettings>

namespace toolkit {

// The program's settings, which it keeps from one run to the next where the
// desktop says ($XDG_CONFIG_HOME/morvelta/morvelta.conf): open one where a
// value is read or written; it is written back when it goes.
class Settings final {
public:
    Settings() : m_settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("morvelta"), QStringLiteral("morvelta")) {}

    QSettings *operator->() { return &m_settings; }
    QSettings &operator*() { return m_settings; }

private:
    QSettings m_settings;
};

} // namespace toolkit
