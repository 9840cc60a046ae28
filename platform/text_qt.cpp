// CompareStringA and CharLowerBuffA for UTF-8 texts, through QCollator and QLocale.
#include "platform/text.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <numeric>

#include "platform/casefold.h"

namespace platform {
namespace {

// The user's locale; C/POSIX compares code points, which no Windows user locale does.
QLocale UserLocale() {
  QLocale system = QLocale::system();
  if (system.language() == QLocale::C) return QLocale(QLocale::English, QLocale::UnitedStates);
  return system;
}

const QCollator& Collator(bool ignoreCase) {
  static const QCollator exact = [] {
    QCollator c(UserLocale());
    c.setCaseSensitivity(Qt::CaseSensitive);
    return c;
  }();
  static const QCollator folded = [] {
    QCollator c(UserLocale());
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
  }();
  return ignoreCase ? folded : exact;
}

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Printable ASCII compares equal ignoring case exactly when the ASCII letters do.
bool PlainAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

} // namespace

int CompareString(unsigned flags, std::string_view a, std::string_view b) {
  int r = Collator(flags & NORM_IGNORECASE).compare(Q(a), Q(b));
  return r < 0 ? CSTR_LESS_THAN : r > 0 ? CSTR_GREATER_THAN : CSTR_EQUAL;
}

bool SameTextIgnoreCase(std::string_view a, std::string_view b) {
  if (PlainAscii(a) && PlainAscii(b)) return EqualsIgnoringAsciiCase(a, b);
  return CompareString(NORM_IGNORECASE, a, b) == CSTR_EQUAL;
}

void SortIgnoreCase(std::vector<std::string>& texts) {
  // One sort key per text instead of a collation per comparison.
  const QCollator& collator = Collator(true);
  std::vector<QCollatorSortKey> keys;
  keys.reserve(texts.size());
  for (const std::string& t : texts) keys.push_back(collator.sortKey(Q(t)));
  std::vector<size_t> order(texts.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t x, size_t y) { return keys[x].compare(keys[y]) < 0; });
  std::vector<std::string> sorted;
  sorted.reserve(texts.size());
  for (size_t i : order) sorted.push_back(std::move(texts[i]));
  texts = std::move(sorted);
}

std::string CharLower(std::string_view text) {
  return UserLocale().toLower(Q(text)).toStdString();
}

} // namespace platform
