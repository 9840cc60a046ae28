// How often the run shows its progress: by a monotonic clock, not by the number of
// members and blocks; at once at a volume switch and before a message box. A
// recording view stands in for the progress dialog and a test clock for time.
#include <QTimer>
#include <chrono>

#include "cdmenu/install/extractrun.h"
#include "installfixture.h"
#include "support/installtexts.h"

namespace install_test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using ::testing::ElementsAre;

// Time as the test sets it.
struct TestClock {
  Clock::time_point now{};
  Pacer::Clock Read() {
    return [this] { return now; };
  }
};

// What the run showed at each refresh: the volume, the member and its percentage.
struct Shown {
  std::string volume, member;
  int percent;
  bool operator==(const Shown&) const = default;
};

class RecordingView : public ExtractProgress {
public:
  void ShowVolume(const std::string& name) override { volume_ = name; }
  void ShowMember(const std::string& name) override { member_ = name; }
  void SetPercent(int percent) override {
    shown.push_back({volume_, member_, percent});
    if (cancelWhen && cancelWhen(shown.back())) cancel = true;
  }
  bool CancelRequested() const override { return cancel || (cancelAsked && cancelAsked()); }

  std::vector<Shown> shown;
  std::function<bool(const Shown&)> cancelWhen;
  // Asked at each query: true for Cancel pressed at that moment.
  std::function<bool()> cancelAsked;
  bool cancel = false;

private:
  std::string volume_, member_;
};

TEST(Pacer, DueOncePerIntervalOfTheClock) {
  struct Row {
    const char* name;
    std::chrono::milliseconds interval;
    std::vector<int> refreshedAt;  // ms at which refreshes were made, in order
    int askedAt;
    bool due;
  } rows[] = {
      {"before any refresh", 33ms, {}, 0, true},
      {"just after a refresh", 33ms, {0}, 1, false},
      {"one ms short of the interval", 33ms, {0}, 32, false},
      {"at the interval", 33ms, {0}, 33, true},
      {"the interval counts from the last refresh", 33ms, {0, 50}, 70, false},
      {"long after", 33ms, {0, 50}, 500, true},
      {"interval zero: always", 0ms, {0}, 0, true},
  };
  for (auto& row : rows) {
    SCOPED_TRACE(row.name);
    TestClock clock;
    Pacer pacer(row.interval, clock.Read());
    for (int ms : row.refreshedAt) {
      clock.now = Clock::time_point(std::chrono::milliseconds(ms));
      pacer.Refreshed();
    }
    clock.now = Clock::time_point(std::chrono::milliseconds(row.askedAt));
    EXPECT_EQ(pacer.Due(), row.due);
  }
}

TEST(ExtractRunPace, RefreshesFollowTheClockNotTheNumberOfBlocks) {
  struct Row {
    const char* name;
    int blocks;
    std::chrono::milliseconds perBlock;
    std::size_t refreshes;
  } rows[] = {
      // One a refresh at the first block, then one per 33 ms that passed.
      {"a second of 1 ms blocks", 1000, 1ms, 1 + 999 / 33},
      {"ten thousand blocks at one instant", 10000, 0ms, 1},
      {"slow blocks refresh at each", 20, 40ms, 20},
  };
  for (auto& row : rows) {
    SCOPED_TRACE(row.name);
    TestClock clock;
    RecordingView view;
    ExtractRun run(nullptr, Pacer(33ms, clock.Read()));
    run.SetView(&view);
    run.StartMember(static_cast<std::uint64_t>(row.blocks) * 10);
    for (int i = 0; i < row.blocks; ++i) {
      EXPECT_EQ(ProcessDataCallback(run, nullptr, 10), 1);
      clock.now += row.perBlock;
    }
    EXPECT_EQ(view.shown.size(), row.refreshes);
  }
}

TEST(ExtractRunPace, VolumeSwitchAndMessageBoxesShowAtOnce) {
  TestClock clock;
  RecordingView view;
  ExtractRun run(nullptr, Pacer(33ms, clock.Read()));
  run.SetView(&view);
  run.NoteVolume("GAME.PART1.RAR");
  run.NoteMember("DATA/MOVIE.BIN");
  run.StartMember(1000);
  ProcessDataCallback(run, nullptr, 100);  // the first refresh
  ProcessDataCallback(run, nullptr, 300);  // none due: the clock stands still
  ASSERT_THAT(view.shown, ElementsAre(Shown{"GAME.PART1.RAR", "DATA/MOVIE.BIN", 10}));

  EXPECT_EQ(ChangeVolCallback(run, "/disc/GAME.PART2.RAR", unrar::VolumeNotify), 1);
  EXPECT_EQ(view.shown.back(), (Shown{"GAME.PART2.RAR", "DATA/MOVIE.BIN", 40}));

  ProcessDataCallback(run, nullptr, 200);
  std::vector<Shown> shownAtBox;
  platform::MessageBoxHook hook = platform::SetMessageBoxHook([&](const platform::MessageBoxCall&) {
    shownAtBox.push_back(view.shown.back());
    return platform::IDOK;
  });
  EXPECT_EQ(ChangeVolCallback(run, "/disc/GAME.PART3.RAR", unrar::VolumeAsk), 0);
  platform::SetMessageBoxHook(hook);
  EXPECT_THAT(shownAtBox, ElementsAre(Shown{"GAME.PART2.RAR", "DATA/MOVIE.BIN", 60}));
}

