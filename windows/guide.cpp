/*
 * Shows the guide's HTML in a top-level window that belongs to the plot window; closing only hides
 * it, so a later request brings the same window forward again.
 */
#include "windows/guide.h"

#include "document/guidetext.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>

namespace windows {

Guide::Guide(QWidget *plotWindow) : QWidget(plotWindow, Qt::Window)
{
    setWindowTitle(document::text::kGuideTitle);
    // It neither keeps the program running nor ends it.
    setAttribute(Qt::WA_QuitOnClose, false);
    Text = new QTextBrowser(this);
    Text->setHtml(document::text::guide());
    Text->setAccessibleName(document::text::kGuideTitle);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Text);

    auto *leave = new QAction(this);
    leave->setShortcut(Qt::Key_Escape);
    addAction(leave);
    connect(leave, &QAction::triggered, this, [this] {
        close();
        if (parentWidget()->isVisible())
            parentWidget()->activateWindow();
    });

    // Readable on a 1024 × 768 screen: never larger than most of it.
    const QRect room = (plotWindow->screen() != nullptr ? plotWindow->screen() : QGuiApplication::primaryScreen())
                           ->availableGeometry();
    // The arithmetic is in whole pixels: with 1024 × 728 available, the width is min(680, 921) =
    // 680 and the height min(640, 618) = 618.
    resize(std::min(680, room.width() * 9 / 10), std::min(640, room.height() * 85 / 100));
}

void Guide::showRequest()
{
    // On a window already open show() changes nothing, so the next two calls bring it out from
    // behind others.
    show();
    raise();
    activateWindow();
    Text->setFocus();
}

} // namespace windows
