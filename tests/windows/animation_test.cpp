// The construction as a moving picture, read back by a real GIF reader
// (Pillow): its frames, delays, loop and palette, and each frame the
// player's own picture at its step; the player made large for a room, and
// the formula of E with the numbers of the data table.

#include "windows/player.h"

#include "document/constructionshow.h"
#include "document/records.h"
#include "document/tracingdata.h"
#include "document/tracings.h"
#include "toolkit/numbers.h"
#include "toolkit/button.h"
#include "toolkit/palette.h"
#include "toolkit/savedialog.h"
#include "toolkit/settings.h"
#include "toolkit/surface.h"
#include "gifreader.h"
#include "windowtest.h"
#include "windows/form4.h"
#include "windows/texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <cmath>

namespace {

using testing_support::processEvents;
using windows::WindowName;

using testing_support::readGif;

// Both sides of a comparison go through this, because QImage takes pictures of different formats
// as unequal even when their pixels look the same.
QImage rgb(const QImage &image) { return image.convertToFormat(QImage::Format_RGB32); }

// Where two pictures differ, for the message of a test that finds they do.
std::string differences(const QImage &a, const QImage &b)
{
    // Has to come first: the loops read both pictures at the same positions, which must lie inside
    // each.
    if (a.size() != b.size())
        return "sizes differ";
    QRect box;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                // The box starts empty and grows to hold each differing pixel, so the message
                // gives the area where to look as well as the number.
                box |= QRect(x, y, 1, 1);
                ++count;
            }
    return QStringLiteral("%1 pixels differ in %2,%3 %4x%5")
        .arg(count)
        .arg(box.x())
        .arg(box.y())
        .arg(box.width())
        .arg(box.height())
        .toStdString();
}

class AnimationTest : public testing_support::PlotWindowTest {
protected:
    // The two increments are typed before the window opens, because opening already draws the
    // first tracing with them. The clock stands still at 0, so no time passes for the player
    // between a goTo() and the picture taken of it.
    windows::Form4 &openWith(const QString &V1, const QString &V2)
    {
        windows::Form4 &form = program().form4();
        form.Text1->setText(V1);
        form.Text2->setText(V2);
        form.player->setClock([] { return qint64(0); });
        return open();
    }

    windows::Player &player() { return *program().form4().player; }
    // Grabs the surface as shown, with the chain laid over it; drawing().image() gives the drawing
    // without that chain.
    QImage screen() { return rgb(program().form4().surface().grab().toImage()); }

    void press(QKeySequence keys)
    {
        // Keys go to the widget with the focus, as a user's would, and to the window when none has
        // it. The events are processed here, so a test can look at the result at once.
        QWidget *focus = QApplication::focusWidget();
        QTest::keySequence(focus != nullptr ? focus : &program().form4(), keys);
        processEvents();
    }
};

TEST_F(AnimationTest, TheGifHoldsEveryStepAsThePlayerShowsItLoopingAtThePlayersPace)
{
    windows::Form4 &form = openWith(QStringLiteral("1"), QStringLiteral("2"));
    press(QKeySequence(Qt::Key_F5));
    ASSERT_TRUE(player().isOpen());
    player().speedBox->setValue(20);
    // The player stands in the middle while saving; frame 0 is compared with step 0 further down,
    // so the animation must begin at the start all the same.
    player().goTo(10);
    dialog.answerPath = folder.filePath(QStringLiteral("costruzione.gif"));
    press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    EXPECT_EQ(dialog.asked.size(), 1U);
    EXPECT_EQ(dialog.last().caption, QStringLiteral("Salva animazione"));
    EXPECT_EQ(filesWritten(), QStringList{QStringLiteral("costruzione.gif")}); // nothing else, no temporary left
    EXPECT_TRUE(player().isOpen());

    // The two ends, their neighbours and some steps between: each frame asked for is written as a
    // picture and compared below.
    const QList<int> steps = {0, 1, 30, 45, 60, 89, 90};
    const std::optional<QJsonObject> read = readGif(dialog.answerPath, folder.path(), steps);
    ASSERT_TRUE(read);
    // One frame for each step from 0 to 90, both included.
    EXPECT_EQ((*read)[QStringLiteral("frames")].toInt(), 91);
    // The default of -1 keeps a missing entry from being read as 0, which means looping without
    // end.
    EXPECT_EQ((*read)[QStringLiteral("loop")].toInt(-1), 0); // for ever
    // Pillow's name for a picture with a palette.
    EXPECT_EQ((*read)[QStringLiteral("mode")].toString(), QStringLiteral("P"));
    const QSize size = form.surface().size();
    EXPECT_EQ((*read)[QStringLiteral("size")].toArray(), QJsonArray({size.width(), size.height()}));
    // The speed of 20 steps a second set above gives 1000 / 20 = 50 milliseconds a frame.
    for (const QJsonValue &delay : (*read)[QStringLiteral("durations")].toArray())
        EXPECT_EQ(delay.toInt(), 50); // 1/20 s
    // After the first, a frame holds only what changed.
    const QJsonArray boxes = (*read)[QStringLiteral("boxes")].toArray();
    // Stops the test before boxes[1] is read from a list that may be too short.
    ASSERT_EQ(boxes.size(), 91);
    const QJsonArray second = boxes[1].toArray();
    // A box is left, top, right and bottom, so the differences are its width and height. The
    // second frame has to cover less than a quarter of the picture.
    EXPECT_LT((second[2].toInt() - second[0].toInt()) * (second[3].toInt() - second[1].toInt()),
              size.width() * size.height() / 4);

    for (int k : steps) {
        SCOPED_TRACE(k);
        // The player is moved to the step of the frame and its picture taken afresh, so the frame
        // is compared with what the user would see there.
        player().goTo(k);
        processEvents();
        const QImage frame = rgb(QImage(folder.filePath(QStringLiteral("frame-%1.png").arg(k))));
        ASSERT_EQ(frame.size(), size);
        const QImage shown = screen();
        EXPECT_TRUE(frame == shown) << differences(frame, shown);
    }
}

