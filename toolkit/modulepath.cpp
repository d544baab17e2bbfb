#include "toolkit/modulepath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace toolkit {

QString besideProgram(const QString &relative)
{
    // The executable as the kernel started it: not its name on the command
    // line, nor the search path.
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    if (program.isEmpty())
        return {};
    return QDir::cleanPath(QFileInfo(program).absolutePath() + QLatin1Char('/') + relative);
}

} // namespace toolkit
