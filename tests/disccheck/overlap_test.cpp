// Which of two overlapping buttons the checker says lies on top: the one the
// window creates later, the window creating Quit, Diz, Install and Nfo in that
// order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "discfixture.h"

namespace {

TEST(ButtonOverlap, TheButtonCreatedLaterLiesOnTop) {
  const std::vector<std::string> created = {"Quit", "Diz", "Install", "Nfo"};
  DiscFixture disc;
  for (std::size_t first = 0; first < created.size(); ++first) {
    for (std::size_t later = first + 1; later < created.size(); ++later) {
      const std::string& a = created[first];
      const std::string& b = created[later];
      SCOPED_TRACE(a + " and " + b);
      // The two at one place, the others where they are by default, apart.
      disc.WriteIni("[" + a + "]\nLeft=200\nTop=200\n[" + b + "]\nLeft=200\nTop=200\n");
      std::vector<disccheck::Finding> overlaps;
      for (const auto& finding : disc.Check().findings)
        if (finding.rule == "buttons-overlap") overlaps.push_back(finding);
      ASSERT_EQ(overlaps.size(), 1u) << Listed(overlaps);
      const std::string& message = overlaps[0].message;
      const std::string onTop = "; " + b + " lies on top";
      EXPECT_EQ(message.substr(message.size() - std::min(message.size(), onTop.size())), onTop) << message;
    }
  }
}

}  // namespace