TEST_F(AnimationTest, WithThePlayerClosedTheLastTracingIsSavedAndAFailureSaysSoAndLeavesNoFile)
{
    openWith(QStringLiteral("0"), QStringLiteral("0"));
    ASSERT_FALSE(player().isOpen());
    // The folder does not exist, so the writing fails whatever rights the test runs with.
    dialog.answerPath = folder.filePath(QStringLiteral("no-such-folder/costruzione.gif"));
    press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    EXPECT_EQ(testing_support::messages().texts, QStringList{windows::text::animationNotSaved(dialog.answerPath)});
    EXPECT_TRUE(filesWritten().isEmpty());

    // Emptied so that the check after the second save sees only what that save says.
    testing_support::messages().texts.clear();
    dialog.answerPath = folder.filePath(QStringLiteral("costruzione.gif"));
    press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    EXPECT_TRUE(testing_support::messages().texts.isEmpty());
    const std::optional<QJsonObject> read = readGif(dialog.answerPath, folder.path(), {90});
    ASSERT_TRUE(read);
    EXPECT_EQ((*read)[QStringLiteral("frames")].toInt(), 91);
    // 1000 / 15 is 66.7 milliseconds; a GIF counts in hundredths of a second, so 7 of them, 70
    // milliseconds, are stored.
    EXPECT_EQ((*read)[QStringLiteral("durations")].toArray().first().toInt(), 70); // 1/15 s, to the centisecond
    // The last frame is the whole tracing under the chain at ALFA 90.
    player().openLast();
    // Saving did not need the player; it is opened only now, to have the picture to compare with.
    player().goTo(90);
    processEvents();
    const QImage last = rgb(QImage(folder.filePath(QStringLiteral("frame-90.png"))));
    const QImage shown = screen();
    EXPECT_TRUE(last == shown) << differences(last, shown);
}

// The pixels of a colour in an image, and the box around them.
QRect boxOf(const QImage &image, QRgb colour, int *count = nullptr)
{
    QRect box;
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The alpha byte is set on both sides, so that a colour given without it still
            // matches.
            if ((image.pixel(x, y) | 0xFF000000U) == (colour | 0xFF000000U)) {
                box |= QRect(x, y, 1, 1);
                ++n;
            }
        }
    }
    // The number is optional: callers that need only the box leave the pointer out.
    if (count != nullptr)
        *count = n;
    return box;
}

