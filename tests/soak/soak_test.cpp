// A long random session: a seeded generator plays a careless student who
// clicks any control of any open window, types anything into any box (long
// texts, other scripts, control characters, numbers at the limits), presses
// keys, moves and drags the scroll bar, switches windows (also while a
// message box is open), resizes and closes them, saves lessons and opens
// them again, good ones and broken ones, through a stand-in for the file
// dialog, and on the plot window undoes, redoes, opens the list of tracings,
// hides, shows and deletes tracings in it, switches to it and back and copies
// the numbers. After every action the program must still be whole:
// - one instance of each window, the one the registry holds;
// - the colour counter between tracings within 0 to 13;
// - the calibration ratio 0.51, the ratio of the bar's position or that of
//   the lesson opened last;
// - a saved lesson holds what the plot window showed; an opened one shows
//   what it holds; a broken one is reported and changes nothing;
// - nothing that is not a finite number reached a drawing surface;
// - after undo, redo or a change in the list of tracings, the plot window's
//   image is what its visible groups give and the list shows every tracing;
// - the program ended only through "ESCI" or the close of its last window,
//   and then every window is gone; it is then started again;
// - copying, saving and printing the plot's drawing change nothing of the
//   program, and no real file or print dialog ever opens: a stand-in
//   answers them at random.
// - the construction player open only over the current plot window; closed,
//   the whole drawing shown and nothing over it, and once it has closed the
//   drawing is pixel for pixel what its model draws; its own actions change
//   no value of any window and draw nothing.
// - the exploration ("Esplora…") open only over the current plot window, its
//   overlay always the next tracing of the values it shows, in the colours
//   of the colour counter as it stands; moving its values, sweeping them and
//   closing it change nothing, draw nothing and say nothing.
// A sanitizer build adds: no invalid access, no undefined behaviour.
//
// MORVELTA_SOAK_SEED and MORVELTA_SOAK_ACTIONS choose the seed and the number
// of actions; MORVELTA_SOAK_VERBOSE=1 prints every action as it is done. A
// failure prints the seed and the actions since the program last started,
// which the same seed and count replay.

#include "app/registry.h"
#include "lesson/lesson.h"
#include "plot/calibration.h"
#include "programtest.h"
#include "toolkit/button.h"
#include "toolkit/rasterizer.h"
#include "toolkit/numbers.h"
#include "toolkit/screenratio.h"
#include "toolkit/savedialog.h"
#include "toolkit/surface.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/form4.h"
#include "document/exploration.h"
#include "toolkit/numberbox.h"
#include "windows/explorer.h"
#include "windows/player.h"
#include "document/records.h"
#include "windows/tracinglist.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <QWheelEvent>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using testing_support::messages;

std::uint64_t fromEnvironment(const char *name, std::uint64_t fallback)
{
    const char *value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::strtoull(value, nullptr, 0) : fallback;
}

// The draws of the generator, made from its raw 64-bit output so that a seed
// replays the same session with any standard library.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : m_engine(seed) {}
    int below(int n) { return static_cast<int>(m_engine() % static_cast<std::uint64_t>(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool oneIn(int n) { return below(n) == 0; }
    template <typename T> const T &pick(const std::vector<T> &items) { return items[static_cast<std::size_t>(below(static_cast<int>(items.size())))]; }

private:
    std::mt19937_64 m_engine;
};

// The last actions, kept where a crash handler can still write them out.
class ActionLog {
public:
    void startRun() { m_runStart = m_entries.size(); }
    void add(std::string entry)
    {
        if (m_entries.size() - m_runStart > kKept) {
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(m_runStart),
                            m_entries.begin() + static_cast<std::ptrdiff_t>(m_runStart + kKept / 2));
            m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(m_runStart), "  …");
        }
        m_entries.push_back(std::move(entry));
    }
    std::string sinceStart() const
    {
        std::string text;
        for (std::size_t i = m_runStart; i < m_entries.size(); ++i)
            text += m_entries[i] + '\n';
        return text;
    }
    void clear() { m_entries.clear(), m_runStart = 0; }

private:
    static constexpr std::size_t kKept = 400;
    std::vector<std::string> m_entries;
    std::size_t m_runStart = 0;
};

ActionLog actionLog;
std::uint64_t soakSeed = 0;

void writeActions(const std::string &why)
{
    const std::string text = "\nsoak: " + why + " with seed " + std::to_string(soakSeed)
                             + "; the actions since the program started:\n" + actionLog.sinceStart();
    (void)!write(STDERR_FILENO, text.data(), text.size());
}

// A crash or a sanitizer report still tells how to replay it. The sanitizers
// keep their own signal handlers, which print the report, and call back
// before the process dies.
#if defined(__SANITIZE_ADDRESS__)
extern "C" void __sanitizer_set_death_callback(void (*callback)());
void onSanitizerDeath() { writeActions("a sanitizer report"); }
void catchCrashes(bool on) { __sanitizer_set_death_callback(on ? onSanitizerDeath : nullptr); }
#else
extern "C" void onCrash(int signal)
{
    writeActions("signal " + std::to_string(signal));
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
void catchCrashes(bool on)
{
    for (const int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL})
        std::signal(signal, on ? onCrash : SIG_DFL);
}
#endif

std::string utf8(const QString &text) { return text.toUtf8().toStdString(); }

// A text worth showing in the log: control characters escaped, long ones cut.
std::string shown(const QString &text)
{
    QString out;
    for (const QChar c : text.left(60)) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    if (text.size() > 60)
        out += QStringLiteral("…(%1 chars)").arg(text.size());
    return '"' + utf8(out) + '"';
}

const std::vector<QString> &numbersAtTheLimits()
{
    static const std::vector<QString> texts = {
        QStringLiteral("1e308"), QStringLiteral("-1e308"), QStringLiteral("1,7976931348623157e308"),
        QStringLiteral("1e309"), QStringLiteral("364,09"), QStringLiteral("-364,09"), QStringLiteral("364"),
        QStringLiteral("365"), QStringLiteral("-32768"), QStringLiteral("32767"), QStringLiteral("32768"),
        QStringLiteral("0"), QStringLiteral("-0"), QStringLiteral("1e-308"), QStringLiteral("4,9e-324"),
        QStringLiteral("1,5"), QStringLiteral("1.5"), QStringLiteral("1.000,5"), QStringLiteral("inf"),
        QStringLiteral("nan"), QStringLiteral("\u22121"), QStringLiteral("86"), QStringLiteral("55"),
        QStringLiteral("112"), QStringLiteral("-27"), QStringLiteral("90"), QStringLiteral("180"),
        QStringLiteral("0,0001"), QStringLiteral("1e5"), QStringLiteral("-1e5"), QStringLiteral(""),
        QStringLiteral(" "), QStringLiteral("1e15"), QStringLiteral("7,5"), QStringLiteral("-90"),
    };
    return texts;
}

// Lessons that cannot be used, each for one of the reasons a file is refused.
const std::vector<std::pair<const char *, QByteArray>> &brokenLessons()
{
    static const std::vector<std::pair<const char *, QByteArray>> lessons = {
        {"rotta-json.morvelta", R"({"format": "morvelta-lesson", "version": 1, "ratio": )"},
        {"rotta-formato.morvelta", R"({"format": "svg", "version": 1})"},
        {"rotta-versione.morvelta", R"({"format": "morvelta-lesson", "version": 2})"},
        {"rotta-rapporto.morvelta", R"({"format": "morvelta-lesson", "version": 1, "ratio": 1.5, "constants": [1, 2, 3, 4],
                                        "increments": [0, 0], "counter": 0, "drawing": []})"},
        {"rotta-contatore.morvelta", R"({"format": "morvelta-lesson", "version": 1, "ratio": 0.6, "constants": [1, 2, 3, 4],
                                         "increments": [0, 0], "counter": 14, "drawing": []})"},
        {"rotta-infinito.morvelta", R"({"format": "morvelta-lesson", "version": 1, "ratio": 0.6, "constants": [1, 2, 3, 4],
                                        "increments": [0, 0], "counter": 0, "drawing": [{"axes": {"ratio": Infinity}}]})"},
        {"rotta-tipo.morvelta", R"({"format": "morvelta-lesson", "version": 1, "ratio": 0.6, "constants": [1, 2, 3, 4],
                                    "increments": [0, 0], "counter": 0, "drawing": [{"tracing": {"ratio": 0.6}}]})"},
    };
    return lessons;
}

