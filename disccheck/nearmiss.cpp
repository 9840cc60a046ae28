#include "disccheck/nearmiss.h"

#include <algorithm>
#include <array>

#include "platform/casefold.h"

namespace disccheck {
namespace {

using platform::AsciiLower;

constexpr std::size_t kLongest = 64;  // longer names are never near misses

// Edits between two names (insert, delete, replace, swap two neighbours), case
// folded; anything above `limit` comes back as limit + 1. Three rows of the
// table are enough.
std::size_t Distance(std::string_view a, std::string_view b, std::size_t limit) {
  const std::size_t n = a.size(), m = b.size();
  if ((n > m ? n - m : m - n) > limit) return limit + 1;
  std::array<std::size_t, kLongest + 1> before{}, previous{}, current{};
  for (std::size_t j = 0; j <= m; ++j) previous[j] = j;
  for (std::size_t i = 1; i <= n; ++i) {
    current[0] = i;
    std::size_t best = current[0];
    for (std::size_t j = 1; j <= m; ++j) {
      std::size_t cost = AsciiLower(a[i - 1]) == AsciiLower(b[j - 1]) ? 0 : 1;
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
      if (i > 1 && j > 1 && AsciiLower(a[i - 1]) == AsciiLower(b[j - 2]) && AsciiLower(a[i - 2]) == AsciiLower(b[j - 1]))
        current[j] = std::min(current[j], before[j - 2] + 1);
      best = std::min(best, current[j]);
    }
    if (best > limit) return limit + 1;  // every way on only costs more
    before = previous;
    previous = current;
  }
  return previous[m];
}

} // namespace

std::string NearMiss(std::string_view name, std::span<const std::string_view> candidates) {
  if (name.empty() || name.size() > kLongest) return {};
  std::string_view best;
  std::size_t bestDistance = 0;
  for (std::string_view candidate : candidates) {
    if (candidate.size() > kLongest) continue;
    // One slip in a short name, two in a longer one.
    std::size_t allowed = std::min(name.size(), candidate.size()) >= 6 ? 2 : 1;
    std::size_t distance = Distance(name, candidate, allowed);
    if (distance == 0 || distance > allowed) continue;
    if (best.empty() || distance < bestDistance) best = candidate, bestDistance = distance;
  }
  return std::string(best);
}

} // namespace disccheck
