/*
 * Pushes a wait cursor and pops it on destruction, so nested instances balance.
 */
#include "toolkit/busycursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace toolkit {

BusyCursor::BusyCursor()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

} // namespace toolkit
