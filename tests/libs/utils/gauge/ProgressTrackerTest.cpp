// The progress tracker: the value curve on both sides of its threshold, the
// states after finish, reset and a new period count, and how and in which
// order listeners are told.
#include <boost/test/unit_test.hpp>

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "utils/ProgressTracker.h"

namespace {

// Remembers every value it hears, and writes its name to a shared journal so
// that the order across listeners can be checked.
class RecordingListener : public ProgressTrackerListener {
 public:
  // The journal belongs to the caller and must outlive the listener; with none given, the listener
  // keeps only its own values.
  explicit RecordingListener(std::vector<std::pair<char, double> >* journal = nullptr, char name = '?')
      : journal(journal), name(name) {}
  void update(double progress) override {
    values.push_back(progress);
    if (journal != nullptr) {
      journal->push_back(std::make_pair(name, progress));
    }
  }
  // -1.0 lies outside the values a tracker reports, so it stands for a listener that has not been
  // told anything yet.
  double last() const { return values.empty() ? -1.0 : values.back(); }
  std::vector<double> values;

 private:
  std::vector<std::pair<char, double> >* journal;
  char name;
};

// Must stay unarmed while it is being added, because addListener calls update at once; armed
// already, it would throw there and not in the step under test.
class ThrowingListener : public ProgressTrackerListener {
 public:
  void update(double) override {
    if (armed) {
      throw std::runtime_error("listener failed");
    }
  }
  bool armed = false;
};

ProgressTracker advancedBy(int periods, int steps) {
  ProgressTracker tracker(periods);
  for (int i = 0; i < steps; ++i) {
    tracker.advance();
  }
  return tracker;
}

}  // namespace

BOOST_AUTO_TEST_SUITE(ProgressCurve)

BOOST_AUTO_TEST_CASE(ValuesForFiveAndSixPeriods) {
  struct Case {
    int periods;
    int count;
    double expected;
    double tolerance;  // 0: exact
  };
  // Below the threshold of 0.7145 the value is count divided by periods, exactly: 3 of 5 gives
  // 0.6. Beyond it a flatter curve applies: 4 of 5 would be 0.8 but gives 0.742, and 5 of 5 and 6
  // of 6 agree at 0.795. The tolerance 5e-4 is half a unit of the third decimal.
  const Case cases[] = {
      {6, 0, 0.0, 0},         {6, 1, 1.0 / 6.0, 0},  {6, 2, 2.0 / 6.0, 0},  {6, 3, 0.5, 0},
      {6, 4, 4.0 / 6.0, 0},   {6, 5, 0.752, 5e-4},   {6, 6, 0.795, 5e-4},   {6, 10, 0.901, 5e-4},
      {5, 0, 0.0, 0},         {5, 1, 0.2, 0},        {5, 2, 0.4, 0},        {5, 3, 0.6, 0},
      {5, 4, 0.742, 5e-4},    {5, 5, 0.795, 5e-4},   {5, 6, 0.836, 5e-4},   {5, 10, 0.930, 5e-4},
      {50, 2, 0.04, 0},
  };
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(c.count << " of " << c.periods << " periods") {
      const double progress = advancedBy(c.periods, c.count).getProgress();
      if (c.tolerance == 0) {
        BOOST_TEST(progress == c.expected);
      } else {
        BOOST_TEST(std::fabs(progress - c.expected) <= c.tolerance);
      }
    }
  }
}

BOOST_AUTO_TEST_CASE(CurveStartsExactlyAtTheThreshold) {
  // 1428/2000 lies below 0.7145 and is reported as is; 1429/2000 is the double
  // nearest 0.7145 itself, where the curve takes over, just above the line.
  ProgressTracker tracker = advancedBy(2000, 1428);
  const double below = tracker.getProgress();
  BOOST_TEST(below == 0.714);
  tracker.advance();
  const double at = tracker.getProgress();
  BOOST_TEST(at > 0.7145);
  BOOST_TEST(std::fabs(at - 0.714537) < 1e-6);
  tracker.advance();
  BOOST_TEST(tracker.getProgress() > at);
}

BOOST_AUTO_TEST_CASE(RisesWithEveryStepAlsoPastThePeriodCount) {
  for (int periods : {5, 2000}) {
    BOOST_TEST_CONTEXT(periods << " periods") {
      ProgressTracker tracker(periods);
      double previous = tracker.getProgress();
      bool rising = true;
      // Twice the period count plus five, 15 steps for 5 periods, passes both the threshold and
      // the period count.
      for (int step = 0; step < 2 * periods + 5; ++step) {
        tracker.advance();
        const double progress = tracker.getProgress();
        // One flag that stays false once it fails keeps 4005 steps to a single check. The strict
        // bound means that these steps alone do not reach the 1.0 that finish reports.
        rising = rising && progress > previous && progress < 1.0;
        previous = progress;
      }
      BOOST_TEST(rising);
    }
  }
}

