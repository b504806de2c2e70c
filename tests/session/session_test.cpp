// What the session knows of each list: only a read that gave a list whole makes it read; an
// edit, a list made for an edit or a failed read never does, and a drop forgets it. An edit in
// many steps is told once, when it is over.
#include "session/session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavoli {
namespace {

// Records the kind of notice without the list, since the tests that use it fill and edit only the
// calendar. ConnectionChanged is not overridden, so the base class has to supply a body for it.
class CountingObserver final : public SessionObserver {
 public:
  void ListDropped(SessionList) override { notices.push_back("dropped"); }
  void ListFilled(SessionList) override { notices.push_back("filled"); }
  void ListChanged(SessionList) override { notices.push_back("changed"); }
  void SelectionForgotten() override { notices.push_back("selection"); }
  std::vector<std::string> notices;
};

using Notices = std::vector<std::string>;

CalendarEntry Entry(std::uint16_t slot) {
  CalendarEntry entry;
  entry.index = slot;
  entry.description = "Porada";
  return entry;
}

// Each row acts on a fresh session and checks two separate things: the state, and whether a list
// is held. They can disagree: an entry saved into a list made for it leaves a list that is held
// but still kNotRead, so a later read is not taken as done.
TEST(Session, OnlyAReadThatGaveTheListWholeMakesItRead) {
  struct Case {
    const char* name;
    void (*act)(Session&);
    ListState state;
    bool held;
  };
  const Case cases[] = {
      {"nothing yet", [](Session&) {}, ListState::kNotRead, false},
      {"an entry saved into a list made for it",
       [](Session& s) { s.EditCalendar(Session::Missing::kMake)->Insert(Entry(1)); },
       ListState::kNotRead, true},
      {"a read that gave the list",
       [](Session& s) { s.ReadCalendar([](CalendarList& list) { return list.Insert(Entry(2)); }); },
       ListState::kRead, true},
      {"a read that did not",
       [](Session& s) { s.ReadCalendar([](CalendarList&) { return false; }); }, ListState::kFailed,
       false},
      {"a read that could not start", [](Session& s) { s.ReadFailed(SessionList::kCalendar); },
       ListState::kFailed, false},
      {"a read, then a drop",
       [](Session& s) {
         // The callback's return value alone decides the outcome: true without a single insert
         // still counts as a whole read, of an empty calendar.
         s.ReadCalendar([](CalendarList&) { return true; });
         s.Drop(SessionList::kCalendar);
       },
       ListState::kNotRead, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The session works on this view state by reference, so the view is declared first and
    // outlives it.
    ViewState view;
    Session session(view);
    c.act(session);
    EXPECT_EQ(session.State(SessionList::kCalendar), c.state);
    EXPECT_EQ(session.calendar().has_value(), c.held);
  }
}

TEST(Session, AListIsReadingWhileItsReadRuns) {
  ViewState view;
  Session session(view);
  // Starts with a value other than the expected one, so the test also fails if the callback is
  // never run.
  ListState during = ListState::kNotRead;
  session.ReadCalendar([&](CalendarList&) {
    during = session.State(SessionList::kCalendar);
    return true;
  });
  EXPECT_EQ(during, ListState::kReading);
  EXPECT_EQ(session.State(SessionList::kCalendar), ListState::kRead);
}

TEST(Session, AFailedReadKeepsWhatWasHeld) {
  ViewState view;
  Session session(view);
  session.EditCalendar(Session::Missing::kMake)->Insert(Entry(1));
  // The callback's insert must not reach the held list when it returns false. Slot 1 was saved
  // before and slot 5 came from the broken read; afterwards the size is 1 and the index is 1.
  EXPECT_FALSE(session.ReadCalendar([](CalendarList& list) {
    list.Insert(Entry(5));  // half a read
    return false;
  }));
  ASSERT_TRUE(session.calendar());
  ASSERT_EQ(session.calendar()->size(), 1u) << "the entry saved before";
  EXPECT_EQ((*session.calendar())[0].index, 1);
  EXPECT_EQ(session.State(SessionList::kCalendar), ListState::kFailed);
}

TEST(Session, AnEditInManyStepsIsToldOnceAndAQuietOneNotAtAll) {
  ViewState view;
  // With the calendar on show and a row selected, the test can tell an edit, which keeps the
  // selection, from a replacement, which clears it.
  view.current_view = ViewKind::kCalendar;
  view.selection.selected_row_index = 3;
  Session session(view);
  CountingObserver observer;
  session.SetObserver(&observer);
  {
    // The returned object stands for the edit, and its destruction at the closing brace sends the
    // notice. The inner block is therefore needed: without it nothing would have been told by the
    // next check.
    auto calendar = session.EditCalendar(Session::Missing::kMake);
    calendar->Insert(Entry(1));
    calendar->Insert(Entry(2));
    EXPECT_TRUE(observer.notices.empty()) << "nothing told before the edit is over";
  }
  EXPECT_EQ(observer.notices, (Notices{"changed"}));
  EXPECT_TRUE(view.selection.HasRow()) << "an edit in place keeps the selection";

  observer.notices.clear();
  {
    // Works without kMake because the calendar made above is still held.
    auto calendar = session.EditCalendar();
    calendar.Quiet();
  }
  EXPECT_TRUE(observer.notices.empty());
  EXPECT_FALSE(session.EditMessages()) << "a list not held and not to be made is no edit";
  EXPECT_TRUE(observer.notices.empty());

  // A read replaces the list even when it brings no entries, so the row selected at the start is
  // forgotten here, after "filled" has been told.
  session.ReadCalendar([](CalendarList&) { return true; });
  EXPECT_EQ(observer.notices, (Notices{"filled", "selection"}))
      << "a list replaced under the selection forgets it";
  EXPECT_FALSE(view.selection.HasRow());
}

}  // namespace
}  // namespace tavoli