// Lessons made by hand rather than by the program: a tracing at another
// ratio than its axes, a hidden one, boxes that held no number, the limits.
const std::vector<std::pair<const char *, QByteArray>> &handMadeLessons()
{
    static const std::vector<std::pair<const char *, QByteArray>> lessons = {
        {"a-mano-vuota.morvelta", R"({"format": "morvelta-lesson", "version": 1, "ratio": 1.11,
            "constants": [null, 55, null, -27], "increments": [null, 1.5], "counter": 13, "drawing": []})"},
        {"a-mano.morvelta", R"({"format": "morvelta-lesson", "version": 1, "ratio": 0.87,
            "constants": [200, 180, 470, 0], "increments": [400, 0], "counter": 13, "drawing": [
              {"axes": {"ratio": 0.51}},
              {"tracing": {"ratio": 0.87, "constants": [86, 55, 112, -27], "increments": [0.5, -2], "counter": 13, "hidden": false}},
              {"tracing": {"ratio": 0.51, "constants": [200, 180, 470, 0], "increments": [400, 0], "counter": 0, "hidden": true}},
              {"axes": {"ratio": 1.11}}]})"},
    };
    return lessons;
}

class Soak {
public:
    // The program under test, and how to start a new one once it has ended.
    using Program = std::function<app::Registry &()>;
    using Restart = std::function<void()>;

    Soak(std::uint64_t seed, long actions, Program program, Restart restart)
        : m_dice(seed), m_seed(seed), m_actions(actions), m_program(std::move(program)),
          m_restart(std::move(restart))
    {
    }

    void run()
    {
        messages().whileOpen = [this](const QString &text) { whileABoxIsOpen(text); };
        answerDialogsAtRandom();
        toolkit::SaveDialog::replace(&m_dialogs);
        // A real dialog would wait for a user: one that opens anyway is
        // closed and reported.
        QTimer watchdog;
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                m_boxFault = std::string("a real dialog opened: ") + dialog->metaObject()->className();
                dialog->reject();
            }
        });
        watchdog.start(100);
        writeLessons();
        start();
        for (m_done = 0; m_done < m_actions; ++m_done) {
            act();
            testing_support::processEvents();
            const bool whole = check();
            messages().texts.clear();
            if (!whole)
                break;
        }
        toolkit::SaveDialog::replace(nullptr);
        if (m_done < m_actions)
            return;
        std::printf("soak: seed %llu, %ld actions, %ld program runs, %ld ended through ESCI, "
                    "%ld through the close of the last window, %ld reached the plot, %ld actions with it open "
                    "(%ld with its history, list or numbers), %lld messages, "
                    "%ld file and print dialogs stood in for, %ld actions with the player open, %ld closes of the player, "
                    "%ld with the exploration open; "
                    "lessons: %ld saved, %ld opened, %ld refused; "
                    "%ld calibration images checked after a pass that cleared or covered others\n",
                    static_cast<unsigned long long>(m_seed), m_done, m_runs, m_esciEnds, m_closeEnds,
                    m_plotRuns + (program().hasForm4() ? 1 : 0), m_plotActions, m_historyActions, m_messages,
                    static_cast<long>(m_dialogs.asked.size()), m_playerOpenActions, m_playerCloses, m_exploreOpenActions,
                    m_lessonsSaved, m_lessonsOpened,
                    m_lessonsRefused, m_calibrationChecks);
    }