// A plain floating-point division would give NaN for 0 of 0 and a negative value for 1 of -3. NaN
// is unequal to everything, so the first check would catch it as well.
BOOST_AUTO_TEST_CASE(NoPeriodsStillGivesANumberInRange) {
  for (int periods : {0, -3}) {
    BOOST_TEST_CONTEXT(periods << " periods") {
      ProgressTracker tracker(periods);
      BOOST_TEST(tracker.getProgress() == 0.0);
      tracker.advance();
      const double progress = tracker.getProgress();
      BOOST_TEST(progress > 0.0);
      BOOST_TEST(progress <= 1.0);
    }
  }
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(TrackerStates)

BOOST_AUTO_TEST_CASE(FinishResetAndPeriodChanges) {
  ProgressTracker fresh(5);
  fresh.finish();
  BOOST_TEST(fresh.getProgress() == 1.0);

  // finish counts as a step, which shows once the tracker runs again.
  ProgressTracker advancedAfterFinish(5);
  // finish leaves a count of one and the next advance makes it two, hence 2 of 5, or 0.4; that
  // advance also ends the finished state.
  advancedAfterFinish.finish();
  advancedAfterFinish.advance();
  BOOST_TEST(advancedAfterFinish.getProgress() == 0.4);

  ProgressTracker resizedAfterFinish(5);
  resizedAfterFinish.finish();
  // A new period count ends the finished state too and keeps the one step: 1 of 10 is 0.1.
  resizedAfterFinish.setPeriodCount(10);
  BOOST_TEST(resizedAfterFinish.getProgress() == 0.1);

  ProgressTracker restarted(5);
  restarted.advance();
  const double first = restarted.getProgress();
  BOOST_TEST(first == 0.2);
  // reset clears the steps but keeps the period count, so the next step gives 0.2 again.
  restarted.reset();
  BOOST_TEST(restarted.getProgress() == 0.0);
  restarted.advance();
  BOOST_TEST(restarted.getProgress() == first);

  ProgressTracker resetAfterFinish(5);
  resetAfterFinish.finish();
  resetAfterFinish.reset();
  BOOST_TEST(resetAfterFinish.getProgress() == 0.0);
}

BOOST_AUTO_TEST_CASE(MorePeriodsMeanSlowerProgress) {
  ProgressTracker few(5);
  ProgressTracker many(5);
  few.advance();
  many.advance();
  // The step already taken is kept, so the next one makes 2 of 50, or 0.04, against 2 of 5.
  many.setPeriodCount(50);
  few.advance();
  many.advance();
  BOOST_TEST(many.getProgress() == 0.04);
  BOOST_TEST(few.getProgress() == 0.4);
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(Listeners)

BOOST_AUTO_TEST_CASE(ANewListenerHearsTheCurrentValueAtOnce) {
  ProgressTracker fresh(5);
  RecordingListener onFresh;
  fresh.addListener(&onFresh);
  BOOST_TEST(onFresh.values == std::vector<double>{0.0});

  ProgressTracker tracker(5);
  tracker.advance();
  RecordingListener first;
  RecordingListener second;
  tracker.addListener(&first);
  BOOST_TEST(first.last() == 0.2);
  BOOST_TEST(second.last() == -1.0);
  tracker.addListener(&second);
  BOOST_TEST(second.last() == 0.2);
  // Adding the second one told only the second one.
  BOOST_TEST(first.values.size() == 1u);
  tracker.advance();
  BOOST_TEST(first.last() == 0.4);
  BOOST_TEST(second.last() == 0.4);
}

BOOST_AUTO_TEST_CASE(AListenerFollowsEveryChange) {
  ProgressTracker tracker(5);
  tracker.advance();
  RecordingListener listener;
  tracker.addListener(&listener);
  tracker.advance();
  tracker.setPeriodCount(10);
  tracker.finish();
  tracker.reset();
  // 0.2 comes from being added after one step, 0.4 from advance, 0.2 from spreading 2 steps over
  // 10 periods, then 1.0 from finish and 0.0 from reset. Progress can thus fall without a reset.
  const std::vector<double> expected = {0.2, 0.4, 0.2, 1.0, 0.0};
  BOOST_TEST(listener.values == expected, boost::test_tools::per_element());
}

BOOST_AUTO_TEST_CASE(ListenersAreToldInTheOrderAddedAlsoTwice) {
  std::vector<std::pair<char, double> > journal;
  RecordingListener a(&journal, 'a');
  RecordingListener b(&journal, 'b');
  ProgressTracker tracker(5);
  tracker.addListener(&a);
  tracker.addListener(&b);
  tracker.addListener(&a);
  // Drops the three values told while adding, so that the journal holds only the rounds under
  // test.
  journal.clear();
  tracker.advance();
  tracker.finish();
  std::string order;
  std::vector<double> values;
  for (const auto& entry : journal) {
    order += entry.first;
    values.push_back(entry.second);
  }
  // A listener added twice is told twice, at both places: one round is aba, and advance and finish
  // make two.
  BOOST_TEST(order == "abaaba");
  const std::vector<double> expected = {0.2, 0.2, 0.2, 1.0, 1.0, 1.0};
  BOOST_TEST(values == expected, boost::test_tools::per_element());
}

BOOST_AUTO_TEST_CASE(AThrowingListenerStopsTheRestOfTheRound) {
  RecordingListener before;
  ThrowingListener thrower;
  RecordingListener after;
  ProgressTracker tracker(5);
  tracker.addListener(&before);
  tracker.addListener(&thrower);
  tracker.addListener(&after);
  thrower.armed = true;
  BOOST_CHECK_THROW(tracker.advance(), std::runtime_error);
  // The change itself took place; only the listeners after the thrower missed it.
  BOOST_TEST(tracker.getProgress() == 0.2);
  BOOST_TEST(before.last() == 0.2);
  // This is still the value heard on being added.
  BOOST_TEST(after.last() == 0.0);
}

BOOST_AUTO_TEST_SUITE_END()
