// How often the run shows its progress: by a monotonic clock, not by the number of
// members and blocks; at once at a volume switch and before a message box. A
// recording view stands in for the progress dialog and a test clock for time.
#include <atomic>
#include <chrono>

#include "cdmenu/install/extractrun.h"
#include "installfixture.h"
#include "support/installtexts.h"

namespace install_test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using ::testing::ElementsAre;

// What the run showed at each refresh: the volume, the member and its percentage.
struct Shown {
  std::string volume, member;
  int percent;
  bool operator==(const Shown&) const = default;
};

[[maybe_unused]] void PrintTo(const Shown& shown, std::ostream* out) {
  *out << "{" << shown.volume << ", " << shown.member << ", " << shown.percent << "}";
}

class RecordingView : public ExtractProgress {
public:
  void ShowVolume(const std::string& name) override { volume_ = name; }
  void ShowMember(const std::string& name) override { member_ = name; }
  void SetPercent(int percent) override {
    shown.push_back({volume_, member_, percent});
    if (cancelWhen && cancelWhen(shown.back())) cancel = true;
  }
  bool CancelRequested() const override { return cancel; }

  std::vector<Shown> shown;
  std::function<bool(const Shown&)> cancelWhen;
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
    Clock::time_point now{};
    Pacer pacer(row.interval, [&now] { return now; });
    for (int ms : row.refreshedAt) {
      now = Clock::time_point(std::chrono::milliseconds(ms));
      pacer.Refreshed();
    }
    now = Clock::time_point(std::chrono::milliseconds(row.askedAt));
    EXPECT_EQ(pacer.Due(), row.due);
  }
}

// Whole runs over the volume set (its big member spans all three volumes), the
// pacer's clock read on the library's thread.
class PacedRunTest : public ArchiveDiscTest {
protected:
  ExtractOutcome Run(const std::string& archive, Pacer pacer) {
    return ExtractArchive(nullptr, archive, "C:\\", view, std::move(pacer));
  }
  // A clock that moves on 40 ms at each look, so every chance to refresh is taken.
  Pacer Ticking() {
    return Pacer(33ms, [this] { return Clock::time_point(std::chrono::milliseconds(ticks += 40)); });
  }
  std::atomic<long> ticks{0};
  RecordingView view;
};

// With the clock standing still the run shows itself only where it must: at the
// start, at each volume switch and at the end; whatever moves the clock shows
// more, never more than once a block.
TEST_F(PacedRunTest, TheClockNotTheBlocksSetsThePace) {
  fs::path first = CopySet();
  EXPECT_EQ(Run("D:\\set.part1.rar", Pacer(33ms, [] { return Clock::time_point{}; })),
            ExtractOutcome{ExtractEnd::Extracted});
  const std::size_t still = view.shown.size();
  EXPECT_LE(still, 5u) << "the first refresh, two volume switches, the end and the flush";
  // The first volume may have given way to the second before it was shown.
  std::vector<std::string> volumes;
  for (const Shown& now : view.shown)
    if (volumes.empty() || volumes.back() != now.volume) volumes.push_back(now.volume);
  EXPECT_THAT(volumes, ::testing::IsSupersetOf({"set.part2.rar", "set.part3.rar"})) << "each switch shows";
  EXPECT_EQ(volumes.back(), "set.part3.rar");

  view.shown.clear();
  fs::remove_all(target);
  fs::create_directories(target);
  EXPECT_EQ(Run("D:\\set.part1.rar", Ticking()), ExtractOutcome{ExtractEnd::Extracted});
  EXPECT_GT(view.shown.size(), still);
  EXPECT_EQ(TreeOf(target), TreeOf(UnrarReference(first, scratch.path())));
}

TEST_F(PacedRunTest, TheMissingVolumesBoxComesWithTheDialogShowingWhereTheRunStands) {
  CopySet();
  fs::remove(disc / "set.part3.rar");
  std::vector<Shown> shownAtBox;
  platform::MessageBoxHook hook = platform::SetMessageBoxHook([&](const platform::MessageBoxCall& call) {
    if (call.text.starts_with("Can't find file")) shownAtBox.push_back(view.shown.back());
    return platform::IDOK;
  });
  EXPECT_EQ(Run("D:\\set.part1.rar", Pacer(33ms, [] { return Clock::time_point{}; })),
            (ExtractOutcome{ExtractEnd::Failed, unrar::OpenError}));
  platform::SetMessageBoxHook(hook);
  ASSERT_EQ(shownAtBox.size(), 1u);
  EXPECT_EQ(shownAtBox[0].volume, "set.part2.rar");
  EXPECT_EQ(shownAtBox[0].member, "DATA/MOVIE.BIN");
}

TEST_F(PacedRunTest, TheBarNeverRunsBackwardsInsideAMember) {
  fs::path first = CopySet();
  EXPECT_EQ(Run("D:\\set.part1.rar", Ticking()), ExtractOutcome{ExtractEnd::Extracted});
  EXPECT_THAT(Texts(boxes.calls()), ElementsAre(testing_support::kInstallSuccess));
  EXPECT_EQ(TreeOf(target), TreeOf(UnrarReference(first, scratch.path())));
  std::vector<int> moviePercents;
  for (std::size_t i = 0; i < view.shown.size(); ++i) {
    const Shown& now = view.shown[i];
    if (now.member == "DATA/MOVIE.BIN") moviePercents.push_back(now.percent);
    if (i > 0 && now.member == view.shown[i - 1].member) {
      EXPECT_GE(now.percent, view.shown[i - 1].percent) << now.member << " at refresh " << i;
    }
  }
  EXPECT_GE(moviePercents.size(), 3u) << "the member spanning the volumes shows its progress";
}

// Cancel, seen at a refresh that is waited for, stops the library at the next block.
TEST_F(PacedRunTest, CancelSeenAtARefreshStopsAtTheNextBlock) {
  CopySet();
  view.cancelWhen = [](const Shown& shown) { return shown.member == "DATA/MOVIE.BIN" && shown.percent > 0; };
  EXPECT_EQ(Run("D:\\set.part1.rar", Pacer(0ms)), ExtractOutcome{ExtractEnd::Cancelled});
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
  view.cancelWhen = [&](const Shown& shown) {
    // The refresh of the last block has answered already: Cancel comes after it.
    if (lastBlockShown) return true;
    lastBlockShown = shown.member == "DATA/SOUND/INTRO.WAV" && shown.percent == 100;
    return false;
  };
  EXPECT_EQ(Run("D:\\stored.rar", Pacer(0ms)), (ExtractOutcome{ExtractEnd::Failed, unrar::BadData}));
  EXPECT_TRUE(lastBlockShown);
  EXPECT_TRUE(view.cancel);
  EXPECT_THAT(Texts(boxes.calls()), ElementsAre("CRC error"));
}

}  // namespace
}  // namespace install_test