TEST_F(AnimationTest, LargeDrawsThickerLinksWiderRingsAndATwiceAsLargeLabelAndIsRemembered)
{
    windows::Form4 &form = openWith(QStringLiteral("0"), QStringLiteral("0"));
    press(QKeySequence(Qt::Key_F5));
    player().goTo(45);
    processEvents();
    // The comparison needs a first picture in the normal look, so the test stops if the player
    // opens large.
    ASSERT_FALSE(player().largeBox->isChecked());
    const QImage normal = screen();
    player().largeBox->setChecked(true);
    processEvents();
    const QImage large = screen();

    // The label's border (a grey of its own) is twice as tall.
    const QRgb border = qRgb(128, 128, 128);
    // About 2 is expected. The bounds from 1.6 to 2.4 leave room for a height that does not double
    // to the pixel.
    const double taller = static_cast<double>(boxOf(large, border).height()) / boxOf(normal, border).height();
    EXPECT_GT(taller, 1.6);
    EXPECT_LT(taller, 2.4);
    // The link to E, in the colour of E (2), is 3 pixels wide instead of 2:
    // half as many of its pixels again over the drawing's own.
    int underneath = 0;
    int thin = 0;
    int thick = 0;
    const QRgb ofE = toolkit::paletteColor(2).rgb();
    // The drawing under the chain may already hold pixels in the colour of E. They are counted
    // apart and taken off both numbers, so that only the link is compared.
    boxOf(rgb(form.drawing().image()), ofE, &underneath);
    boxOf(normal, ofE, &thin);
    boxOf(large, ofE, &thick);
    // A link of 200 pixels at width 2 would have about 300 at width 3; the bound, 200 * 13 / 10 =
    // 260, lies between. The multiplication comes first because the division is between whole
    // numbers.
    EXPECT_GT(thick - underneath, (thin - underneath) * 13 / 10);
    // The rings, twice as far from the point on OA.
    const auto last = document::lastTracing(form.drawing());
    // The index and the record are read through last below, so an absent tracing has to end the
    // test here.
    ASSERT_TRUE(last);
    const plot::Step step =
        document::ConstructionShow(form.drawing().model().entries()[last->index].group).stepAt(45);
    // The step gives the point on OA in the construction's own units. The setup turns them into
    // surface coordinates, and the drawing turns those into pixels.
    const plot::TracingSetup setup = last->record->tracing.setup();
    const QPointF onOA = form.drawing().toPixels(plot::surfaceX(setup, step.X1), plot::surfaceY(setup, step.Y1));
    // How much of a circle round the point is in the ring's colour.
    const QRgb ofPoints = toolkit::paletteColor(1).rgb() | 0xFF000000U;
    // Looks at 72 points, one every 5 degrees, and returns the share in the ring's colour: 54 of
    // them give 0.75. Rounding to whole pixels can miss a thin ring here and there, so the checks
    // ask for more than 0.6 and not for 1.
    const auto ringAt = [&](const QImage &image, double radius) {
        int on = 0;
        for (int degree = 0; degree < 360; degree += 5) {
            const QPointF at = onOA + radius * QPointF(std::cos(degree * M_PI / 180), std::sin(degree * M_PI / 180));
            on += (image.pixel(at.toPoint()) | 0xFF000000U) == ofPoints ? 1 : 0;
        }
        return on / 72.0;
    };
    EXPECT_GT(ringAt(normal, 6), 0.6);
    EXPECT_LT(ringAt(normal, 12), 0.2); // only where the link and the dots cross it
    // The same radius of 12 that found nearly nothing in the normal picture now has to lie on the
    // ring.
    EXPECT_GT(ringAt(large, 12), 0.6);
    // Segments OA and AB in grey, 3 pixels wide: at least three times the grey.
    int greyThin = 0;
    int greyThick = 0;
    boxOf(normal, qRgb(0x90, 0x90, 0x90), &greyThin);
    boxOf(large, qRgb(0x90, 0x90, 0x90), &greyThick);
    EXPECT_GT(greyThick, greyThin * 2);

    // The choice outlives the player, and the program.
    player().close();
    // Read through a new settings object after the player has closed, so it is the stored value
    // and not the state of the check box.
    EXPECT_TRUE(toolkit::Settings()->value(QStringLiteral("player/large")).toBool());
    press(QKeySequence(Qt::Key_F5));
    EXPECT_TRUE(player().largeBox->isChecked());
    // The box and the look are checked apart: a box ticked on opening would be of no use if the
    // player still drew in the normal look.
    EXPECT_EQ(player().look(), document::PlayerLook::Large);
    player().largeBox->setChecked(false);
    // The same step as the first picture, since the two are compared pixel by pixel.
    player().goTo(45);
    processEvents();
    EXPECT_EQ(screen(), normal); // off again, exactly as before
    (void)form;
}

