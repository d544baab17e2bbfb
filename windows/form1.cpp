#include "windows/form1.h"

#include "toolkit/button.h"
#include "windows/texts.h"

#include <QFontMetrics>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace windows {

namespace {

// The title page, one paragraph per line; the paragraph after the last text
// line is empty, as the page ends with it.
const QString kTitlePage[] = {
    QStringLiteral("PROGRAMMA: MORVELTA"),
    QString(),
    QString(),
    QString(),
    QStringLiteral("DALLA PAGINA \u201CDUE SEGMENTI\u201D"),
    QString(),
};

constexpr int kIndentTwips = 601;
constexpr int kLineTwips = 272;

// Courier New 12 pt, or a monospaced face of the same size where it is
// missing. When that face holds every character of the page, it is asked for
// alone, with no faces to fall back on: the glyphs are the same, and Qt skips
// a search through the system's fonts that is a noticeable part of the start.
QFont pageFont()
{
    const QFont designed = toolkit::designedFont(QStringLiteral("Courier New"), 12, QFont::Normal, QFont::Monospace);
    QFont alone = designed;
    alone.setStyleStrategy(QFont::NoFontMerging);
    const QFontMetrics metrics(alone);
    for (const QString &line : kTitlePage) {
        for (const QChar character : line) {
            if (!metrics.inFont(character))
                return designed;
        }
    }
    return alone;
}

// Every line in the page's face; black, aligned left, indented, single lines
// at a fixed distance, the first at the very top of the container.
QTextDocument *titleDocument(QObject *owner)
{
    auto *document = new QTextDocument(owner);
    document->setDocumentMargin(0);
    const QFont font = pageFont();
    document->setDefaultFont(font);

    QTextBlockFormat paragraph;
    paragraph.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    paragraph.setLeftMargin(toolkit::twipsToPixels(kIndentTwips));
    paragraph.setTopMargin(0);
    paragraph.setBottomMargin(0);
    paragraph.setLineHeight(toolkit::twipsToPixels(kLineTwips), QTextBlockFormat::FixedHeight);
    QTextCharFormat characters;
    characters.setFont(font);
    characters.setForeground(QColor(Qt::black));

    QTextCursor cursor(document);
    bool first = true;
    for (const QString &line : kTitlePage) {
        if (first) {
            cursor.setBlockFormat(paragraph);
            cursor.setBlockCharFormat(characters);
            first = false;
        } else {
            cursor.insertBlock(paragraph, characters);
        }
        cursor.insertText(line, characters);
    }
    document->setModified(false);
    return document;
}

} // namespace

Form1::Form1(Navigator &navigator)
    : Window(QStringLiteral("Form1"), QSize(11670, 7305), Opening::Normal), m_navigator(navigator)
{
    OLE1 = new QTextEdit(this);
    OLE1->setGeometry(toolkit::twipsToPixels({1410, 330, 7815, 5055}));
    OLE1->setDocument(titleDocument(OLE1));
    OLE1->setReadOnly(true);
    OLE1->setTextInteractionFlags(Qt::NoTextInteraction);
    OLE1->setFrameShape(QFrame::NoFrame);
    OLE1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    OLE1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    OLE1->setFocusPolicy(Qt::NoFocus);
    OLE1->setAccessibleName(text::kTitlePage);
    OLE1->viewport()->setCursor(Qt::ArrowCursor);

    Command1 = addButton(QStringLiteral("AVANTI"), {3600, 5640, 2895, 855});
    Command1->setFocus();
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
}

void Form1::Command1_Click()
{
    m_navigator.show(WindowName::Form2);
}

} // namespace windows
