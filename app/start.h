#pragma once

#include <QByteArray>
#include <QString>

namespace app {

class Registry;

// The start of the program: the title window; or, given a lesson, the plot
// window showing it, which becomes current without its set-up (no tracing is
// added to the lesson's). A lesson that cannot be used is reported, and the
// program starts as usual.
void start(Registry &registry, const QString &lessonPath);
// The same with the name's bytes as the system holds them.
void start(Registry &registry, const QString &lessonPath, const QByteArray &lessonNative);

} // namespace app