TEST_F(AnimationTest, LargeOutlinesInDarkWhatDoesNotStandOutOnTheBackground)
{
    // Yellow (14) on the window's light grey has a contrast under 3: the
    // tracing of the colours 13 and 14 gets a dark edge round its link to E.
    program().shared().Miocolor = 12;
    openWith(QStringLiteral("0"), QStringLiteral("0"));
    press(QKeySequence(Qt::Key_F5));
    player().largeBox->setChecked(true);
    player().goTo(45);
    processEvents();
    const toolkit::Overlay &overlay = program().form4().surface().overlay();
    // The fourth line is read by its index next, so the number of lines has to be certain first.
    ASSERT_EQ(overlay.lines().size(), 4u);
    const toolkit::Overlay::Line &toE = overlay.lines()[3];
    EXPECT_EQ(toE.colour | 0xFF000000U, toolkit::paletteColor(14).rgb() | 0xFF000000U);
    // An outline with an alpha of 0 is how the overlay says that a line has none.
    EXPECT_NE(qAlpha(toE.outline), 0);
    int dark = 0;
    boxOf(screen(), qRgb(0, 0, 0), &dark);
    player().largeBox->setChecked(false);
    processEvents();
    // The line is fetched again and not read through toE, as the overlay may have been filled anew
    // by the change of look.
    EXPECT_EQ(qAlpha(program().form4().surface().overlay().lines()[3].outline), 0);
    int darkBefore = 0;
    boxOf(screen(), qRgb(0, 0, 0), &darkBefore);
    // The count with the large look off serves as the base, so black that is on the surface anyway
    // is not taken for the edge.
    EXPECT_GT(dark, darkBefore + 100); // the edge, in pixels
}

TEST_F(AnimationTest, TheBarNamesItsTracingTakesATypedStepAndMovesToAnotherCorner)
{
    windows::Form4 &form = openWith(QStringLiteral("0"), QStringLiteral("0"));
    testing_support::click(form.Command5);
    // Opening drew the first tracing and each click adds one, so the player opens on the third.
    testing_support::click(form.Command5); // tracing 3
    press(QKeySequence(Qt::Key_F5));
    EXPECT_EQ(player().tracingCaption->text(), QStringLiteral("Tracciato 3"));
    // The step is set through the number box here and through the player below, so the two
    // directions are both checked: 37 reaches the slider, and 37 + 1 = 38 comes back to the box.
    player().stepBox->setValue(37);
    EXPECT_EQ(player().step(), 37);
    EXPECT_EQ(player().stepSlider->value(), 37);
    player().stepBy(1);
    EXPECT_EQ(player().stepBox->value(), 38);

    const QRect lowerLeft = player().bar->geometry();
    testing_support::click(player().moveButton);
    const QRect lowerRight = player().bar->geometry();
    // The first move is sideways: same bottom edge, but the left edge beyond the middle of the
    // window.
    EXPECT_EQ(lowerRight.bottom(), lowerLeft.bottom());
    EXPECT_GT(lowerRight.left(), form.width() / 2);
    testing_support::click(player().moveButton);
    // The second move goes up along the right side: the top is now in the upper half and the left
    // edge still beyond the middle.
    EXPECT_LT(player().bar->geometry().top(), form.height() / 2);
    EXPECT_GT(player().bar->geometry().left(), form.width() / 2);
}

TEST_F(AnimationTest, AtTheSizeOfAProjectorTheBarsButtonsKeepTheirRoom)
{
    windows::Form4 &form = openWith(QStringLiteral("0"), QStringLiteral("0"));
    // The window has to leave the maximized state before resize(), or it would not keep the size
    // of the projector.
    form.showNormal();
    form.resize(1024, 768);
    processEvents();
    press(QKeySequence(Qt::Key_F5));
    ASSERT_TRUE(player().isOpen());
    EXPECT_LE(player().bar->geometry().right(), form.width());
    // Each widget listed here must be a QPushButton, because the cast in the loop does not check
    // it.
    for (QWidget *button : std::initializer_list<QWidget *>{player().playButton, player().backButton,
                                                            player().forwardButton, player().saveButton,
                                                            player().moveButton, player().closeButton}) {
        SCOPED_TRACE(static_cast<QPushButton *>(button)->text().toStdString());
        // A button narrower than its size hint would cut its text.
        EXPECT_GE(button->width(), button->sizeHint().width());
    }
}

// The row of the data table for a step of the last tracing.
QStringList tableRow(const toolkit::DrawingModel &model, int ALFA, QStringList *header)
{
    // The table comes as text, one row a line and tabs between the fields; the first row holds the
    // names of the columns.
    const QStringList rows = document::tracingTable(model, QLatin1Char('\t')).split(QLatin1Char('\n'));
    *header = rows.first().split(QLatin1Char('\t'));
    const qsizetype alfa = header->indexOf(QStringLiteral("ALFA"));
    QStringList found;
    for (const QString &row : rows.mid(1)) {
        const QStringList fields = row.split(QLatin1Char('\t'));
        // The length is checked first, so that an empty row after the last line break is passed
        // over. With no matching row the result stays empty, which the caller has to check.
        if (fields.size() > alfa && fields[alfa] == QString::number(ALFA))
            found = fields; // the last tracing's is the last
    }
    return found;
}