// A whole run over the volume set (its big member spans all three volumes)
// against a clock that moves on 40 ms at each look, so every chance to refresh
// is taken.
class PacedRunTest : public ArchiveDiscTest {
protected:
  ExtractOutcome Run(const std::string& archive) {
    Pacer::Clock ticking = [this] { return clock.now += 40ms; };
    return ExtractArchive(nullptr, archive, [] { return std::string("C:\\"); }, view, Pacer(33ms, ticking));
  }
  TestClock clock;
  RecordingView view;
};

TEST_F(PacedRunTest, TheBarNeverRunsBackwardsInsideAMember) {
  fs::path first = CopySet();
  EXPECT_EQ(Run("D:\\set.part1.rar"), ExtractOutcome{ExtractEnd::Extracted});
  EXPECT_THAT(Texts(boxes.calls()), ElementsAre(testing_support::kInstallSuccess));
  EXPECT_EQ(TreeOf(target), TreeOf(UnrarReference(first, scratch.path())));
  std::vector<std::string> volumes;
  std::vector<int> moviePercents;
  for (std::size_t i = 0; i < view.shown.size(); ++i) {
    const Shown& now = view.shown[i];
    if (volumes.empty() || volumes.back() != now.volume) volumes.push_back(now.volume);
    if (now.member == "DATA/MOVIE.BIN") moviePercents.push_back(now.percent);
    if (i > 0 && now.member == view.shown[i - 1].member) {
      EXPECT_GE(now.percent, view.shown[i - 1].percent) << now.member << " at refresh " << i;
    }
  }
  EXPECT_THAT(volumes, ElementsAre("set.part1.rar", "set.part2.rar", "set.part3.rar"));
  EXPECT_GE(moviePercents.size(), 3u) << "the member spanning the volumes shows its progress";
}

TEST_F(PacedRunTest, CancelSeenAtARefreshStopsAtTheNextBlock) {
  CopySet();
  view.cancelWhen = [](const Shown& shown) { return shown.member == "DATA/MOVIE.BIN" && shown.percent > 0; };
  EXPECT_EQ(Run("D:\\set.part1.rar"), ExtractOutcome{ExtractEnd::Cancelled});
  EXPECT_THAT(boxes.calls(), ::testing::IsEmpty());
  ASSERT_FALSE(view.shown.empty());
  EXPECT_EQ(view.shown.back().member, "DATA/MOVIE.BIN");
  EXPECT_LT(view.shown.back().percent, 100) << "the member ran on after Cancel";
  EXPECT_EQ(view.shown.back().volume, "set.part1.rar") << "the run went on to the next volume";
  EXPECT_FALSE(fs::exists(target / "DATA" / "MOVIE.BIN")) << "the cancelled member was finished";
}

// Cancel pressed just as the library finishes a member that it then finds damaged:
// the damage is a failure of the message table and is still said (only the
// library's own code for a stop after Cancel goes unsaid), and no success follows.
TEST_F(PacedRunTest, AFailureOfTheTableIsSaidWhenCancelCameAtTheSameMoment) {
  fs::path archive = Copy({"stored.rar"});
  Damage(archive, "DATA/SOUND/INTRO.WAV", 100);  // its stored data follows its name
  bool lastBlockShown = false;
  int askedSince = 0;
  view.cancelWhen = [&](const Shown& shown) {
    lastBlockShown = lastBlockShown || (shown.member == "DATA/SOUND/INTRO.WAV" && shown.percent == 100);
    return false;
  };
  // The last block's own query goes on; Cancel is there when the run next asks.
  view.cancelAsked = [&] { return lastBlockShown && ++askedSince > 1; };
  EXPECT_EQ(Run("D:\\stored.rar"), (ExtractOutcome{ExtractEnd::Failed, unrar::BadData}));
  EXPECT_TRUE(lastBlockShown);
  EXPECT_THAT(Texts(boxes.calls()), ElementsAre("CRC error"));
}

}  // namespace
}  // namespace install_test
