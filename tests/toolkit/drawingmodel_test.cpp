// The drawing model as plain data: groups in order, each with its record and
// its dots and lines in the order drawn; hiding, taking out and putting back;
// what it accounts for.

#include "toolkit/drawingmodel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using toolkit::DrawingModel;

// The record the tests attach when closing a group: its text tells the groups apart, and bytes()
// claims 1000 more than the object's own size, so that a record left out of the accounting shows.
struct Note final : toolkit::GroupRecord {
    explicit Note(std::string said) : text(std::move(said)) {}
    std::size_t bytes() const override { return sizeof(*this) + 1000; }
    std::string text;
};

toolkit::Dot dot(float x, std::uint16_t label = 0) { return {x, 0, label, 1, 3}; }
toolkit::Line line(float x) { return {x, 0, x, 10, 0xFF000000, 0, 2}; }

// A dynamic_cast of a null pointer gives null, so a group without a record and one whose record is
// of another type both read as "-".
std::string noteOf(const DrawingModel::Entry &entry)
{
    const auto *note = dynamic_cast<const Note *>(entry.group->record());
    return note != nullptr ? note->text : "-";
}

TEST(DrawingModel, GroupsKeepTheirItemsAndRecordsInTheOrderDrawn)
{
    DrawingModel model;
    const toolkit::GroupId axes = model.open({500, 275});
    model.add(line(260));
    model.add(line(0));
    model.close(std::make_shared<Note>("axes"));
    const toolkit::GroupId tracing = model.open({500, 275});
    model.add(dot(1, 10));
    model.add(dot(2, 11));
    model.close(std::make_shared<Note>("tracing"));
    const toolkit::GroupId loose = model.open({100, 50});
    model.add(dot(3));

    EXPECT_LT(axes, tracing);
    EXPECT_LT(tracing, loose);
    ASSERT_EQ(model.groupCount(), 3U);
    EXPECT_EQ(noteOf(model.entries()[0]), "axes");
    EXPECT_EQ(noteOf(model.entries()[1]), "tracing");
    EXPECT_EQ(noteOf(model.entries()[2]), "-"); // still open, described by no one
    EXPECT_EQ(model.entries()[2].group->userSize(), (toolkit::UserSize{100, 50}));
    EXPECT_EQ(model.entries()[1].group->dots()[1].label, 11);
    EXPECT_EQ(model.dotCount(), 3U);
    EXPECT_EQ(model.lineCount(), 2U);
    EXPECT_EQ(model.indexOf(tracing), 1U);
    // An id that no group has gives groupCount(), one past the last index, so a caller must
    // compare before using the result on entries().
    EXPECT_EQ(model.indexOf(12345), model.groupCount());
}

TEST(DrawingModel, AGroupGivesItsItemsInTheOrderTheyWereDrawn)
{
    DrawingModel model;
    model.open({1, 1});
    model.add(line(1));
    model.add(dot(2));
    model.add(dot(3));
    model.add(line(4));
    model.add(dot(5));
    model.add(line(6));
    model.close();
    // Dots go in as x and lines as minus x1, so one vector shows both kind and order: line(1),
    // dot(2), dot(3), line(4) become -1, 2, 3, -4. Visiting the dots first and the lines after
    // would give 2, 3, 5, -1, -4, -6.
    std::vector<float> order;
    model.entries()[0].group->forEachItem([&](const toolkit::Dot &d) { order.push_back(d.x); },
                                          [&](const toolkit::Line &l) { order.push_back(-l.x1); });
    EXPECT_EQ(order, (std::vector<float>{-1, 2, 3, -4, 5, -6}));
}