private:
    enum class Kind { Other, Esci, Close };

    app::Registry &program() const { return m_program(); }

    // What a window switch must have done, checked after it.
    struct Switch {
        enum class Kind { None, AwayAndBack, To };
        Kind kind = Kind::None;
        toolkit::Window *before = nullptr;
        toolkit::Window *to = nullptr;
        double ratio = 0;
        std::size_t plotItems = 0;
    };

    void start()
    {
        if (program().hasForm4())
            ++m_plotRuns;
        m_restart();
        m_lessonRatio = 0;
        actionLog.startRun();
        ++m_runs;
        note("start: show the title window");
        program().show(windows::WindowName::Form1);
        testing_support::processEvents();
    }

    void note(const std::string &what)
    {
        std::string entry = std::to_string(m_done);
        entry.insert(0, 1, '#');
        entry.append(1, ' ').append(what);
        if (m_verbose)
            std::fprintf(stderr, "%s\n", entry.c_str());
        actionLog.add(std::move(entry));
    }

    // The program's windows that are open, in the registry's order.
    std::vector<toolkit::Window *> openWindows() const
    {
        std::vector<toolkit::Window *> windows;
        app::Registry &r = program();
        toolkit::Window *all[] = {&r.form1(), r.hasForm2() ? &r.form2() : nullptr,
                                  r.hasForm3() ? &r.form3() : nullptr, r.hasForm4() ? &r.form4() : nullptr};
        for (toolkit::Window *w : all) {
            if (w != nullptr && w->isVisible())
                windows.push_back(w);
        }
        return windows;
    }

    static std::string nameOf(const QWidget *window)
    {
        return window->metaObject()->className() + std::string("windows::").size();
    }

    static std::string describe(QWidget *control)
    {
        std::string kind = control->metaObject()->className();
        if (const auto *button = qobject_cast<QAbstractButton *>(control))
            kind += ' ' + shown(button->text());
        else if (const auto *box = qobject_cast<QLineEdit *>(control))
            kind += " holding " + shown(box->text());
        return nameOf(control->window()) + ": " + kind;
    }

    static bool isEsci(const QWidget *control)
    {
        const auto *button = qobject_cast<const QAbstractButton *>(control);
        return button != nullptr && button->text() == QStringLiteral("ESCI");
    }

    // What a user can point at in a window.
    static std::vector<QWidget *> controlsOf(QWidget *window)
    {
        std::vector<QWidget *> controls;
        for (QWidget *w : window->findChildren<QWidget *>()) {
            if (!w->isVisibleTo(window) || !w->isEnabled())
                continue;
            if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QScrollBar *>(w)
                || qobject_cast<QLabel *>(w) || qobject_cast<QGroupBox *>(w) || qobject_cast<QTextEdit *>(w)
                || qobject_cast<toolkit::Surface *>(w))
                controls.push_back(w);
        }
        return controls;
    }

    template <typename T> static std::vector<T *> allOf(const std::vector<toolkit::Window *> &windows)
    {
        std::vector<T *> found;
        for (toolkit::Window *window : windows) {
            for (T *w : window->findChildren<T *>()) {
                if (w->isVisibleTo(window) && w->isEnabled())
                    found.push_back(w);
            }
        }
        return found;
    }

    // A click of a window that lies under another brings it to the front first,
    // as the window system does.
    void maybeBringToFront(QWidget *window, bool always = false)
    {
        if (window != program().current() && (always || !m_dice.oneIn(3))) {
            note("the window system activates " + nameOf(window));
            QWindowSystemInterface::handleWindowActivated(window->windowHandle());
            testing_support::processEvents();
            checkBoxSwitch();
        }
    }

    QPoint somewhereIn(const QWidget *control)
    {
        return {m_dice.below(std::max(1, control->width())), m_dice.below(std::max(1, control->height()))};
    }

    void act()
    {
        m_kind = Kind::Other;
        const std::vector<toolkit::Window *> windows = openWindows();
        if (windows.empty())
            return;
        // While the player is open, the student mostly watches and steers it.
        app::Registry &r = program();
        if (r.hasForm4() && r.form4().player->isOpen() && m_dice.oneIn(2)) {
            playTheConstruction();
            return;
        }
        // While exploring, the student mostly moves the values.
        if (r.hasForm4() && r.form4().explorer() != nullptr && r.form4().explorer()->isOpen() && m_dice.oneIn(2)) {
            explore();
            return;
        }
        // On the plot window, now and then: undo, redo, the list, the numbers.
        if (r.hasForm4() && r.form4().isVisible() && m_dice.oneIn(8)) {
            useTheHistory();
            return;
        }
        const int roll = m_dice.below(104);
        if (roll < 25)
            clickSomething(windows);
        else if (roll < 37)
            goOn();
        else if (roll < 55)
            typeSomething(windows);
        else if (roll < 65)
            pressAKey();
        else if (roll < 67)
            pictureOfThePlot();
        else if (roll < 77)
            moveTheBar(windows);
        else if (roll < 87)
            switchWindows(windows);
        else if (roll < 91)
            playTheConstruction();
        else if (roll < 93)
            explore();
        else if (roll < 97)
            resizeOrRestore(windows);
        else if (roll < 100) {
            if (windows.size() > 1 || m_dice.oneIn(3))
                closeAWindow(windows);
        } else {
            keepOrOpenALesson();
        }
    }

    void writeLessons()
    {
        for (const auto &lessons : {brokenLessons(), handMadeLessons()}) {
            for (const auto &[name, bytes] : lessons) {
                QFile file(m_folder.filePath(QLatin1String(name)));
                if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                    m_lessonFault = "the soak could not write its lessons";
            }
        }
        for (const auto &made : handMadeLessons())
            m_goodLessons << m_folder.filePath(QLatin1String(made.first));
    }

    // What a lesson changes, to tell that a refused one changed nothing.
    struct Values {
        std::vector<toolkit::GroupId> groups;
        std::int16_t counter = 0;
        double ratio = 0;
        toolkit::NumberOrText constants[4];
        QString boxes[6];
        bool operator==(const Values &) const = default;
    };

    Values valuesNow() const
    {
        app::Registry &r = program();
        Values now;
        for (const toolkit::DrawingModel::Entry &entry : r.form4().drawing().model().entries())
            now.groups.push_back(entry.group->id());
        windows::Form3 &constants = r.form3();
        now.counter = r.shared().Miocolor;
        now.ratio = r.shared().Incr;
        const toolkit::NumberOrText *values[] = {&r.shared().VALa, &r.shared().VALb, &r.shared().VALc, &r.shared().VALd};
        const QLineEdit *boxes[] = {constants.Text1, constants.Text2, constants.Text3, constants.Text4,
                                    r.form4().Text1, r.form4().Text2};
        for (std::size_t i = 0; i < 4; ++i)
            now.constants[i] = *values[i];
        for (std::size_t i = 0; i < 6; ++i)
            now.boxes[i] = boxes[i]->text();
        return now;
    }

    // While a lesson is kept or opened, the file dialog answers with the
    // soak's file; the other dialogs' stand-in is back right after.
    template <typename Press> void withTheLessonDialog(Press press)
    {
        toolkit::SaveDialog::replace(&m_lessonDialog);
        press();
        toolkit::SaveDialog::replace(&m_dialogs);
    }

    // Ctrl+Shift+S or Ctrl+O in the plot window, the dialog answered with a
    // lesson to keep, one saved before or made by hand, or a broken one.
    void keepOrOpenALesson()
    {
        app::Registry &r = program();
        if (!r.hasForm4() || !r.form4().isVisible())
            return;
        windows::Form4 &plotWindow = r.form4();
        maybeBringToFront(&plotWindow);
        QWidget *target = plotWindow.focusWidget() != nullptr ? plotWindow.focusWidget() : &plotWindow;
        const int choice = m_dice.below(10);
        const std::size_t asked = m_lessonDialog.asked.size();
        // Bringing the window to the front may have run its set-up, and its words.
        const qsizetype said = messages().texts.size();
        if (choice < 4) {
            const bool nowhere = m_dice.oneIn(8);
            m_lessonDialog.answerPath = m_lessonDialog.openPath = m_folder.filePath(nowhere ? QStringLiteral("manca/lezione.morvelta")
                                                        : QStringLiteral("lezione-%1.morvelta").arg(m_dice.below(6)));
            note("Ctrl+Shift+S to " + describe(target) + ", the dialog answers " + utf8(m_lessonDialog.answerPath));
            const lesson::Lesson shown = plotWindow.lesson();
            withTheLessonDialog([target] { QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); });
            if (m_lessonDialog.asked.size() == asked)
                return; // the window was not the active one: no shortcut
            if (nowhere) {
                if (messages().texts.size() != said + 1 || QFile::exists(m_lessonDialog.answerPath))
                    m_lessonFault = "a lesson that could not be written was not reported, or left a file";
                return;
            }
            const lesson::ReadResult saved = lesson::readFile(m_lessonDialog.answerPath);
            if (!std::holds_alternative<lesson::Lesson>(saved) || !(std::get<lesson::Lesson>(saved) == shown))
                m_lessonFault = "a saved lesson does not hold what the plot window showed";
            if (!m_goodLessons.contains(m_lessonDialog.answerPath))
                m_goodLessons << m_lessonDialog.answerPath;
            ++m_lessonsSaved;
            return;
        }
        const bool broken = choice >= 8;
        const auto &brokenOnes = brokenLessons();
        m_lessonDialog.answerPath = m_lessonDialog.openPath = broken ? (m_dice.oneIn(8) ? m_folder.filePath(QStringLiteral("manca.morvelta"))
                                                    : m_folder.filePath(QLatin1String(
                                                          brokenOnes[static_cast<std::size_t>(m_dice.below(static_cast<int>(brokenOnes.size())))].first)))
                                 : m_goodLessons.at(m_dice.below(static_cast<int>(m_goodLessons.size())));
        note("Ctrl+O to " + describe(target) + ", the dialog answers " + utf8(m_lessonDialog.answerPath));
        const Values before = valuesNow();
        withTheLessonDialog([target] { QTest::keyClick(target, Qt::Key_O, Qt::ControlModifier); });
        if (m_lessonDialog.asked.size() == asked)
            return;
        if (broken) {
            if (messages().texts.size() != said + 1 || !(valuesNow() == before))
                m_lessonFault = "a broken lesson was not reported once, or changed something";
            ++m_lessonsRefused;
            return;
        }
        const lesson::ReadResult read = lesson::readFile(m_lessonDialog.answerPath);
        const auto *opened = std::get_if<lesson::Lesson>(&read);
        if (opened == nullptr || messages().texts.size() != said) {
            m_lessonFault = "a good lesson was refused, or opened with a word";
            return;
        }
        // The window shows what the lesson holds: its drawing entry for
        // entry, its constants, counter and ratio; its increments as the
        // boxes write them. On a screen calibrated before, everything at the
        // screen's ratio.
        lesson::Lesson expected = *opened;
        if (const auto known = toolkit::rememberedRatio(plotWindow.screen()); known && *known != opened->ratio) {
            expected.ratio = *known;
            for (lesson::Entry &entry : expected.drawing)
                std::visit([&known](auto &drawn) { drawn.ratio = *known; }, entry);
        }
        opened = &expected;
        const lesson::Lesson shown = plotWindow.lesson();
        if (shown.drawing != opened->drawing || shown.constants != opened->constants || shown.counter != opened->counter
            || shown.ratio != opened->ratio || plotWindow.Text1->text() != toolkit::doubleToText(opened->increments[0])
            || plotWindow.Text2->text() != toolkit::doubleToText(opened->increments[1]))
            m_lessonFault = "an opened lesson does not show what it holds";
        m_lessonRatio = opened->ratio;
        ++m_lessonsOpened;
    }

    // The construction player of the plot window: opened with F5 or at a dot,
    // played, stepped, dragged, sped up, left to run for a while. Its clock
    // is the soak's own, so that a seed replays the same steps.
    void playTheConstruction()
    {
        app::Registry &r = program();
        if (!r.hasForm4() || !r.form4().isVisible())
            return;
        windows::Form4 &plotWindow = r.form4();
        windows::Player &player = *plotWindow.player;
        // The student looks at the drawing: the plot window is in front.
        maybeBringToFront(&plotWindow, true);
        if (r.current() != &plotWindow)
            return;
        m_playerAction = Snapshot::of(r);
        const int choice = m_dice.below(player.isOpen() ? 8 : 2);
        switch (choice) {
        case 0: {
            QWidget *focus = plotWindow.focusWidget() != nullptr ? plotWindow.focusWidget() : &plotWindow;
            note("key F5 to " + describe(focus));
            QTest::keyClick(focus, Qt::Key_F5);
            break;
        }
        case 1: {
            // A right click on a dot, most of the time, and "Mostra la costruzione da qui".
            const toolkit::Drawing &drawing = plotWindow.drawing();
            QPoint at = somewhereIn(&plotWindow.surface());
            const auto &entries = drawing.model().entries();
            if (!entries.empty() && !m_dice.oneIn(4)) {
                const auto &dots = m_dice.pick(entries).group->dots();
                if (!dots.empty()) {
                    const toolkit::Dot &dot = m_dice.pick(dots);
                    const QPointF p = drawing.toPixels(dot.x, dot.y) / drawing.pixelRatio();
                    at = QPoint(static_cast<int>(p.x()), static_cast<int>(p.y()));
                }
            }
            note("right click on the drawing at (" + std::to_string(at.x()) + ',' + std::to_string(at.y())
                 + "): show the construction from there");
            player.openAt(at);
            break;
        }
        case 2:
        case 3: {
            const auto later = std::chrono::milliseconds(m_dice.between(0, 3000));
            note("the player runs for " + std::to_string(later.count()) + " ms");
            m_playerClock += later.count();
            player.beat();
            break;
        }
        case 4: {
            const int ALFA = m_dice.between(-5, 95);
            note("drag the player's slider to " + std::to_string(ALFA));
            player.stepSlider->setValue(ALFA);
            break;
        }
        case 5: {
            const int speed = m_dice.between(-1, 70);
            note("set the player's speed to " + std::to_string(speed));
            player.speedBox->setValue(speed);
            break;
        }
        default: {
            const std::vector<Qt::Key> keys = {Qt::Key_Space, Qt::Key_Left, Qt::Key_Right, Qt::Key_Home,
                                               Qt::Key_End,   Qt::Key_Tab,  Qt::Key_Escape};
            const Qt::Key key = m_dice.pick(keys);
            QWidget *focus = QApplication::focusWidget();
            if (focus == nullptr)
                return;
            note("key " + utf8(QKeySequence(key).toString()) + " to " + describe(focus));
            QTest::keyClick(focus, key);
            break;
        }
        }
    }

    // The exploration of the plot window: opened with F6, its values moved
    // by slider, box and key, swept on the soak's own clock, closed; now and
    // then "Traccia" or a small family.
    void explore()
    {
        app::Registry &r = program();
        if (!r.hasForm4() || !r.form4().isVisible())
            return;
        windows::Form4 &plotWindow = r.form4();
        maybeBringToFront(&plotWindow, true);
        if (r.current() != &plotWindow)
            return;
        windows::Explorer *explorer = plotWindow.explorer();
        if (explorer == nullptr || !explorer->isOpen()) {
            m_exploreAction = Snapshot::of(r);
            m_exploreOnly = true;
            m_exploreMessages = messages().texts.size();
            note("key F6 to the plot window");
            plotWindow.activateWindow();
            testing_support::processEvents();
            QTest::keyClick(&plotWindow, Qt::Key_F6);
            if (plotWindow.explorer() != nullptr)
                plotWindow.explorer()->setClock([this] { return m_exploreClock; });
            return;
        }
        const int choice = m_dice.below(12);
        m_exploreAction = choice < 10 ? Snapshot::of(r) : Snapshot{};
        m_exploreOnly = choice < 10;
        m_exploreMessages = messages().texts.size();
        switch (choice) {
        case 0:
        case 1:
        case 2: {
            const int which = m_dice.below(static_cast<int>(document::kExploredCount));
            QSlider *slider = explorer->sliders[static_cast<std::size_t>(which)];
            const int to = m_dice.between(slider->minimum() - 5, slider->maximum() + 5);
            note("drag the slider " + utf8(slider->accessibleName()) + " to " + std::to_string(to));
            slider->setValue(to);
            break;
        }
        case 3: {
            toolkit::NumberBox *box = explorer->boxes[static_cast<std::size_t>(
                m_dice.below(static_cast<int>(document::kExploredCount)))];
            const QString text = randomText();
            note("type '" + utf8(text) + "' into the box " + utf8(box->accessibleName()));
            QLineEdit *edit = box->findChild<QLineEdit *>();
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            bool typeable = text.size() <= 40;
            for (const QChar c : text)
                typeable = typeable && c.unicode() >= 0x20 && c.unicode() != 0x7F;
            if (m_dice.oneIn(2) || !typeable)
                edit->insert(text); // what a paste does
            else
                typeKeys(edit, text);
            break;
        }
        case 4: {
            const std::vector<Qt::Key> keys = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,   Qt::Key_Down, Qt::Key_PageUp,
                                               Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End, Qt::Key_Tab, Qt::Key_Space};
            const Qt::Key key = m_dice.pick(keys);
            QWidget *focus = QApplication::focusWidget();
            if (focus == nullptr || !explorer->isAncestorOf(focus))
                focus = explorer->sliders[static_cast<std::size_t>(m_dice.below(6))];
            // Space on the buttons would trace or close: only on the values.
            if (key == Qt::Key_Space && !explorer->isAnimating())
                return;
            note("key " + utf8(QKeySequence(key).toString()) + " to " + describe(focus));
            QTest::keyClick(focus, key);
            break;
        }
        case 5:
            note("choose the swept value, and sweep it");
            explorer->sweptValue->setCurrentIndex(m_dice.below(6));
            explorer->backAndForth->setChecked(m_dice.oneIn(2));
            explorer->sweepSeconds->setValue(m_dice.between(1, 30));
            explorer->toggleAnimation();
            break;
        case 6:
        case 7: {
            const auto later = m_dice.between(0, 8000);
            note("the sweep runs for " + std::to_string(later) + " ms");
            m_exploreClock += later;
            explorer->beat();
            break;
        }
        case 8:
            note("space to the exploration");
            explorer->togglePause();
            break;
        case 9:
            note(m_dice.oneIn(2) ? "close the exploration" : "escape from the exploration");
            explorer->leave();
            break;
        case 10:
            note("Traccia in the exploration");
            explorer->trace();
            break;
        default:
            note("a family of tracings in the exploration");
            explorer->familyCount->setValue(m_dice.between(2, 4));
            explorer->traceFamily();
            break;
        }
    }

    bool checkExplorer()
    {
        app::Registry &r = program();
        const Snapshot action = std::exchange(m_exploreAction, Snapshot{});
        const bool only = std::exchange(m_exploreOnly, false);
        if (!r.hasForm4() || r.endRequested())
            return true;
        windows::Form4 &plotWindow = r.form4();
        if (action.taken
            && (action.colour != (r.hasForm3() ? r.shared().Miocolor : 0)
                || action.ratio != (r.hasForm2() ? r.shared().Incr : 0)
                || action.plotItems != plotWindow.drawing().itemCount() || action.current != r.current()))
            return failed("exploring changed a window's value, drew or switched windows");
        if (only && messages().texts.size() != m_exploreMessages)
            return failed("exploring showed a message box");
        windows::Explorer *explorer = plotWindow.explorer();
        if (explorer == nullptr || !explorer->isOpen()) {
            if (explorer != nullptr && explorer->isVisible())
                return failed("the exploration is closed but its window is shown");
            return true;
        }
        ++m_exploreOpenActions;
        if (r.current() != &plotWindow || !plotWindow.isVisible() || plotWindow.player->isOpen())
            return failed("the exploration is open but not over the current plot window, or beside the player");
        const document::PlotScale scale{plotWindow.values.CX, plotWindow.values.CY,
                                        {plotWindow.drawing().userWidth(), plotWindow.drawing().userHeight()}};
        const document::Preview next = document::preview(explorer->values(), scale, r.shared().Miocolor);
        if (!(plotWindow.surface().overlay().dots() == next.overlay.dots()))
            return failed("the exploration's overlay is not the next tracing of its values");
        return true;
    }

    // What the player's own actions must leave as they were.
    struct Snapshot {
        bool taken = false;
        std::int16_t colour = 0;
        double ratio = 0;
        std::size_t plotItems = 0;
        toolkit::Window *current = nullptr;

        static Snapshot of(app::Registry &r)
        {
            return {true, r.hasForm3() ? r.shared().Miocolor : std::int16_t{0}, r.hasForm2() ? r.shared().Incr : 0,
                    r.form4().drawing().itemCount(), r.current()};
        }
    };

    bool checkPlayer()
    {
        app::Registry &r = program();
        const Snapshot action = std::exchange(m_playerAction, Snapshot{});
        const bool wasOpen = std::exchange(m_playerWasOpen, false);
        if (!r.hasForm4() || r.endRequested())
            return true;
        windows::Form4 &plotWindow = r.form4();
        windows::Player &player = *plotWindow.player;
        player.setClock([this] { return m_playerClock; });
        toolkit::Drawing &drawing = plotWindow.drawing();
        if (action.taken
            && (action.colour != (r.hasForm3() ? r.shared().Miocolor : 0) || action.ratio != (r.hasForm2() ? r.shared().Incr : 0)
                || action.plotItems != drawing.itemCount() || action.current != r.current()))
            return failed("an action of the player changed a window's value, drew or switched windows");
        if (player.isOpen()) {
            m_playerWasOpen = true;
            ++m_playerOpenActions;
            if (r.current() != &plotWindow || !plotWindow.isVisible() || !player.bar->isVisible())
                return failed("the player is open but not over the current plot window");
            return true;
        }
        for (const toolkit::DrawingModel::Entry &entry : drawing.model().entries()) {
            if (entry.shownDots != toolkit::kAllDots)
                return failed("the player is closed but dots of the drawing are still hidden");
        }
        const bool exploring = plotWindow.explorer() != nullptr && plotWindow.explorer()->isOpen();
        if ((!exploring && !plotWindow.surface().overlay().isEmpty()) || (player.bar != nullptr && player.bar->isVisible()))
            return failed("the player is closed but its overlay or its bar is still shown");
        if (wasOpen) {
            ++m_playerCloses;
            toolkit::Rasterizer fresh;
            fresh.reset(drawing.image().size(), drawing.pixelRatio(), drawing.background());
            fresh.draw(drawing.model());
            if (fresh.image() != drawing.image())
                return failed("once the player closed, the drawing is not what its model draws");
        }
        return true;
    }

    // Now and then the student does what the current window asks, so that
    // sessions reach the plot window and stay there for a while.
    void goOn()
    {
        app::Registry &r = program();
        toolkit::Window *current = r.current();
        if (current == nullptr || !current->isVisible())
            return;
        QAbstractButton *next = nullptr;
        if (current == &r.form1()) {
            next = r.form1().Command1;
        } else if (r.hasForm2() && current == &r.form2()) {
            windows::Form2 &calibration = r.form2();
            if (!plot::ratioAccepted(r.shared().Incr)) {
                note("go on: key Right to the calibration bar");
                calibration.HScroll1->setFocus();
                QTest::keyClick(calibration.HScroll1, calibration.HScroll1->value() < 30 ? Qt::Key_Right
                                                                                           : Qt::Key_Left);
                return;
            }
            next = calibration.Command1;
        } else if (r.hasForm3() && current == &r.form3()) {
            next = r.form3().Command2;
        } else if (r.hasForm4() && current == &r.form4()) {
            windows::Form4 &plotWindow = r.form4();
            const int choice = m_dice.below(6);
            next = choice < 4 ? plotWindow.Command5 : choice == 4 ? plotWindow.Command2 : plotWindow.Command1;
        }
        if (next == nullptr)
            return;
        note("go on: click " + describe(next));
        QTest::mouseClick(next, Qt::LeftButton);
    }

    void clickSomething(const std::vector<toolkit::Window *> &windows)
    {
        QWidget *window = m_dice.pick(windows);
        const std::vector<QWidget *> controls = controlsOf(window);
        if (controls.empty())
            return;
        QWidget *control = m_dice.pick(controls);
        // "ESCI" would end most sessions within a few dozen actions.
        if (isEsci(control) && !m_dice.oneIn(20))
            return;
        maybeBringToFront(window);
        const QPoint at = somewhereIn(control);
        const bool twice = m_dice.oneIn(10);
        note(std::string(twice ? "double-click " : "click ") + describe(control) + " at (" + std::to_string(at.x())
             + ',' + std::to_string(at.y()) + ')');
        if (isEsci(control))
            m_kind = Kind::Esci;
        // Two quick clicks, which the platform turns into a double click.
        // QTest::mouseDClick would leave out the first release, which no
        // mouse does.
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, at);
        if (twice && control->isVisible())
            QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, at);
    }

    QString randomText()
    {
        switch (m_dice.below(6)) {
        case 0:
        case 1:
            return m_dice.pick(numbersAtTheLimits());
        case 2: {
            static const QString alphabet = QStringLiteral("0123456789,.-+eE \u2212");
            QString text;
            for (int i = m_dice.between(1, 24); i > 0; --i)
                text += alphabet[m_dice.below(static_cast<int>(alphabet.size()))];
            return text;
        }
        case 3: {
            // Other scripts and odd characters: accents, Greek, Arabic-Indic
            // and full-width digits, right-to-left marks, combining marks,
            // CJK, an emoji as a surrogate pair.
            static const std::array<char32_t, 16> odd = {U'à', U'è', U'ù', U'π', U'Ω', U'\u0661', U'\u0663',
                                                         U'\uFF11', U'\u202E', U'\u0301', U'中', U'\u00A0',
                                                         U'\u2212', U'\U0001F600', U'\u00B2', U'\uFEFF'};
            QString text;
            for (int i = m_dice.between(1, 16); i > 0; --i) {
                const char32_t c = odd[static_cast<std::size_t>(m_dice.below(static_cast<int>(odd.size())))];
                text += QString::fromUcs4(&c, 1);
                if (m_dice.oneIn(2))
                    text += QChar(u'0' + m_dice.below(10));
            }
            return text;
        }
        case 4: {
            QString text;
            for (int i = m_dice.between(1, 12); i > 0; --i)
                text += m_dice.oneIn(2) ? QChar(m_dice.below(32)) : QChar(u'0' + m_dice.below(10));
            if (m_dice.oneIn(4))
                text += QChar(0x7F);
            return text;
        }
        default: {
            // Long: a wall of digits, or of anything typed at random.
            const int length = m_dice.oneIn(4) ? m_dice.between(30000, 40000) : m_dice.between(100, 3000);
            QString text;
            text.reserve(length);
            const bool digits = m_dice.oneIn(2);
            for (int i = 0; i < length; ++i)
                text += digits ? QChar(u'0' + m_dice.below(10)) : QChar(m_dice.between(0x20, 0x2FF));
            if (m_dice.oneIn(2))
                text.insert(m_dice.below(static_cast<int>(text.size())), QStringLiteral(",5e"));
            return text;
        }
        }
    }

    void typeSomething(const std::vector<toolkit::Window *> &windows)
    {
        const std::vector<QLineEdit *> boxes = allOf<QLineEdit>(windows);
        if (boxes.empty())
            return;
        QLineEdit *box = m_dice.pick(boxes);
        maybeBringToFront(box->window());
        box->setFocus();
        const QString text = randomText();
        const int how = m_dice.below(4);
        note(std::string(how == 0 ? "append " : how == 1 ? "paste " : "type over ") + shown(text) + " into "
             + describe(box));
        if (how != 0)
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        bool typeable = text.size() <= 40;
        for (const QChar c : text)
            typeable = typeable && c.unicode() >= 0x20 && c.unicode() != 0x7F;
        if (how == 1 || !typeable)
            box->insert(text); // what a paste does
        else
            typeKeys(box, text);
    }

    // One key event per character, as a keyboard sends them: an ASCII
    // character with its key, any other with its text alone, a character
    // beyond the basic plane as its pair of halves.
    static void typeKeys(QWidget *target, const QString &text)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c.unicode() < 0x80) {
                QTest::keyClick(target, static_cast<char>(c.unicode()));
                continue;
            }
            QString typed(c);
            if (c.isHighSurrogate() && i + 1 < text.size())
                typed += text[++i];
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, typed, Qt::NoModifier);
        }
    }

    void pressAKey()
    {
        QWidget *target = QApplication::focusWidget();
        if (target == nullptr)
            target = QApplication::activeWindow();
        if (target == nullptr) {
            const std::vector<toolkit::Window *> windows = openWindows();
            target = m_dice.pick(windows);
        }
        static const std::vector<Qt::Key> keys = {
            Qt::Key_Return, Qt::Key_Enter,    Qt::Key_Space, Qt::Key_Tab,      Qt::Key_Backtab,
            Qt::Key_Left,   Qt::Key_Right,    Qt::Key_Up,    Qt::Key_Down,     Qt::Key_PageUp,
            Qt::Key_PageDown, Qt::Key_Home,   Qt::Key_End,   Qt::Key_Escape,   Qt::Key_Backspace,
            Qt::Key_Delete, Qt::Key_5,        Qt::Key_Comma, Qt::Key_Minus,    Qt::Key_E,
        };
        const Qt::Key key = m_dice.pick(keys);
        const bool clicks = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
        if (isEsci(target) && clicks) {
            if (!m_dice.oneIn(20))
                return;
            m_kind = Kind::Esci;
        }
        note("key " + utf8(QKeySequence(key).toString()) + " to " + describe(target));
        QTest::keyClick(target, key);
    }

    void moveTheBar(const std::vector<toolkit::Window *> &windows)
    {
        const std::vector<QScrollBar *> bars = allOf<QScrollBar>(windows);
        if (bars.empty())
            return;
        QScrollBar *bar = m_dice.pick(bars);
        maybeBringToFront(bar->window());
        const auto part = [bar](QStyle::SubControl control) { return testing_support::scrollBarPart(*bar, control); };
        switch (m_dice.below(5)) {
        case 0: {
            const QStyle::SubControl controls[] = {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine,
                                                   QStyle::SC_ScrollBarAddPage, QStyle::SC_ScrollBarSubPage};
            const QStyle::SubControl control = controls[m_dice.below(4)];
            const QRect area = part(control);
            if (area.isEmpty())
                return;
            const QPoint at = area.center();
            note("click the bar's " + std::to_string(static_cast<int>(control)) + " part at ("
                 + std::to_string(at.x()) + ',' + std::to_string(at.y()) + ')');
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, at);
            break;
        }
        case 1: {
            const QPoint from = part(QStyle::SC_ScrollBarSlider).center();
            const QPoint to(m_dice.between(-200, bar->width() + 200), from.y() + m_dice.between(-40, 40));
            note("drag the thumb from (" + std::to_string(from.x()) + ',' + std::to_string(from.y()) + ") to ("
                 + std::to_string(to.x()) + ',' + std::to_string(to.y()) + ')');
            QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, from);
            for (int step = 1; step <= 4; ++step)
                QTest::mouseMove(bar, from + (to - from) * step / 4);
            QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, to);
            break;
        }
        case 2: {
            const int action = m_dice.between(QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderMove);
            note("bar action " + std::to_string(action));
            bar->triggerAction(static_cast<QAbstractSlider::SliderAction>(action));
            break;
        }
        case 3: {
            const int delta = m_dice.pick(std::vector<int>{120, -120, 240, -360, 15});
            note("wheel " + std::to_string(delta) + " over the bar");
            const QPointF at = bar->rect().center();
            QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(bar, &wheel);
            break;
        }
        default: {
            const int key = m_dice.pick(std::vector<int>{Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End,
                                                         Qt::Key_PageUp, Qt::Key_PageDown});
            bar->setFocus();
            note("key " + utf8(QKeySequence(key).toString()) + " to the bar");
            QTest::keyClick(bar, static_cast<Qt::Key>(key));
            break;
        }
        }
    }

    // The keys, the list of tracings and the numbers, as a user of the plot
    // window takes them; each is checked at once or by historyWhole().
    void useTheHistory()
    {
        windows::Form4 &plot = program().form4();
        windows::TracingList *list = plot.tracingList();
        const bool listOpen = list != nullptr && list->isVisible();
        const int rows = listOpen ? list->rows->model()->rowCount() : 0;
        QWidget *keys = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &plot;
        m_historyUsed = true;
        ++m_historyActions;
        switch (m_dice.below(10)) {
        case 0:
        case 1:
            note("key Ctrl+Z to " + describe(keys));
            QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier);
            break;
        case 2:
            note("key Ctrl+Y to " + describe(keys));
            QTest::keyClick(keys, Qt::Key_Y, Qt::ControlModifier);
            break;
        case 3:
            note("key Ctrl+Shift+Z to " + describe(keys));
            QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            break;
        case 4: {
            if (!plot.history().canUndo())
                return;
            note("undo and redo: nothing changes");
            const auto entries = plot.drawing().model().entries();
            const std::int16_t colour = program().shared().Miocolor;
            plot.undo();
            plot.redo();
            const auto &now = plot.drawing().model().entries();
            const bool same = std::equal(entries.begin(), entries.end(), now.begin(), now.end(),
                                         [](const auto &a, const auto &b) { return a.group == b.group && a.hidden == b.hidden; });
            if (!same || program().shared().Miocolor != colour)
                m_historyFault = "an undo and a redo did not give back the same drawing and colour counter";
            break;
        }
        case 5:
            note("key Ctrl+L to the plot window");
            plot.Command3->setFocus();
            QTest::keyClick(plot.Command3, Qt::Key_L, Qt::ControlModifier);
            break;
        case 6:
        case 7: {
            if (rows == 0)
                return;
            const int row = m_dice.below(rows);
            list->rows->setCurrentIndex(list->rows->model()->index(row, m_dice.below(3)));
            const bool remove = m_dice.oneIn(3);
            note(std::string(remove ? "delete" : "show or hide") + " row " + std::to_string(row) + " of the list");
            if (remove && m_dice.oneIn(2))
                QTest::mouseClick(list->deleteButton, Qt::LeftButton);
            else
                QTest::keyClick(list->rows, remove ? Qt::Key_Delete : Qt::Key_Space);
            break;
        }
        case 8: {
            if (!listOpen || program().current() != &plot)
                return;
            note("the window system activates the list, then the plot window");
            const std::size_t drawn = plot.drawing().itemCount();
            QWindowSystemInterface::handleWindowActivated(list->windowHandle());
            testing_support::processEvents();
            QWindowSystemInterface::handleWindowActivated(plot.windowHandle());
            testing_support::processEvents();
            if (plot.drawing().itemCount() != drawn || program().current() != &plot)
                m_historyFault = "switching to the list of tracings and back ran the plot window's set-up";
            break;
        }
        default:
            note("key Ctrl+Shift+C to " + describe(keys));
            QGuiApplication::clipboard()->clear();
            QTest::keyClick(keys, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
            // The key is the plot window's, and the list's window has none.
            if (QApplication::activeWindow() == &plot && keys->window() == &plot
                && !QGuiApplication::clipboard()->text().startsWith(QStringLiteral("tracciato\tALFA\t")))
                m_historyFault = "the numbers copied have no header";
            break;
        }
    }

    // The calibration window keeps no pass that a later one covers, and once
    // one gave way its image is still what the passes it keeps draw.
    bool calibrationWhole(windows::Form2 &calibration)
    {
        toolkit::Drawing &drawing = calibration.drawing();
        const auto &entries = drawing.model().entries();
        std::vector<double> ratios;
        for (const toolkit::DrawingModel::Entry &entry : entries) {
            if (const auto *pass = dynamic_cast<const document::CalibrationRecord *>(entry.group->record()))
                ratios.push_back(pass->ratio);
        }
        std::sort(ratios.begin(), ratios.end());
        if (std::adjacent_find(ratios.begin(), ratios.end()) != ratios.end())
            return failed("the calibration window keeps two passes at one ratio");
        const toolkit::GroupId last = entries.empty() ? 0 : entries.back().group->id();
        const bool gaveWay = last != m_calibrationLast && entries.size() <= m_calibrationGroups;
        m_calibrationLast = last;
        m_calibrationGroups = entries.size();
        if (!gaveWay)
            return true;
        ++m_calibrationChecks;
        toolkit::Rasterizer fresh;
        fresh.reset(drawing.image().size(), drawing.pixelRatio(), drawing.background());
        fresh.draw(drawing.model());
        if (fresh.image() != drawing.image())
            return failed("the calibration window's image is not what the passes it keeps draw");
        return true;
    }

    // After the history was used: the plot window's image is what drawing its
    // visible groups afresh gives, and an open list shows every tracing.
    bool historyWhole()
    {
        if (!std::exchange(m_historyUsed, false))
            return true;
        if (!m_historyFault.empty())
            return failed(std::exchange(m_historyFault, {}));
        app::Registry &r = program();
        if (!r.hasForm4())
            return true;
        windows::Form4 &plot = r.form4();
        toolkit::Drawing &drawing = plot.drawing();
        toolkit::Rasterizer fresh;
        fresh.reset(drawing.image().size(), drawing.pixelRatio(), drawing.background());
        fresh.draw(drawing.model());
        if (fresh.image() != drawing.image())
            return failed("the plot window's image is not what its visible groups give");
        const windows::TracingList *list = plot.tracingList();
        if (list != nullptr && list->isVisible()) {
            const auto &entries = drawing.model().entries();
            const auto tracings = std::count_if(entries.begin(), entries.end(), [](const auto &entry) {
                return document::tracingOf(*entry.group) != nullptr;
            });
            if (list->rows->model()->rowCount() != tracings)
                return failed("the list of tracings does not show every tracing of the drawing");
        }
        return true;
    }

    // A switch to another window of the program runs that window's set-up
    // and makes it current; a switch to another program, or to the window
    // that is already current, runs none.
    void switchWindows(const std::vector<toolkit::Window *> &windows)
    {
        app::Registry &r = program();
        m_switch = Switch{};
        m_switch.before = r.current();
        m_switch.ratio = r.hasForm2() ? r.shared().Incr : 0;
        m_switch.plotItems = r.hasForm4() ? r.form4().drawing().itemCount() : 0;
        if (m_dice.oneIn(4)) {
            note("another program takes the focus");
            m_switch.kind = Switch::Kind::AwayAndBack;
            QWindowSystemInterface::handleWindowActivated(nullptr);
            testing_support::processEvents();
            if (m_switch.before != nullptr && m_dice.oneIn(2)) {
                note("and the user comes back to " + nameOf(m_switch.before));
                QWindowSystemInterface::handleWindowActivated(m_switch.before->windowHandle());
            }
            return;
        }
        toolkit::Window *window = m_dice.pick(windows);
        note("the user switches to " + nameOf(window));
        m_switch.kind = Switch::Kind::To;
        m_switch.to = window;
        QWindowSystemInterface::handleWindowActivated(window->windowHandle());
    }

    bool checkSwitch()
    {
        app::Registry &r = program();
        const Switch done = m_switch;
        m_switch = Switch{};
        const bool sameRatio = !r.hasForm2() || r.shared().Incr == done.ratio;
        const bool samePlot = !r.hasForm4() || r.form4().drawing().itemCount() == done.plotItems;
        switch (done.kind) {
        case Switch::Kind::None:
            return true;
        case Switch::Kind::AwayAndBack:
            if (r.current() != done.before)
                return failed("a switch to another program and back changed the current window");
            if (!sameRatio || !samePlot)
                return failed("a switch to another program and back ran a set-up");
            return true;
        case Switch::Kind::To:
            break;
        }
        if (r.current() != done.to)
            return failed("the window switched to is not the current one");
        if (done.to == done.before) {
            if (!sameRatio || !samePlot)
                return failed("a switch to the current window ran its set-up again");
            return true;
        }
        if (r.hasForm2() && done.to == &r.form2() && r.shared().Incr != plot::kActivationRatio)
            return failed("the calibration window's set-up did not put the ratio back to 0.51");
        if (r.hasForm3() && done.to == &r.form3()) {
            windows::Form3 &constants = r.form3();
            for (const QLineEdit *box : {constants.Text1, constants.Text2, constants.Text3, constants.Text4}) {
                if (box->palette().color(QPalette::Base) != QColor(255, 255, 255))
                    return failed("the constants window's set-up left a box that is not white");
            }
        }
        if (r.hasForm4() && done.to == &r.form4() && r.form4().drawing().itemCount() < done.plotItems + 2)
            return failed("the plot window's set-up drew no axes");
        if (done.to != &r.form2() && !sameRatio)
            return failed("a switch to another window changed the calibration ratio");
        return true;
    }

    void resizeOrRestore(const std::vector<toolkit::Window *> &windows)
    {
        QWidget *window = m_dice.pick(windows);
        switch (m_dice.below(3)) {
        case 0:
            note("maximize " + nameOf(window));
            window->showMaximized();
            break;
        case 1:
            note("restore " + nameOf(window));
            window->showNormal();
            break;
        default: {
            const QSize size(m_dice.between(1, 2400), m_dice.between(1, 1400));
            note("resize " + nameOf(window) + " to " + std::to_string(size.width()) + 'x'
                 + std::to_string(size.height()));
            window->showNormal();
            window->resize(size);
            break;
        }
        }
    }

    void closeAWindow(const std::vector<toolkit::Window *> &windows)
    {
        QWidget *window = m_dice.pick(windows);
        note("close " + nameOf(window) + " through its title bar");
        m_kind = Kind::Close;
        window->close();
    }

    // The file dialog, the print dialog and the preview answer at random:
    // cancel, a file in a scratch folder, or one in a folder that does not
    // exist; while one is open the user may switch windows, as while a
    // message box is.
    void answerDialogsAtRandom()
    {
        using Asked = testing_support::ScriptedDialogs::Asked;
        using DialogKind = testing_support::ScriptedDialogs::Kind;
        m_dialogs.whileOpen = [this](const Asked &asked) {
            note("the dialog " + shown(asked.caption) + " opens");
            whileABoxIsOpen(asked.caption);
            // The filter chosen gives a saved picture its suffix.
            const QStringList offered = asked.filters.split(QStringLiteral(";;"));
            m_dialogs.answerFilter = offered[m_dice.below(static_cast<int>(offered.size()))];
        };
        m_dialogs.answer = [this](const Asked &asked) {
            const QString name = asked.kind == DialogKind::Save    ? QStringLiteral("immagine")
                                 : asked.kind == DialogKind::Print ? QStringLiteral("stampa.pdf")
                                                                   : QStringLiteral("anteprima.pdf");
            switch (m_dice.below(3)) {
            case 0:
                note("  and is cancelled");
                return QString();
            case 1:
                note("  and is answered with a scratch file");
                return m_dialogFolder.filePath(name);
            default:
                note("  and is answered with a folder that does not exist");
                return m_dialogFolder.filePath(QStringLiteral("manca/") + name);
            }
        };
    }

    // The plot's drawing copied, saved, printed or previewed through the
    // keys, from wherever the focus is: none of it may change the program,
    // unless the user switched windows while a dialog was open.
    void pictureOfThePlot()
    {
        app::Registry &r = program();
        if (!r.hasForm4() || !r.form4().isVisible())
            return;
        windows::Form4 &plotWindow = r.form4();
        maybeBringToFront(&plotWindow);
        QWidget *target = QApplication::focusWidget();
        if (target == nullptr || target->window() != &plotWindow)
            target = &plotWindow;
        const struct {
            const char *name;
            Qt::KeyboardModifiers modifiers;
            Qt::Key key;
        } keys[] = {{"Ctrl+C", Qt::ControlModifier, Qt::Key_C},
                    {"Ctrl+E", Qt::ControlModifier, Qt::Key_E},
                    {"Ctrl+P", Qt::ControlModifier, Qt::Key_P},
                    {"Ctrl+Shift+P", Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_P},
                    {"Ctrl+Shift+D", Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_D}};
        const auto &chosen = keys[m_dice.below(5)];
        note(std::string("key ") + chosen.name + " to " + describe(target));
        const std::size_t items = plotWindow.drawing().itemCount();
        const std::int16_t colour = r.shared().Miocolor;
        const double ratio = r.shared().Incr;
        QTest::keyClick(target, chosen.key, chosen.modifiers);
        if (m_boxSwitch == nullptr && m_boxFault.empty()
            && (plotWindow.drawing().itemCount() != items || r.shared().Miocolor != colour || r.shared().Incr != ratio))
            m_boxFault = "a picture of the plot's drawing changed the program";
    }

    // The window system can still switch windows while a message box is
    // open; the handler that showed it is suspended, so nothing may change.
    void whileABoxIsOpen(const QString &text)
    {
        if (m_inBox || !m_dice.oneIn(6))
            return;
        const std::vector<toolkit::Window *> windows = openWindows();
        if (windows.empty())
            return;
        m_inBox = true;
        app::Registry &r = program();
        toolkit::Window *window = m_dice.pick(windows);
        note("while the box " + shown(text) + " is open, the user switches to " + nameOf(window));
        toolkit::Window *const before = r.current();
        const double ratio = r.hasForm2() ? r.shared().Incr : 0;
        const std::int16_t colour = r.hasForm3() ? r.shared().Miocolor : 0;
        const std::size_t plotItems = r.hasForm4() ? r.form4().drawing().itemCount() : 0;
        m_boxSwitch = window;
        m_switch.kind = Switch::Kind::None; // what a switch does now waits for the handler
        QWindowSystemInterface::handleWindowActivated(window->windowHandle());
        testing_support::processEvents();
        if (r.current() != before || (r.hasForm2() && r.shared().Incr != ratio)
            || (r.hasForm3() && r.shared().Miocolor != colour)
            || (r.hasForm4() && r.form4().drawing().itemCount() != plotItems))
            m_boxFault = "a set-up ran while a message box was open";
        m_inBox = false;
    }

    // A switch made while a box was open takes effect once the handler that
    // showed the box is done: checked as soon as the events have settled,
    // before anything else of the action can switch again.
    void checkBoxSwitch()
    {
        app::Registry &r = program();
        toolkit::Window *const boxSwitch = std::exchange(m_boxSwitch, nullptr);
        if (boxSwitch != nullptr && m_boxFault.empty() && !r.endRequested() && boxSwitch->isVisible()
            && r.current() != boxSwitch)
            m_boxFault = "a switch made while a message box was open was lost";
    }

    bool failed(const std::string &what)
    {
        ADD_FAILURE() << what << "\nafter action " << m_done << " of seed " << m_seed
                      << " (MORVELTA_SOAK_SEED=" << m_seed << " MORVELTA_SOAK_ACTIONS=" << m_done + 1
                      << " replays it); the actions since the program started:\n"
                      << actionLog.sinceStart();
        return false;
    }

    template <typename Form> static int instancesOf()
    {
        int count = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            count += qobject_cast<Form *>(w) != nullptr ? 1 : 0;
        return count;
    }

    static bool finiteDrawing(toolkit::Window &window)
    {
        return window.drawing().refusedCount() == 0;
    }

    bool check()
    {
        app::Registry &r = program();
        if (!m_lessonFault.empty())
            return failed(m_lessonFault + " (" + utf8(messages().texts.join(QStringLiteral(" | "))) + ')');
        m_messages += messages().texts.size();
        if (r.hasForm4() && r.form4().isVisible())
            ++m_plotActions;

        if (instancesOf<windows::Form1>() != 1 || instancesOf<windows::Form2>() != (r.hasForm2() ? 1 : 0)
            || instancesOf<windows::Form3>() != (r.hasForm3() ? 1 : 0)
            || instancesOf<windows::Form4>() != (r.hasForm4() ? 1 : 0))
            return failed("a window has more than one instance, or one the registry does not hold");

        if (r.hasForm3() && (r.shared().Miocolor < 0 || r.shared().Miocolor > 13))
            return failed("the colour counter is " + std::to_string(r.shared().Miocolor) + " between tracings");

        if (r.hasForm2()) {
            windows::Form2 &calibration = r.form2();
            const double incr = r.shared().Incr;
            if (incr != 0 && incr != plot::kActivationRatio
                && incr != plot::ratioForPosition(calibration.HScroll1->value()) && incr != m_lessonRatio)
                return failed("the calibration ratio is " + std::to_string(incr) + " with the bar at "
                              + std::to_string(calibration.HScroll1->value()));
            if (!finiteDrawing(calibration))
                return failed("a coordinate that is not a finite number reached the calibration surface");
            if (!calibrationWhole(calibration))
                return false;
        }
        if (r.hasForm4() && !finiteDrawing(r.form4()))
            return failed("a coordinate that is not a finite number reached the plot surface");

        if (r.current() != nullptr && !r.current()->isVisible())
            return failed("the current window is not open");
        if (!checkSwitch() || !checkPlayer() || !checkExplorer() || !historyWhole())
            return false;
        checkBoxSwitch();
        if (!m_boxFault.empty())
            return failed(m_boxFault);

        const bool anyOpen = !openWindows().empty();
        if (r.endRequested()) {
            if (m_kind != Kind::Esci)
                return failed("the program ended without an ESCI");
            if (anyOpen)
                return failed("ESCI left a window open");
            ++m_esciEnds;
            start();
        } else if (m_kind == Kind::Esci) {
            return failed("ESCI did not end the program");
        } else if (!anyOpen) {
            if (m_kind != Kind::Close)
                return failed("every window disappeared without a close");
            ++m_closeEnds;
            start();
        }
        return true;
    }

    Dice m_dice;
    std::uint64_t m_seed;
    long m_actions;
    Program m_program;
    Restart m_restart;
    long m_done = 0;
    Kind m_kind = Kind::Other;
    Switch m_switch;
    bool m_inBox = false;
    toolkit::Window *m_boxSwitch = nullptr;
    std::string m_boxFault;
    bool m_historyUsed = false;
    std::string m_historyFault;
    bool m_verbose = fromEnvironment("MORVELTA_SOAK_VERBOSE", 0) != 0;
    long m_runs = 0;
    long m_esciEnds = 0;
    long m_closeEnds = 0;
    long m_plotRuns = 0;
    long m_plotActions = 0;
    long m_historyActions = 0;
    long long m_messages = 0;
    testing_support::ScriptedDialogs m_dialogs;
    QTemporaryDir m_dialogFolder;
    Snapshot m_playerAction;
    bool m_playerWasOpen = false;
    qint64 m_playerClock = 0;
    long m_playerOpenActions = 0;
    Snapshot m_exploreAction;
    bool m_exploreOnly = false;
    qsizetype m_exploreMessages = 0;
    qint64 m_exploreClock = 0;
    long m_exploreOpenActions = 0;
    long m_playerCloses = 0;
    // While a lesson is saved or opened, the file dialog answers with the
    // file the soak chose.
    testing_support::ScriptedDialogs m_lessonDialog;
    QTemporaryDir m_folder;
    QStringList m_goodLessons;
    std::string m_lessonFault;
    double m_lessonRatio = 0; // the ratio of the lesson opened last in this run
    toolkit::GroupId m_calibrationLast = 0;   // the last pass of the calibration window at the last check
    std::size_t m_calibrationGroups = 0;      // and how many groups it kept
    long m_calibrationChecks = 0;
    long m_lessonsSaved = 0;
    long m_lessonsOpened = 0;
    long m_lessonsRefused = 0;
};

class SoakTest : public testing_support::ProgramTest {
protected:
    void soak(std::uint64_t seed, long actions)
    {
        Soak(seed, actions, [this]() -> app::Registry & { return registry(); }, [this] { restart(); }).run();
    }
};

TEST_F(SoakTest, RandomUserActionsLeaveTheProgramWhole)
{
    soakSeed = fromEnvironment("MORVELTA_SOAK_SEED", 20261222);
    const auto actions = static_cast<long>(fromEnvironment("MORVELTA_SOAK_ACTIONS", 3000));
    std::printf("soak: seed %llu, %ld actions\n", static_cast<unsigned long long>(soakSeed), actions);
    std::fflush(stdout);
    catchCrashes(true);
    actionLog.clear();
    soak(soakSeed, actions);
    catchCrashes(false);
}

} // namespace