TEST_F(AnimationTest, TheFormulaWritesTheStepsNumbersAsTheDataTableDoes)
{
    struct Case {
        const char *V1;
        const char *V2;
    };
    // With 0 the formula has its special wording for K1; with 1 it writes out the sine, so each
    // branch at the end of the loop is met once.
    for (const Case &row : {Case{"0", "0"}, Case{"1", "2"}}) {
        SCOPED_TRACE(row.V1);
        // Each case gets a program of its own. GoogleTest's SetUp is closed here on the first
        // round, and the last SetUp made here is closed by GoogleTest's TearDown. References to
        // the window must therefore be taken after these two calls.
        TearDown();
        SetUp();
        windows::Form4 &form = openWith(QLatin1String(row.V1), QLatin1String(row.V2));
        press(QKeySequence(Qt::Key_F5));
        player().formulaBox->setChecked(true);
        ASSERT_TRUE(player().formulaPanel->isVisible());
        const auto last = document::lastTracing(form.drawing());
        ASSERT_TRUE(last);
        // Built from the same entry that the player shows, so its steps can be set against the
        // panel's text.
        const document::ConstructionShow show(form.drawing().model().entries()[last->index].group);
        for (int ALFA : {0, 30, 60, 90}) {
            SCOPED_TRACE(ALFA);
            player().goTo(ALFA);
            const QString panel = player().formulaPanel->text();
            EXPECT_EQ(player().formulaPanel->accessibleDescription(), panel); // what a screen reader reads
            QStringList header;
            const QStringList fields = tableRow(form.drawing().model(), ALFA, &header);
            ASSERT_FALSE(fields.isEmpty());
            for (const char *name : {"XE", "YE"}) {
                const QString value = fields[header.indexOf(QLatin1String(name))];
                // The number has to be followed by a line break or by the end of the text.
                // Otherwise "= 12" would also be found in "= 12,5" and a wrong value would pass.
                EXPECT_TRUE(panel.contains(QStringLiteral("= ") + value + QLatin1Char('\n'))
                            || panel.endsWith(QStringLiteral("= ") + value))
                    << name << " " << value.toStdString() << "\n" << panel.toStdString();
            }
            // SA, K1 and K2 are taken from the step itself and written by the program's own number
            // function, so the decimal sign agrees with the panel's under any regional settings.
            const plot::Step step = show.stepAt(ALFA);
            EXPECT_TRUE(panel.contains(QStringLiteral("SA = sin(ALFA) = sin(%1°) = %2")
                                           .arg(ALFA)
                                           .arg(toolkit::doubleToText(step.SA))));
            EXPECT_TRUE(panel.contains(QStringLiteral(" = %1").arg(toolkit::doubleToText(step.K2))));
            if (QLatin1String(row.V1) == QLatin1String("0"))
                EXPECT_TRUE(panel.contains(QStringLiteral("K1 = 1 (incremento OA nullo)")));
            else
                EXPECT_TRUE(panel.contains(QStringLiteral("sin(P1 × %1) = %2")
                                               .arg(ALFA)
                                               .arg(toolkit::doubleToText(step.K1))));
        }
        // Remembered.
        EXPECT_TRUE(toolkit::Settings()->value(QStringLiteral("player/formula")).toBool());
    }
}

TEST_F(AnimationTest, WhereAStepDrewNoETheFormulaSaysWhy)
{
    // A is at (200, 0) on the left, B beyond the field at its end: from ALFA
    // 75 to 78 E leaves the field, from 79 on point 2 does.
    program().shared().VALa = 200.0;
    // The four values are set before the window opens, because the tracing is drawn from them on
    // opening.
    program().shared().VALb = 180.0;
    program().shared().VALc = 470.0;
    program().shared().VALd = 0.0;
    openWith(QStringLiteral("0"), QStringLiteral("0"));
    testing_support::messages().texts.clear();
    press(QKeySequence(Qt::Key_F5));
    player().formulaBox->setChecked(true);
    // Steps 75 and 80 lie one in each of the two ranges: at 75 E has been worked out but its XE
    // falls outside the field, while at 80 the point on AB is already outside and there is no E at
    // all. The two wordings must not be mixed up.
    player().goTo(75);
    EXPECT_TRUE(player().formulaPanel->text().contains(QStringLiteral("Punto E non disegnato: fuori campo XE")));
    player().goTo(80);
    EXPECT_TRUE(player().formulaPanel->text().contains(QStringLiteral("Nessun punto E: punto su AB fuori campo")));
}

} // namespace