TEST(DrawingModel, GroupsCanBeHiddenTakenOutAndPutBack)
{
    DrawingModel model;
    for (const char *name : {"a", "b", "c"}) {
        model.open({1, 1});
        model.add(dot(1));
        model.add(dot(2));
        model.close(std::make_shared<Note>(name));
    }
    model.setHidden(1, true);
    EXPECT_TRUE(model.entries()[1].hidden);
    EXPECT_EQ(model.dotCount(), 6U); // hidden, still held

    // Taking by index closes the gap, so "c" moves from 2 to 1 and the dots fall from 6 to 4; the
    // entry keeps its hidden flag while outside the model.
    DrawingModel::Entry b = model.take(1);
    EXPECT_EQ(noteOf(b), "b");
    EXPECT_TRUE(b.hidden);
    EXPECT_EQ(model.groupCount(), 2U);
    EXPECT_EQ(model.dotCount(), 4U);
    // Read before the move below, after which b may no longer point at its group.
    const toolkit::GroupId id = b.group->id();
    model.insert(1, std::move(b));
    EXPECT_EQ(model.indexOf(id), 1U);
    EXPECT_EQ(model.dotCount(), 6U);
    EXPECT_EQ(noteOf(model.entries()[0]) + noteOf(model.entries()[1]) + noteOf(model.entries()[2]), "abc");

    const std::vector<DrawingModel::Entry> all = model.takeAll();
    EXPECT_EQ(all.size(), 3U);
    EXPECT_TRUE(model.isEmpty());
    EXPECT_EQ(model.dotCount(), 0U);
    // What was taken out lives on with whoever holds it.
    EXPECT_EQ(all[2].group->dots().size(), 2U);
}

TEST(DrawingModel, ReplacingARunOfEntriesGivesBackWhatItTookOut)
{
    DrawingModel model;
    for (const char *name : {"a", "b", "c"}) {
        model.open({1, 1});
        model.add(dot(1));
        model.close(std::make_shared<Note>(name));
    }
    model.open({1, 1});
    model.add(line(1)); // "d", still open
    // Copies of "b" and "d" made while "d" is still open. An entry points to its group, so the
    // copy of "d" still shares it with the entry that replace() hands back.
    std::vector<DrawingModel::Entry> bd = {model.entries()[1], model.entries()[3]};

    // The open group among those taken out is finished first.
    std::vector<DrawingModel::Entry> taken = model.replace(1, 3, {model.entries()[0]});
    ASSERT_EQ(taken.size(), 3U);
    EXPECT_EQ(noteOf(taken[0]) + noteOf(taken[1]), "bc");
    EXPECT_FALSE(model.hasOpenGroup());
    // What stays is "a", followed by the second "a" put in for the three taken out: two entries, 1
    // + 1 dots, and the line gone with "d".
    EXPECT_EQ(model.groupCount(), 2U);
    EXPECT_EQ(model.dotCount(), 2U);
    EXPECT_EQ(model.lineCount(), 0U);

    // Past the end it puts in at the end and takes nothing out.
    EXPECT_TRUE(model.replace(7, 2, std::move(bd)).empty());
    EXPECT_EQ(noteOf(model.entries()[2]), "b");
    EXPECT_EQ(model.entries()[3].group, taken[2].group);
    EXPECT_EQ(model.dotCount(), 3U);
    EXPECT_EQ(model.lineCount(), 1U);
}

TEST(DrawingModel, ItAccountsForItsDotsLinesAndRecords)
{
    DrawingModel model;
    const std::size_t empty = model.bytes();
    model.open({1, 1});
    for (int i = 0; i < 1000; ++i)
        model.add(dot(static_cast<float>(i)));
    model.close(std::make_shared<Note>("many"));
    const std::size_t held = model.bytes() - empty;
    // A finished group holds its dots without spare room, and the box of
    // each run of its dots.
    const std::size_t runs = (1000 + toolkit::Group::kRunDots - 1) / toolkit::Group::kRunDots;
    // The division above rounds up, so a last run that is not full still counts a box. The final
    // 1000 is what Note claims; the 512 in the upper bound leaves room for bookkeeping.
    EXPECT_GE(held, 1000 * sizeof(toolkit::Dot) + runs * sizeof(toolkit::Group::Box) + 1000);
    EXPECT_LE(held, 1000 * sizeof(toolkit::Dot) + runs * sizeof(toolkit::Group::Box) + 1000 + 512);
    // Pins the dot at 12 bytes, 12000 for this group; a wider dot would pass both bounds above,
    // since they use sizeof too.
    EXPECT_EQ(sizeof(toolkit::Dot), 12U);
}

} // namespace
